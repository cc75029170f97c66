// fpair: finds the receiving half of a transfer line, for the engine's procedures that
// rewrite or delete both halves. The line table is selected and in document-key order; the
// issuing half is given by its document key, stock key, quantity and line number.
//
// A transfer (not a return): the receiving stock key is the issuing one with its place made
// the header's destination and its type "c " for a client destination, else blank. With a
// sale-price change the key's sale price becomes the new one and the pair is the "tsb" line of
// the same document with that key and the same line number; without one it is the "tsi" line
// with that key and the same quantity. A transfer return: the place made the destination,
// the type "c " only for a client destination, the "tri" line with that key and the same
// quantity. The search leaves the line table filtered to the half's kind, on the pair when it
// is found; the filter and row it had before are handed back so that the caller can restore
// them. Any other kind: found, nothing searched.
#pragma once

#include <string>
#include <string_view>

#include "data/documents/keys.h"
#include "data/documents/kind_flags.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct IssuingHalf {
  std::string tku;   // document key of the header: kind (2), form, number (7)
  std::string sku;   // stock key of the issuing half
  rt::Decimal ca;    // its quantity
  rt::Decimal no;    // its line number
  rt::Decimal dest;  // the header's destination
};

// What the line table had before (the caller's array flag).
struct LineTableState {
  std::string filter;
  int32_t recno = 0;
};

// `k`: the stock key macro evaluated on a line row.
rt::Result<bool> fpair(rt::Session& session, const KindFlags& kind, const StockKeyLayout& layout,
                       std::string_view k, const IssuingHalf& half, std::string_view tt,
                       bool tspret, const rt::Decimal& tsp, LineTableState& flag);

}  // namespace data
