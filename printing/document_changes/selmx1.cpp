/*
 * Scans a kind's rows for one form, whatever their range type, and answers the highest trmx plus
 * one.
 */
#include "printing/document_changes/selmx1.h"

#include "lib/values/text_helpers.h"
#include "printing/document_changes/change_messages.h"

namespace printing {

std::optional<rt::Decimal> selmx1(trans::Numbering& numbering, lib::Messages& messages,
                                  std::string_view kind, std::string_view form) {
  auto rows = numbering.rows(lib::trimmed(kind));
  std::optional<rt::Decimal> high;
  if (rows) {
    for (const auto& r : *rows) {
      if (r.cdotr != lib::trimmed(form)) continue;
      if (!high || r.trmx > *high) high = r.trmx;
    }
  }
  // A failed read and a form without rows both leave `high` empty, so they share this message.
  if (!high) {
    messages.ww(-1, kNrMaximNecitit);
    return std::nullopt;
  }
  return *high + rt::Decimal(1);
}

}  // namespace printing
