// VAT on collection ("TVA la incasare"): how much of a payment is VAT and how much VAT is
// still outstanding, for documents whose VAT is due only when they are paid. A payment is
// split over the document's rates in a fixed order: the part at rate 0 (up to ct0), then at
// the second reduced rate ktva3 (up to ctk3), then at the reduced rate ktva (up to ctk), and
// the rest at the standard rate ntva1. Amounts include VAT; rates are in percent.
//
// A negative payment (a storno) splits as its positive would, with the signs turned: the
// storno of a payment gives back exactly the VAT the payment carried.
//
// Sums are exact decimals, not rounded; the texts round them to 2 decimals.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace data {

// The installation's rates (tvaini), in percent.
struct VatRates {
  rt::Decimal ktva3;  // second reduced rate
  rt::Decimal ktva;   // reduced rate
  rt::Decimal ntva1;  // standard rate
};

struct VatBucket {
  rt::Decimal rate;
  rt::Decimal cap;   // 0 for the last row, which has none
  rt::Decimal part;  // the part of the payment at this rate
};
using VatBuckets = std::array<VatBucket, 4>;

// Fills the buckets and gives, for mode "ftva", the payment without VAT; for "tva", the VAT
// in it; for any other mode 0.
rt::Decimal inc_ptv(std::string_view mode, const rt::Decimal& supl, const rt::Decimal& ct0,
                    const rt::Decimal& ctk, const rt::Decimal& ctk3, VatBuckets& a,
                    const VatRates& rates);
rt::Decimal inc_ftva(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                     const rt::Decimal& ctk3, VatBuckets& arr, const VatRates& rates);
rt::Decimal inc_tva(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, VatBuckets& arr, const VatRates& rates);
// x / (1 + r / 100): the part of a gross amount without VAT; x * r / (100 + r): its VAT.
rt::Decimal inc_ftvax(const rt::Decimal& x, const rt::Decimal& r);
rt::Decimal inc_tvax(const rt::Decimal& x, const rt::Decimal& r);

// The document's totals a payment is set against: total without VAT and VAT, and the parts
// of them deducted before the payment is applied.
struct VatTotals {
  rt::Decimal sftva1, svtva1, sdftva1, sdvtva1;
};
// The VAT still outstanding after the payment, the payment counting at most up to the
// document's remaining gross total.
rt::Decimal tvalain(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, const VatTotals& totals, const VatRates& rates);
// "TVA LA INCASARE: " + tvalain with 2 decimals when stvai is 1, else empty text.
std::string tvalainc(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                     const rt::Decimal& ctk3, const VatTotals& totals, const VatRates& rates,
                     int stvai);

// Whether a payment form names a payment: neither empty nor "NA".
bool is_payment(std::string_view flpl);
// "[form_series_number] " for a payment, else empty text.
std::string inc_doc(std::string_view flpl, std::string_view srpl, const rt::Decimal& nrpl);
// "incasat cu [..] 269.00 lei " and, when stvai is 1, "din care TVA 23.13 lei "; empty
// without a payment.
std::string inc_txt(std::string_view flpl, std::string_view srpl, const rt::Decimal& nrpl,
                    const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, const VatRates& rates, int stvai);
// The payment without VAT / its VAT as text with 2 decimals; empty without a payment.
std::string inc_ftv(std::string_view flpl, const rt::Decimal& supl, const rt::Decimal& ct0,
                    const rt::Decimal& ctk, const rt::Decimal& ctk3, const VatRates& rates);
std::string inc_tv(std::string_view flpl, const rt::Decimal& supl, const rt::Decimal& ct0,
                   const rt::Decimal& ctk, const rt::Decimal& ctk3, const VatRates& rates);

}  // namespace data
