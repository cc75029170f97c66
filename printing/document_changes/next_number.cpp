/*
 * Picks the form's row, takes a starting number from it and counts upward until enrdo reports a
 * number as not taken.
 */
#include "printing/document_changes/next_number.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"

namespace printing {

rt::Result<rt::Decimal> next_number(trans::Numbering& numbering, std::string_view fetr,
                                    std::string_view fldo, std::string_view tipd) {
  auto rows = numbering.rows(fetr);
  if (!rows) return rows.error();
  const std::string type = lib::trimmed(tipd);
  const trans::KindRange* row = nullptr;
  for (const auto& r : *rows) {
    if (r.cdotr != fldo) continue;
    if (r.tipd == type) {
      row = &r;
      break;
    }
    // The form's first row is only a fallback; the loop goes on, and a later row of the exact type
    // replaces it.
    if (!row) row = &r;
  }
  if (!row)
    return rt::Error(rt::err::kEndOfFile, fmt::format("The kind {} has no form {}", fetr, fldo));
  auto high = numbering.highest(fetr, *row);
  if (!high) return high.error();
  // A highest number of 2004 starts the search at 2005; a highest of 0 starts it at nr1, raised to
  // 1 if lower.
  rt::Decimal n = *high > rt::Decimal(0) ? *high + rt::Decimal(1) : row->nr1;
  if (n < rt::Decimal(1)) n = rt::Decimal(1);
  for (int tries = 0; tries < 100000; ++tries) {
    auto taken = numbering.enrdo(fetr, fldo, n);
    if (!taken) return taken.error();
    if (!*taken) return n;
    n += rt::Decimal(1);
  }
  return rt::Error(rt::err::kEndOfFile, "No free number was found");
}

}  // namespace printing
