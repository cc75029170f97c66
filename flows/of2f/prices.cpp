/*
 * Works out prices, margins and pallet quantities in decimal arithmetic and looks up currency
 * rates. Quotients are carried at the full scale and rounded once at the end, and a rate of 0 is
 * replaced by 1 before it multiplies or divides. Both public lookups normalise the code and share
 * one search, but differ in what they answer for an unknown code.
 */
#include "flows/of2f/prices.h"

#include "data/records/keyed_lookup.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows::of2f {

using rt::Decimal;

namespace {

// A quotient carried to the full scale before its one rounding, so that the result is never
// rounded twice (8 decimals first, then 3, could lift 0.04999999996 to 0.1).
Decimal rounded_quotient(const Decimal& a, const Decimal& b, int digits) {
  return a.divide(b, Decimal::kMaxScale).round(digits);
}

}  // namespace

Decimal usable_rate(const Decimal& rate) { return rate.is_zero() ? Decimal(1) : rate; }

Decimal PRETLEI2(const Decimal& prva, const Decimal& adaos) {
  return (prva * (Decimal(1) - adaos.divide(100, Decimal::kMaxScale))).round(kLeiDecimals);
}

Decimal PRETLEI1(const Decimal& pftva, const Decimal& gcurs) {
  return (pftva * usable_rate(gcurs)).round(kLeiDecimals);
}

Decimal PFTVA1(const Decimal& pretlei, const Decimal& gcurs) {
  return rounded_quotient(pretlei, usable_rate(gcurs), kCurrencyDecimals);
}

Decimal ADAOS1(const Decimal& pretlei, const Decimal& prva) {
  // Without a sale price there is nothing to divide by; the 0 is still given its three decimals.
  if (prva.is_zero()) return Decimal(0).round(kMarginDecimals);
  return (Decimal(100) * (Decimal(1) - pretlei.divide(prva, Decimal::kMaxScale)))
      .round(kMarginDecimals);
}

Decimal CANTIT1(const Decimal& cpalet, const Decimal& palet, const Decimal& cantit) {
  // With no pallet size the pallets say nothing about the quantity, so the old quantity is
  // returned as it was.
  if (palet.is_zero()) return cantit;
  return (cpalet * palet).round(0);
}

Decimal CPALET1(const Decimal& cantit, const Decimal& palet, const Decimal& cpalet) {
  if (palet.is_zero()) return cpalet.round(1);
  return rounded_quotient(cantit, palet, 1);
}

namespace {

struct Found {
  bool found = false;
  Decimal rate = 1;
};

// The code must come in trimmed and upper-cased. A code that is not found is no error: found stays
// false and the rate 1.
rt::Result<Found> seek_rate(rt::Session& session, const std::string& code, std::string_view alias,
                            std::string_view tag) {
  auto hit = data::fcod(
      session, {.file = alias, .tag = tag, .expr = rt::Value::character(code), .field = "curs"});
  if (!hit) return hit.error();
  Found out;
  out.found = hit->found;
  // A null or non-numeric rate leaves the 1 that Found starts with.
  if (hit->found && hit->value.is_number() && !hit->value.is_null())
    out.rate = usable_rate(hit->value.number());
  return out;
}

}  // namespace

rt::Result<RunCurrency> run_currency(rt::Session& session, const std::optional<std::string>& combo,
                                     std::string_view alias, std::string_view tag) {
  std::string code = combo ? rt::ascii_upper(lib::trimmed(*combo)) : std::string();
  if (code.empty()) code = "USD";
  auto found = seek_rate(session, code, alias, tag);
  if (!found) return found.error();
  if (!found->found) return RunCurrency{"   ", Decimal(1)};
  return RunCurrency{code, found->rate};
}

rt::Result<Decimal> rate_of(rt::Session& session, std::string_view code, std::string_view alias,
                            std::string_view tag) {
  const std::string key = rt::ascii_upper(lib::trimmed(std::string(code)));
  // An empty code is answered before the currencies table is touched.
  if (key.empty()) return Decimal(1);
  auto found = seek_rate(session, key, alias, tag);
  if (!found) return found.error();
  return found->rate;
}

}  // namespace flows::of2f
