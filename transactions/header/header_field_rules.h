// The rules of the field kinds the header pages are made of, without their widgets: the
// partner-VAT box, the document-type and issue-code picks, the three-content note box and
// the short note's width, the text editor's result, the total and information boxes, the
// partner boxes' capitals and which header variable each balance box shows.
//
// - partva_valid: 0, 1 and 2 only; the refusal is kPartvaError and the box keeps the focus.
// - The short note is `nota` of the header, 69 characters wide: a longer text is cut, never
//   refused, and the status line shows "Max 69 caractere" for 0.6 seconds.
// - take_codcv: `stvai` is 1 exactly for the code "int" (lower case); "INT" and every other
//   code clear it.
// - take_note_from_editor: the short note loses its line breaks (each one blank) and its
//   trailing blanks, then passes the same cut; the header is written at once unless the
//   document is in correction, and a failed write is the caller's error.
// - info_box: the text of leftinfo; enabled and green only for the green tax.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/totals.h"

namespace trans {

inline constexpr std::string_view kPartvaError = "0,1 sau 2";
inline constexpr std::string_view kPartvaStatus = "partener platitor tva | 1=da, 2=nu, 0=nedefinit";
bool partva_valid(const rt::Decimal& value);

// The width of the header's short note `fisdoc.nota`.
inline constexpr size_t kNotaWidth = 69;
// "Max " + width + " caractere".
std::string note_limit_message(size_t width = kNotaWidth);
// Cuts `text` to `width`; when it was longer the status line says so for 0.6 seconds. True
// when it was cut.
bool cut_note(std::string& text, lib::Messages& messages, size_t width = kNotaWidth);

// The editor's closing options for the short note: line breaks become blanks, trailing blanks
// are cut.
std::string enter2space_trim(std::string_view text);

// The contents of the three-content note box, in the order the switch steps through them.
struct NoteContent {
  std::string_view var;                      // nota, notam, txt2
  std::string_view tag;                      // "NOTA", "MEMO", "TXT2"
  std::string_view description;              // shown in the tooltip and the editor's caption
  std::optional<std::array<int, 3>> colour;  // RGB of the text; none: the box's own
};
const std::array<NoteContent, 3>& cedb1_contents();
// The tag as the page shows it: page 8 writes it after three blanks.
std::string cedb1_tag(size_t content, int page);
// Tag + " (" + description + ")": the tag box's tooltip and the editor's caption.
std::string cedb1_caption(size_t content, int page);
inline size_t cedb1_next(size_t content) { return (content + 1) % 3; }
inline constexpr std::string_view kCedb1Status = "ctrl+enter sau dublu click: editare text";
inline constexpr std::string_view kLongNoteStatus = "ctrl+enter sau dublu click: marire";
// The header variable of a content.
std::string& cedb1_text(Document& doc, size_t content);

// The editor's text into the content; `updfsd` writes the header (not in correction).
rt::Status take_note_from_editor(State& state, size_t content, std::string_view text,
                                 lib::Messages& messages, const std::function<rt::Status()>& updfsd);

// A document-type pick: code and name, and the VAT-on-collection mark.
void take_codcv(Document& doc, std::string_view code, std::string_view name);
void take_codem(Document& doc, std::string_view code, std::string_view name);
// The read-only box beside the document type: "(" + name + ")".
std::string codcv_name_box(const Document& doc);

// The partner boxes take the typed letters as capitals.
std::string partner_text(std::string_view typed);

// The total box of `page` (1-based): page 7 the consumption value, page 10 the totals with
// VAT, the others the invoice value for the program variant "av", else the totals with VAT.
rt::Decimal header_total(const Document& doc, int page, std::string_view variant);
// The total as the box's mask "99,999,999.99" shows it.
std::string total_text(const rt::Decimal& value);

// The information box of pages 2 and 3.
struct InfoBox {
  std::string text;
  bool enabled = false;  // only for the green tax, which a double click adds
  bool green = false;
  bool bold = false;
  std::string tooltip;
};
inline constexpr std::string_view kPuneTaxaTip = "dublu click: pune taxa";
inline constexpr std::string_view kInclusTip = "va fi inclus in pret";
inline constexpr std::string_view kLaListareTip = "trebuie aplicat la listare";
InfoBox info_box(const State& state, bool dsc_i);

// The double click on page 2's information box: the green-tax lines added; when that reports
// success the lines are read again, the totals recomputed and the window refreshed. False when
// nothing was added.
rt::Result<bool> info_box_double_click(Totals& totals, GreenTax& tax,
                                       const std::function<rt::Status()>& reread_lines,
                                       const std::function<void()>& refresh);

// Whether a balance box (by its name in the balance object's list) is bound to a header
// variable, and whether that value is empty; nullopt for the label boxes and other names.
std::optional<bool> balance_box_empty(const Document& doc, std::string_view box);

}  // namespace trans
