// The page-frame grid's per-user column layout (Pgfg::saveconfig, applyconfig, deleconfig):
// the rows of the user's layout table grdconfig (grid_layout_table.h) in the user folder
// `userdir`, keyed by the window `scxf`, the frame's name in lower case and the column's
// control source in lower case.
//
// - saveconfig writes every column's width and display position (1 the leftmost), replacing
//   the row of the same key and adding the others; with configmode 1 the field is kept without
//   its alias, as applyconfig then looks for it. Nothing is written, and false comes back,
//   with nosaveconfig, without a user folder or window name, or before the grid has columns.
// - applyconfig, once per grid before its columns are first built, reorders the declaration
//   rows and gives them the saved widths (grid_layout.h, with the page-frame grid's rule for
//   the query kinds); rows without a saved row keep their width and follow in declared order.
// - deleconfig (window, frame) asks first; Yes deletes that grid's rows (not those of windows
//   whose names only begin with the given one) and sets nosaveconfig, so that closing writes
//   nothing and the next opening shows the declared layout. A table another session holds is
//   told ("Operatia nereusita. ...") and left whole.
#pragma once

namespace grid {

// Texts of the reset.
inline constexpr const char* kDeleconfigTitle = "Initializare ferestre?";

}  // namespace grid
