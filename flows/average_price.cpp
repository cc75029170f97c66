/*
 * Asks the server for an article's average prun weighted by stoc, or the plain average when the
 * quantities sum to 0, which also avoids dividing by zero. Quantities 5 at 2 and 7 at 8 give 66 /
 * 12 = 5.5.
 */
#include "flows/average_price.h"

#include "data/sql/connection/server_query.h"

namespace flows {

std::optional<rt::Decimal> ServerAveragePrice::average(const rt::Decimal& artnr) {
  auto rows = sql::server_query(
      connection_,
      "select case when sum(`stoc`) = 0 then avg(`prun`) else sum(`prun` * `stoc`) / "
      "sum(`stoc`) end from `stoc` where `artnr` = ?artnr",
      [&](std::string_view name) -> std::optional<rt::Value> {
        if (name == "artnr") return rt::Value::numeric(artnr);
        return std::nullopt;
      });
  if (!rows || rows->rows.empty() || rows->rows.front().empty()) return std::nullopt;
  const rt::Value& v = rows->rows.front().front();
  // An aggregate without grouping returns one row even when nothing matches, so an article without
  // stock rows arrives here as null.
  if (v.is_null()) return std::nullopt;
  std::optional<rt::Decimal> avg;
  if (v.is_number()) {
    avg = v.number();
  } else if (v.is_text()) {
    avg = rt::Decimal::parse(v.text());
  }
  // Zero and negative averages count as no price, so a caller that gets a value has one above 0
  // before rounding.
  if (!avg || avg->sign() <= 0) return std::nullopt;
  return avg->round(4);
}

}  // namespace flows
