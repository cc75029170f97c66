#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

namespace {

constexpr std::string_view kListingIn[] = {"re", "ti", "tsi", "tri", "vr", "tro", "tsb"};
constexpr std::string_view kListingOut[] = {"va", "to", "tso", "tro", "co", "vr", "tsk"};

}  // namespace

bool kind_among(std::string_view kind, std::span<const std::string_view> codes) {
  for (std::string_view code : codes) {
    if (kind.starts_with(code)) return true;
  }
  return false;
}

bool KindSigns::enters(std::string_view kind) const { return kind_among(kind, in); }
bool KindSigns::issues(std::string_view kind) const { return kind_among(kind, out); }

const KindSigns& card_listing_kinds() {
  static const KindSigns k{"fisa", kListingIn, kListingOut};
  return k;
}

}  // namespace stock
