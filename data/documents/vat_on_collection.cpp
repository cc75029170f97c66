/*
 * Splits a payment over amounts with different VAT rates and derives the net or VAT part in it,
 * the VAT still uncollected, and the texts that show them. All the amounts go through inc_ptv,
 * which fills four buckets in a fixed order and sums over them. Sums stay unrounded until a text
 * is made, so rounding errors do not pile up. The texts for a single payment are empty when
 * is_payment refuses the payment's kind.
 */
#include "data/documents/vat_on_collection.h"

#include <algorithm>

namespace data {
namespace {

// Enough digits that the sums round to the cent as the exact fractions do.
constexpr int kScale = 14;

rt::Decimal money_text_value(const rt::Decimal& d) { return d.round(2); }

std::string trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string two_decimals(const rt::Decimal& d) { return money_text_value(d).to_string(2); }

// The split of a payment that is not negative, as the buckets are filled in order.
void fill(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
          const rt::Decimal& ctk3, VatBuckets& a, const VatRates& rates) {
  // The order of the buckets is the order of payment: rate 0 first, then ktva3, then ktva, and
  // last ntva1 for what is left. With caps of 10, 20 and 30, a payment of 100 is split into 10,
  // 20, 30 and 40.
  a = VatBuckets{VatBucket{0, ct0, 0}, VatBucket{rates.ktva3, ctk3, 0},
                 VatBucket{rates.ktva, ctk, 0}, VatBucket{rates.ntva1, 0, 0}};
  rt::Decimal rest = supl;
  for (size_t i = 0; i < 3 && rest > rt::Decimal(0); ++i) {
    a[i].part = std::min(a[i].cap, rest);
    rest -= a[i].part;
  }
  // The last bucket takes the rest without a limit, so the parts add up to the payment; its cap
  // stays 0.
  a[3].part = rest;
}

}  // namespace

// The net part of an amount that includes VAT at r percent: 119 at 19 gives 11900 / 119 = 100.
rt::Decimal inc_ftvax(const rt::Decimal& x, const rt::Decimal& r) {
  return (x * 100).divide(r + 100, kScale);
}

// The VAT part of the same amount: 119 at 19 gives 2261 / 119 = 19. It is divided on its own, not
// taken as the remainder.
rt::Decimal inc_tvax(const rt::Decimal& x, const rt::Decimal& r) {
  return (x * r).divide(r + 100, kScale);
}

rt::Decimal inc_ptv(std::string_view mode, const rt::Decimal& supl, const rt::Decimal& ct0,
                    const rt::Decimal& ctk, const rt::Decimal& ctk3, VatBuckets& a,
                    const VatRates& rates) {
  bool storno = supl < rt::Decimal(0);
  if (storno) {
    // A negative payment is split as its positive mirror and the signs are put back afterwards,
    // since fill stops as soon as the rest is not above zero. With ct0 -20 and ctk -30, a payment
    // of -50 gives parts of -20 and -30.
    fill(-supl, ct0.abs(), ctk.abs(), ctk3.abs(), a, rates);
    for (VatBucket& b : a) {
      b.cap = -b.cap;
      b.part = -b.part;
    }
  } else {
    fill(supl, ct0, ctk, ctk3, a, rates);
  }
  rt::Decimal sum;
  if (mode == "ftva") {
    for (const VatBucket& b : a) sum += inc_ftvax(b.part, b.rate);
  } else if (mode == "tva") {
    for (const VatBucket& b : a) sum += inc_tvax(b.part, b.rate);
  }
  return sum;
}

rt::Decimal inc_ftva(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                     const rt::Decimal& ctk3, VatBuckets& arr, const VatRates& rates) {
  return inc_ptv("ftva", supl, ct0, ctk, ctk3, arr, rates);
}

rt::Decimal inc_tva(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, VatBuckets& arr, const VatRates& rates) {
  return inc_ptv("tva", supl, ct0, ctk, ctk3, arr, rates);
}

rt::Decimal tvalain(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, const VatTotals& t, const VatRates& rates) {
  rt::Decimal v = (t.svtva1 - t.sdvtva1).round(2);
  rt::Decimal n = (t.sftva1 - t.sdftva1).round(2);
  rt::Decimal gross = n + v;
  // The payment counts only up to the document's gross, on either side of zero. Otherwise an
  // overpayment would fall into the last bucket and take off more VAT than was charged. With net
  // 100, VAT 19 and ctk 119 at rate 19, paying 59.50 leaves 9.50, and paying 200 counts as 119 and
  // leaves 0.
  rt::Decimal counted = supl < rt::Decimal(0) ? std::max(supl, gross) : std::min(supl, gross);
  VatBuckets a;
  return v - inc_tva(counted, ct0, ctk, ctk3, a, rates);
}

std::string tvalainc(const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                     const rt::Decimal& ctk3, const VatTotals& totals, const VatRates& rates,
                     int stvai) {
  if (stvai != 1) return {};
  return "TVA LA INCASARE: " + two_decimals(tvalain(supl, ct0, ctk, ctk3, totals, rates));
}

bool is_payment(std::string_view flpl) {
  std::string f = trimmed(flpl);
  // Only these two spellings are excluded after trimming; "Na" would count as a payment.
  return !f.empty() && f != "NA" && f != "na";
}

std::string inc_doc(std::string_view flpl, std::string_view srpl, const rt::Decimal& nrpl) {
  if (!is_payment(flpl)) return {};
  std::string number = nrpl.round(0).to_string();
  // A number of more than 10 characters, sign included, is shown as asterisks and not cut, so it
  // cannot pass for another document's number.
  if (number.size() > 10) number = std::string(10, '*');
  return "[" + trimmed(flpl) + "_" + trimmed(srpl) + "_" + number + "] ";
}

std::string inc_ftv(std::string_view flpl, const rt::Decimal& supl, const rt::Decimal& ct0,
                    const rt::Decimal& ctk, const rt::Decimal& ctk3, const VatRates& rates) {
  if (!is_payment(flpl)) return {};
  VatBuckets a;
  return two_decimals(inc_ftva(supl, ct0, ctk, ctk3, a, rates));
}

std::string inc_tv(std::string_view flpl, const rt::Decimal& supl, const rt::Decimal& ct0,
                   const rt::Decimal& ctk, const rt::Decimal& ctk3, const VatRates& rates) {
  if (!is_payment(flpl)) return {};
  VatBuckets a;
  return two_decimals(inc_tva(supl, ct0, ctk, ctk3, a, rates));
}

std::string inc_txt(std::string_view flpl, std::string_view srpl, const rt::Decimal& nrpl,
                    const rt::Decimal& supl, const rt::Decimal& ct0, const rt::Decimal& ctk,
                    const rt::Decimal& ctk3, const VatRates& rates, int stvai) {
  if (!is_payment(flpl)) return {};
  std::string out = "incasat cu " + inc_doc(flpl, srpl, nrpl) + two_decimals(supl) + " lei ";
  // The VAT clause depends on stvai, but the amount received is shown either way. Each piece ends
  // in a blank, so the caller can append text directly.
  if (stvai == 1) out += "din care TVA " + inc_tv(flpl, supl, ct0, ctk, ctk3, rates) + " lei ";
  return out;
}

}  // namespace data
