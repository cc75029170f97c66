/*
 * Flattens an error and its handle into seven values in a fixed order.
 */
#include "data/sql/connection/error_array.h"

#include "runtime/odbc/diagnostics.h"

namespace sql {

std::vector<rt::Value> error_array(const rt::Error& e, int handle) {
  auto number = [](long long n) { return rt::Value::numeric(rt::Decimal(n)); };
  // Without driver details, the error's own detail, an empty state and 0 take their places.
  const auto info = rt::odbc::odbc_info(e);
  return {number(e.number),
          rt::Value::character(e.message),
          rt::Value::character(info ? info->driver_text : e.detail),
          rt::Value::character(info ? info->sql_state : ""),
          number(info ? info->native : 0),
          number(handle),
          rt::Value::character("")};
}

}  // namespace sql
