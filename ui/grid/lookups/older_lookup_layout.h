// The per-user column widths of the older lookup form, in the layout table grdconfig.dbf of
// the user's folder. A folder without the table gets it in the older layout: scxf C(15),
// form C(15), column N(3), field C(40), width N(3), with the tag sff on the trimmed screen,
// form and field. A table already there (also one of the grid form's fuller layout) is used
// as it is.
//
// A column's key is the screen name, the form's name and the column's control source, each
// trimmed and compared as written (no change of case), in the program, never spliced into an
// expression. Saving replaces the width of the row it finds and inserts the others (screen,
// form, column number, source, width); a key piece longer than its field is not saved, since
// cut it could stand for another column. Loading gives the saved width of each source, or
// nothing for a source without a row. Both leave the selected work area selected and the
// table closed; with no user folder they do nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "ui/grid/layout/grid_layout_table.h"

namespace grid {

rt::Status older_saveconfig(rt::Session& session, const std::string& userdir, std::string_view scxf,
                            std::string_view form, const std::vector<LayoutColumn>& columns);
rt::Result<std::vector<std::optional<int>>> older_loadconfig(
    rt::Session& session, const std::string& userdir, std::string_view scxf, std::string_view form,
    const std::vector<std::string>& sources);

}  // namespace grid
