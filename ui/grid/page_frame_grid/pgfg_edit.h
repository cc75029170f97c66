// Editing, protected columns and deletion marks of the page-frame grid (`pgfg`, pgfg.h); the
// members are declared with the class and defined in pgfg_edit.cpp.
//
// - Column creation (ac): a caption of loop_list gets no column. A new column keeps its
//   declared alias, its writable flag (`wr`), whether a header click orders by it (`hclick`,
//   its caption in hclick_list) and whether it is protected (`hfield`, its caption in
//   hfieldlist); a logical field is a check-box column whatever its declared width, and its
//   width follows its caption: (caption length + 4) x the header font's average character
//   width. aac runs before the set-up and aac1 after it.
// - Writable columns (setwr): only over an alias, or over the server; the results of a local
//   query or statement stay read-only. A writable column shows its caption in lower case one
//   point above the read-only headers. clearwr makes every column read-only with upper-case
//   captions.
// - Protected columns follow the grid's ulevel: above the rights object's hfieldslevel they
//   are hidden (password characters, read-only); a user not entitled to them (a level above
//   hfieldslevel without showallhfields, or no known level) sees "ØØØ" in every row but the
//   current one even when they are shown. A column built later follows the level as it stands
//   then. The double click on a protected column asks the operation password "frmg campuri
//   ascunse" to show them, or whether to hide them again; leaving the cell of a shown
//   protected column hides them again for a user not entitled to them.
// - Deletion marks: ctrlt toggles the current row's mark while the grid shows its mark column;
//   with nomousedelete a click on the mark changes nothing and says that only Ctrl+T marks.
#pragma once

#include <string_view>

namespace grid {

inline constexpr std::string_view kNoDeletionMarkHere = "Aici nu se permite marcarea pt stergere..";
inline constexpr std::string_view kMarkOnlyWithCtrlT = "Se marcheaza numai cu \"CTRL+T\"";

// The width of a check-box column, from its caption and the header font's average character
// width.
inline int check_column_width(std::string_view caption, int average_char_width) {
  return (static_cast<int>(caption.size()) + 4) * average_char_width;
}

}  // namespace grid
