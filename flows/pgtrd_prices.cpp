/*
 * Computes lei prices, currency prices and margins as stateless functions of two decimals. The
 * divisions go through quotient(), which rounds at the end, after the zero-divisor guards.
 */
#include "flows/pgtrd_prices.h"

namespace flows {
namespace {

rt::Decimal zero(int scale) { return rt::Decimal::from_units(0, scale); }

// a / b exactly enough that rounding to `digits` afterwards rounds once.
rt::Decimal quotient(const rt::Decimal& a, const rt::Decimal& b, int digits) {
  return a.divide(b, rt::Decimal::kMaxScale).round(digits);
}

}  // namespace

rt::Decimal PRETL1(const rt::Decimal& prun, const rt::Decimal& adaos) {
  // Multiplying before dividing keeps the digits: 10 * (100 + 25) / 100 gives 12.5000.
  return quotient(prun * (rt::Decimal(100) + adaos), 100, kLeiDecimals);
}

rt::Decimal PRETL2(const rt::Decimal& pretvt, const rt::Decimal& curs) {
  return (pretvt * curs).round(kLeiDecimals);
}

rt::Decimal PRETVT(const rt::Decimal& pretl, const rt::Decimal& curs) {
  if (curs.is_zero()) return zero(kCurrencyDecimals);
  return quotient(pretl, curs, kCurrencyDecimals);
}

rt::Decimal FCADAOS(const rt::Decimal& pretl, const rt::Decimal& prun) {
  if (prun.is_zero()) return zero(kMarginDecimals);
  // The difference is signed, so a price below prun gives a negative margin: (1 - 3) * 100 / 3 =
  // -66.667.
  return quotient((pretl - prun) * 100, prun, kMarginDecimals);
}

rt::Decimal ADAOV(const rt::Decimal& pretl, const rt::Decimal& prva) {
  if (pretl.is_zero()) return zero(kMarginDecimals);
  return quotient((prva - pretl) * 100, pretl, kMarginDecimals);
}

}  // namespace flows
