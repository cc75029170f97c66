// prvr: the sale price in lei of an article, for the lookups and reports that show it beside a
// document. Which of the article's two prices counts follows the document's price group:
// group 1 takes the second price and its currency (`pretv1`, `v1vta`), any other group the
// first. The conversion into lei is the transaction page's, given by the caller (it applies
// the document's rates and VAT); prvr never converts by itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace shell {

struct PriceInCurrency {
  rt::Decimal price;
  std::string currency;
};

// The price that counts for the price group.
PriceInCurrency prvr_price(const PriceInCurrency& price, const PriceInCurrency& price1, int group);

// The page's price conversion: the price in lei of `price` in `currency` with `vat`.
using PriceToLei = std::function<rt::Decimal(const rt::Decimal& price, std::string_view currency,
                                             const rt::Decimal& vat)>;

// The chosen price in lei; nullopt without a conversion (the price is never taken as lei).
std::optional<rt::Decimal> prvr(const PriceInCurrency& price, const PriceInCurrency& price1,
                                const rt::Decimal& vat, int group, const PriceToLei& to_lei);

}  // namespace shell
