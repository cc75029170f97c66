/*
 * Derives a listing row's entered and issued quantities, its earlier balance and its kind text
 * from the kind and the stored values, with the kind sets deciding which side a quantity falls on.
 */
#include "stockreports/card_listing/report_functions.h"

#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

namespace {

constexpr std::string_view kTransferIn[] = {"tsi", "tri", "tsb"};
constexpr std::string_view kTransferOut[] = {"tso", "tsk"};
constexpr std::string_view kTransferReturn[] = {"tro"};

}  // namespace

rt::Decimal cin(std::string_view kind, const rt::Decimal& cant) {
  return card_listing_kinds().enters(kind) ? cant : rt::Decimal(0);
}

rt::Decimal cout(std::string_view kind, const rt::Decimal& cant) {
  return card_listing_kinds().issues(kind) ? cant : rt::Decimal(0);
}

// A kind in both sets cancels out: with 3 units and balance 10, 10 - 3 + 3 stays 10.
rt::Decimal stip(std::string_view kind, const rt::Decimal& cant, const rt::Decimal& sold) {
  return sold - cin(kind, cant) + cout(kind, cant);
}

// Transfer kinds are settled before `detr` is asked; without a `detr` the other kinds give an
// empty text.
std::string feltr(std::string_view kind, const std::function<std::string(std::string_view)>& detr) {
  if (kind_among(kind, kTransferIn)) return "TRSF_IN";
  if (kind_among(kind, kTransferOut)) return "TRSF_IES";
  if (kind_among(kind, kTransferReturn)) return "TRSF_RET";
  return detr ? detr(kind) : std::string();
}

}  // namespace stock
