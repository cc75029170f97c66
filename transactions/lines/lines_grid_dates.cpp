/*
 * Asks the server for the newest header date of one kind and sorts the answer into a failure, no
 * date or a date.
 */
#include "transactions/lines/lines_grid_dates.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {

rt::Result<std::optional<rt::Date>> latest_document_date(const ServerStatement& exec,
                                                         std::string_view kind) {
  auto r = exec("SELECT MAX(data) FROM fisdoc WHERE fetr = ?p0",
                {rt::Value::character(rt::ascii_lower(lib::trimmed(kind)))});
  if (!r) return r.error();
  std::optional<rt::Value> v = first_value(*r);
  // MAX over no rows still yields one row holding NULL, so a kind without documents arrives here
  // as a null value.
  if (!v || v->is_null()) return std::optional<rt::Date>();
  if (v->type() != rt::Type::Date && v->type() != rt::Type::DateTime)
    return std::optional<rt::Date>();
  const rt::Date d = v->date();
  if (d.is_empty()) return std::optional<rt::Date>();
  return std::optional<rt::Date>(d);
}

}  // namespace trans
