/*
 * Classifies document kinds by matching the beginning of their code against fixed lists. Each
 * computation has its own pair of lists, reached through a KindSigns object or through rudoc(),
 * while the centraliser uses rules that give a set of bits. The lists differ on purpose, so a
 * change to one must not be copied to the others.
 */
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

namespace {

// "vr" and "tro" stand in both listing tables, so such a kind is counted on both sides.
constexpr std::string_view kListingIn[] = {"re", "ti", "tsi", "tri", "vr", "tro", "tsb"};
constexpr std::string_view kListingOut[] = {"va", "to", "tso", "tro", "co", "vr", "tsk"};

// The stock card's movements: "rp", "rx", "vr" and "tro" leave the balance as it is.
constexpr std::string_view kCardIn[] = {"re", "ti", "tsi", "tri", "tsb"};
constexpr std::string_view kCardOut[] = {"va", "to", "co", "tso", "tsk"};

// The stock at a date: the entries and exits taken back from the present stock.
constexpr std::string_view kStockAtIn[] = {"re", "ti", "tsi", "tri", "tsb"};
constexpr std::string_view kStockAtOut[] = {"va", "co", "to", "tso", "tsk"};

// Unlike in the stock card's tables, "tro" is an exit here.
constexpr std::string_view kBalanceOut[] = {"co", "va", "tso", "tro", "to", "tsk"};
constexpr std::string_view kBalanceIn[] = {"re", "tsi", "tri", "ti", "tsb"};
struct BucketRule {
  CentraliserBucket bucket;
  std::string_view code;
  bool exact;
};

constexpr BucketRule kCentraliserRules[] = {
    {CentraliserBucket::re, "re", false},     {CentraliserBucket::ti, "ti", false},
    {CentraliserBucket::tsin, "tsi", false},  {CentraliserBucket::tsin, "tri", false},
    {CentraliserBucket::tsin, "tsb", false},  {CentraliserBucket::va, "va", false},
    {CentraliserBucket::to, "to", false},     {CentraliserBucket::co, "co", false},
    {CentraliserBucket::tsout, "tso", false}, {CentraliserBucket::tsout, "tsk", false},
    {CentraliserBucket::tsout, "ts", true},   {CentraliserBucket::tsout, "tp", true},
    {CentraliserBucket::tro, "tro", false},   {CentraliserBucket::tro, "tr", true},
    {CentraliserBucket::vr, "vr", false},     {CentraliserBucket::rer, "rer", false},
};

}  // namespace

// The blanks must go first, or a stored "ts " would fail the exact comparison with "ts".
unsigned centraliser_buckets(std::string_view kind) {
  while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
  unsigned bits = 0;
  // The loop does not stop at a match: "rer" meets both "re" (bit 0) and "rer" (bit 9), giving 1 +
  // 512 = 513.
  for (const BucketRule& r : kCentraliserRules) {
    if (r.exact ? kind == r.code : kind.starts_with(r.code))
      bits |= 1u << static_cast<unsigned>(r.bucket);
  }
  return bits;
}

// An empty kind matches nothing, as no code in the tables is empty.
bool kind_among(std::string_view kind, std::span<const std::string_view> codes) {
  for (std::string_view code : codes) {
    if (kind.starts_with(code)) return true;
  }
  return false;
}

bool KindSigns::enters(std::string_view kind) const { return kind_among(kind, in); }
bool KindSigns::issues(std::string_view kind) const { return kind_among(kind, out); }

const KindSigns& card_listing_kinds() {
  // The spans point to constant arrays that live as long as the program, so the shared object
  // stays valid.
  static const KindSigns k{"fisa", kListingIn, kListingOut};
  return k;
}

const KindSigns& stockat_kinds() {
  static const KindSigns k{"stocx", kStockAtIn, kStockAtOut};
  return k;
}

const KindSigns& card_kinds() {
  static const KindSigns k{"fisamag", kCardIn, kCardOut};
  return k;
}

int rudoc(std::string_view kind) {
  while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
  while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
  // No exit code is the beginning of an entry code or the reverse, so the order of the two tests
  // does not matter.
  if (kind_among(kind, kBalanceOut)) return -1;
  if (kind_among(kind, kBalanceIn)) return 1;
  return 0;
}

}  // namespace stock
