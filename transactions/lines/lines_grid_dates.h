// The latest document date of a kind on the SQL back end, which makefrmgtr starts the lines
// grid from (three days before the earlier of it and today, shell::frmgt_dat1): one bound
// statement over the headers; nullopt when the kind has no document (or no dated one).
#pragma once

#include <optional>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "transactions/engine/preparation_state.h"

namespace trans {

rt::Result<std::optional<rt::Date>> latest_document_date(const ServerStatement& exec,
                                                         std::string_view kind);

}  // namespace trans
