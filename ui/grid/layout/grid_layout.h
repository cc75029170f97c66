// A user's saved layout of a grid form applied to its column declarations: which saved row
// (one per column: its field text, width and display position) belongs to which declared
// column, and the order and widths the columns are built with.
//
// - Only the saved rows of this screen and form count: the trimmed screen name joined to the
//   trimmed form name equals the form's screen name joined to its lower-case name.
// - The matching passes run in order for the mode; each gives every column row that meets
//   its condition the position and width of the saved row whose trimmed field equals the
//   pass's expected text (both in lower case). Q is "_" and the form's name:
//   query mode: (1) alias not "<>" (with lower_sources, a source beginning with a lower-case
//   letter too): Q.source; (2) alias "<>" or beginning with "<[": Q.caption;
//   (3) with a cursor-adapter class, a row still unplaced whose alias is neither empty nor
//   begins with "<": alias.source (source alone in field mode 1);
//   alias mode on the server: (1) empty alias: source; (2) alias beginning with "<": caption;
//   when (2) changed nothing, (3) alias beginning with "<": source, and (4) such an alias
//   holding a point: what follows its first point within "<...>";
//   alias mode on local tables: (1) empty alias or beginning with "<": source;
//   alias mode, last: alias neither empty nor beginning with "<": alias.source (source alone
//   in field mode 1).
// - Unplaced rows follow: the highest position among the rows plus their own place in the
//   declarations. The rows are then ordered by position, ties in declared order, unless the
//   order is fixed, when only the widths change.
// The declarations are rewritten whole: captions, callbacks and expressions keep every
// character. Qt-free.
#pragma once

#include <string>
#include <vector>

#include "ui/grid/grid_widget/column_array.h"

namespace grid {

struct SavedColumn {
  std::string scxf;
  std::string form;
  std::string field;
  int width = 0;
  int corder = 0;
};

struct LayoutContext {
  std::string form;             // the form's name
  std::string scxf;             // the screen it was opened through
  bool query_mode = false;      // rstyp or rstype above 1
  bool server = false;          // the program's back end is the SQL server
  bool cursor_adapter = false;  // the form has a cursor-adapter class
  int configmode = 0;           // 1: fields without their alias
  bool fixorder = false;        // grd_fixorder
  // Query mode pass (1) only for control sources beginning with a lower-case letter (the
  // page-frame grid's rule).
  bool lower_sources = false;
};

std::vector<ColumnRow> apply_layout(const std::vector<ColumnRow>& a,
                                    const std::vector<SavedColumn>& saved,
                                    const LayoutContext& ctx);

}  // namespace grid
