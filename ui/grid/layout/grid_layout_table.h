// The table of a user's grid layouts, grdconfig.dbf in the user's folder: one row per column
// of a grid form opened through a screen (scxf C(15), form C(15) in lower case, column N(3),
// field C(60) trimmed and in lower case, width N(3), corder N(3)), with the tag sff on the
// trimmed screen, form and field. One row per key: a save replaces the width and position of
// a row it finds and inserts the others.
//
// - save_layout creates the table at the first save. A table of another structure has its
//   fields brought to these types and widths, the missing position field added, before the
//   save writes; when that cannot be done (another session holds the table) the save writes
//   nothing and fails with "structura <userdir/grdconfig> nepotrivita nu s-a salvat
//   configuratia pt <screen>.<form>". A control source longer than the field is not saved:
//   cut, it could place another column.
// - read_layout gives every row (none when the table is missing).
// - delete_layout removes the rows of the form (its trimmed lower-case name equal to the given
//   one in lower case) whose screen name is empty or, trimmed and in lower case, equals the
//   given one: not those of screens whose names begin with it. It needs the table alone, and
//   fails with "Operatia nereusita. Probabil utilizatorul mai are o sesiune activa..." when
//   another session holds it, deleting nothing.
// Values are compared in the program, never spliced into an expression.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "ui/grid/layout/grid_layout.h"

namespace grid {

struct LayoutColumn {
  int column = 0;     // the grid column's number (1 for the first)
  std::string field;  // the control source as the form writes it
  int width = 0;
  int corder = 0;  // display position, 1 the leftmost
};

rt::Status save_layout(rt::Session& session, const std::string& userdir, std::string_view scxf,
                       std::string_view form, const std::vector<LayoutColumn>& columns);
rt::Result<std::vector<SavedColumn>> read_layout(rt::Session& session, const std::string& userdir);
rt::Status delete_layout(rt::Session& session, const std::string& userdir, std::string_view scxf,
                         std::string_view form);

}  // namespace grid
