// The prices of the supplier documents in currency (of2f_: offers OF, orders CD and the form
// OC whose prices come from the articles' sale prices): the currency a run works in and the
// six price functions that the proposed lines and the detail window share.
//
// Every result is rounded half away from zero: a price in currency to 5 decimals, a price in
// lei to 4, a margin to 3. The margin here is the distance of the purchase price below the
// sale price, as a percentage of the sale price (the margin over cost of the other programs,
// PADAOS, is another measure). A rate of 0 counts as 1, so no function divides by zero.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows::of2f {

inline constexpr int kCurrencyDecimals = 5;  // price in currency
inline constexpr int kLeiDecimals = 4;       // price in lei
inline constexpr int kMarginDecimals = 3;    // margin below the sale price, %

// Price in lei from the sale price and the margin: round(prva x (1 - adaos / 100), 4).
rt::Decimal PRETLEI2(const rt::Decimal& prva, const rt::Decimal& adaos);
// Price in lei from the price in currency: round(pftva x gcurs, 4).
rt::Decimal PRETLEI1(const rt::Decimal& pftva, const rt::Decimal& gcurs);
// Price in currency from the price in lei: round(pretlei / gcurs, 5).
rt::Decimal PFTVA1(const rt::Decimal& pretlei, const rt::Decimal& gcurs);
// Margin below the sale price: round(100 x (1 - pretlei / prva), 3); 0 when prva is 0.
rt::Decimal ADAOS1(const rt::Decimal& pretlei, const rt::Decimal& prva);
// Quantity from the pallets: cantit when the pallet size is 0, else round(cpalet x palet, 0).
rt::Decimal CANTIT1(const rt::Decimal& cpalet, const rt::Decimal& palet, const rt::Decimal& cantit);
// Pallets from the quantity: round(cpalet, 1) when the pallet size is 0, else
// round(cantit / palet, 1).
rt::Decimal CPALET1(const rt::Decimal& cantit, const rt::Decimal& palet, const rt::Decimal& cpalet);

// A rate as the functions use it: 0 (an empty rate) is 1.
rt::Decimal usable_rate(const rt::Decimal& rate);

// The currency of a run: its code (three blanks when unknown) and its rate.
struct RunCurrency {
  std::string code;
  rt::Decimal rate = 1;
};

// The code of the currency combo of the currency lines page (nullopt: the page has no combo);
// "USD" when there is none or it is empty. The rate is `curs` of the upper-cased code in the
// currencies table (alias `valuta`, tag `valuta`), looked up with fcod; an empty rate gives 1,
// an unknown code three blanks and the rate 1. Only a table that cannot be read is an error.
rt::Result<RunCurrency> run_currency(rt::Session& session, const std::optional<std::string>& combo,
                                     std::string_view alias = "valuta",
                                     std::string_view tag = "valuta");

// The rate of one code, as the detail window's rows take it: 1 for an empty or unknown code
// or an empty rate.
rt::Result<rt::Decimal> rate_of(rt::Session& session, std::string_view code,
                                std::string_view alias = "valuta", std::string_view tag = "valuta");

}  // namespace flows::of2f
