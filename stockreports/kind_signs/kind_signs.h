// stock::KindSigns: which document kinds a stock computation counts as entered and which as
// issued. Each computation of the stock reports keeps its own named table, because they do
// not agree (a customer return "vr" is both entered and issued on the stock card's listing,
// a removed line is counted by none of them).
//
// A kind is compared by its beginning and case-sensitively: "rer" counts as "re", and a
// removed line, whose kind is in capitals ("VA"), matches no code.
#pragma once

#include <span>
#include <string_view>

#include "runtime/value/decimal.h"

namespace stock {

struct KindSigns {
  std::string_view name;                  // the computation the table belongs to
  std::span<const std::string_view> in;   // codes counted as entered
  std::span<const std::string_view> out;  // codes counted as issued

  bool enters(std::string_view kind) const;
  bool issues(std::string_view kind) const;
};

// True when `kind` begins with one of `codes`.
bool kind_among(std::string_view kind, std::span<const std::string_view> codes);

// The stock card's listing (the report functions CIN, COUT and STIP).
const KindSigns& card_listing_kinds();

// The stock at a date of the stock list (stocx).
const KindSigns& stockat_kinds();

// The stock card's running balance.
const KindSigns& card_kinds();

// rudoc: the stock sign of a line kind in the stock balance and the management report: +1 an
// entry, -1 an exit, 0 neither ("vr", the header kinds "ts" and "tr", "tp", orders, and every
// removed line). Blanks around the kind do not count; case does.
int rudoc(std::string_view kind);
// The values of the movement centraliser a line's kind adds into. Unlike the tables above some
// of its rules are exact: a transfer line of the server, whose kind has two letters ("ts",
// "tp", "tr"), counts as issued, but a kind that merely begins with "ts" does not.
enum class CentraliserBucket { re, ti, tsin, va, to, co, tsout, tro, vr, rer };
inline constexpr int kCentraliserBuckets = 10;
// A bit (1 << bucket) per value `kind` adds into; trailing blanks of the stored kind are
// ignored. A receipt of returnables ("rer") adds into both re and rer.
unsigned centraliser_buckets(std::string_view kind);

}  // namespace stock
