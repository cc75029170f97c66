// The rows of flow page 6's lookups on the server, each read by one statement with its values
// bound, into the lookup's cursor `_frmgkdf6nr1`..`3`:
// - boxes 1 and 2 (supplier offers fc/OF, orders fc/CD of the document's supplier): one row per
//   document with `cn` its lines, `cd` the lines no external-receipt line took (a line taken by
//   several receipt lines counts once as taken), `level` 0 when none was taken, 1 when some,
//   4 when all, `ook` none free, `onrdo` the numbers of the receipts that took lines;
// - box 3 (external receipts rx/FE of any supplier whose reception check is finished): value,
//   lines, check lines and storekeepers, `level` 4 once received, else 1.
// Kinds and forms are compared exactly. Unless `extended`, documents of level 4 are left out.
// Rows come in number order.
#pragma once

#include <optional>
#include <string>

#include "flows/dflowpg6.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"

namespace flows {

// The lookup's cursor made again (the selected area stays), standing on its first row.
rt::Status page6_cursor(rt::Session& session, rt::odbc::Connection& connection,
                        std::string_view lookup, int64_t surs, bool extended);
// The cursor's current row; nullopt at its end.
rt::Result<std::optional<Page6Row>> page6_cursor_row(rt::Session& session, std::string_view lookup);
// The row of the cursor whose number is `nrdo` (1-based); nullopt for none. Without a number:
// the first row of the order lookups whose level is below `target`.
std::optional<int32_t> page6_kbri_row(rt::Session& session, std::string_view lookup, int64_t nrdo,
                                      int target);

}  // namespace flows
