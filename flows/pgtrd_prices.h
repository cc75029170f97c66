// The price functions of the currency line pages and of the header pages that change their
// rate: a lei price from a management price and a margin, from a currency price and a rate,
// a currency price back from a lei price, and the two margins.
//
// Promises: exact decimals, every result rounded half away from zero to the scale it is
// kept at (lei prices 4, currency prices 5, margins 3); an empty divisor gives 0 at that
// scale instead of failing. Nothing else is read or written.
#pragma once

#include "runtime/value/decimal.h"

namespace flows {

inline constexpr int kLeiDecimals = 4;       // pretl, prun
inline constexpr int kCurrencyDecimals = 5;  // pret of a supplier order in currency
inline constexpr int kRxDecimals = 7;        // pret of an external receipt
inline constexpr int kMarginDecimals = 3;    // adaos, adaov

// PRETL1: prun raised by adaos percent.
rt::Decimal PRETL1(const rt::Decimal& prun, const rt::Decimal& adaos);
// PRETL2: the lei price of a currency price at a rate.
rt::Decimal PRETL2(const rt::Decimal& pretvt, const rt::Decimal& curs);
// PRETVT: the currency price of a lei price at a rate; 0 for an empty rate.
rt::Decimal PRETVT(const rt::Decimal& pretl, const rt::Decimal& curs);
// FCADAOS: margin of the lei price over the management price; 0 for an empty prun.
rt::Decimal FCADAOS(const rt::Decimal& pretl, const rt::Decimal& prun);
// ADAOV: margin of the sale price over the lei price; 0 for an empty lei price.
rt::Decimal ADAOV(const rt::Decimal& pretl, const rt::Decimal& prva);

}  // namespace flows
