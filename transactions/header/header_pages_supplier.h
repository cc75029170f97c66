// The rules of the page-specific header fields of a receipt ("re"), a primary receipt ("rp")
// and a supplier order ("cf"): the primary document and the notes that lead to the line.
//
// - The primary-document number `nrdp` takes the ten digits of its header field on every page
//   that edits it, so that a number typed on the primary receipt is never cut when the receipt
//   shows it.
// - The primary receipt's date box opens its calendar on the box's date, or on the document
//   date while the box is empty.
// - note_to_article says whether leaving a page's note with Enter or Tab moves the focus to the
//   article field of the line page.
#pragma once

#include <string_view>

#include "runtime/value/date.h"
#include "transactions/document/document_state.h"

namespace trans {

inline constexpr std::string_view kNrdpMask = "9999999999";

rt::Date dtdp_calendar_start(const Document& doc);

enum class NoteKey { enter, tab };

// `page` is the header page's caption ("re", "cf", ...), `note` the variable the box holds
// ("nota", "notam").
bool note_to_article(std::string_view page, std::string_view note, NoteKey key);

}  // namespace trans
