// actfilt: re-reads the current row of an alias after its filter or order changed, so that
// the filter and the relations apply to it again. The selected area is kept.
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// `alia`: the alias (the selected one when empty); `offs`: the rows stepped forward and back
// (1 when 0). Nothing happens on an empty table. When the alias has a one-to-many list, the
// first child it names is moved instead. At the end of file the cursor steps back one row.
rt::Status actfilt(rt::Session& session, std::string_view alia = {}, int offs = 1);

}  // namespace data
