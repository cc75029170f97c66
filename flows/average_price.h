// flows::AveragePrice: the average management price of an article over its stock rows, as
// the currency line pages propose it. ServerAveragePrice asks the SQL server: the stock-
// weighted average (sum of price x stock / sum of stock), or the plain average of the prices
// when the stock sums to 0; found only when the statement succeeded and the average is not
// null and above 0, and then rounded to 4 decimals. The article is a bound parameter.
#pragma once

#include <optional>

#include "runtime/odbc/connection.h"
#include "runtime/value/decimal.h"

namespace flows {

class AveragePrice {
 public:
  virtual ~AveragePrice() = default;
  // nullopt when no price is found.
  virtual std::optional<rt::Decimal> average(const rt::Decimal& artnr) = 0;
};

class ServerAveragePrice : public AveragePrice {
 public:
  explicit ServerAveragePrice(rt::odbc::Connection& connection) : connection_(connection) {}
  std::optional<rt::Decimal> average(const rt::Decimal& artnr) override;

 private:
  rt::odbc::Connection& connection_;
};

}  // namespace flows
