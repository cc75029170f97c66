/*
 * Picks one of two prices by group and passes it, with its currency and the VAT, to the caller's
 * conversion.
 */
#include "shell/helpers/prvr.h"

namespace shell {

PriceInCurrency prvr_price(const PriceInCurrency& price, const PriceInCurrency& price1, int group) {
  return group == 1 ? price1 : price;
}

std::optional<rt::Decimal> prvr(const PriceInCurrency& price, const PriceInCurrency& price1,
                                const rt::Decimal& vat, int group, const PriceToLei& to_lei) {
  // Calling an empty std::function would throw, so this comes first.
  if (!to_lei) return std::nullopt;
  const PriceInCurrency p = prvr_price(price, price1, group);
  return to_lei(p.price, p.currency, vat);
}

}  // namespace shell
