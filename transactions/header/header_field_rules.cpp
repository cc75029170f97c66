/*
 * Carries out the header field rules as free functions without state of their own; they work on
 * the Document, State or Totals the caller passes in. Text from the editor goes through the
 * cleaning and the cut into the field chosen by content number, and then to the caller's header
 * write. That number, 0 to 2, indexes both kContents and the switch of cedb1_text, so the two must
 * keep the same order.
 */
#include "transactions/header/header_field_rules.h"

#include "runtime/value/ascii.h"
#include "runtime/value/format.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"
#include "transactions/header/header_fields.h"

namespace trans {
namespace {

// Takes off blanks only, so a padded "int  " compares equal to "int" while a tab at the end would
// not.
std::string_view rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

constexpr std::array<NoteContent, 3> kContents{{
    {"nota", "NOTA", "sir de 69 caractere", std::nullopt},
    {"notam", "MEMO", "text", std::array<int, 3>{144, 44, 0}},
    {"txt2", "TXT2", "text;-de obicei apare pe factura-", std::array<int, 3>{22, 22, 222}},
}};

}  // namespace

bool partva_valid(const rt::Decimal& value) {
  return value == rt::Decimal(0) || value == rt::Decimal(1) || value == rt::Decimal(2);
}

std::string note_limit_message(size_t width) {
  return "Max " + std::to_string(width) + " caractere";
}

bool cut_note(std::string& text, lib::Messages& messages, size_t width) {
  // The width counts bytes of the string. A text of exactly `width` passes unchanged and without a
  // message.
  if (text.size() <= width) return false;
  text.resize(width);
  messages.ww(0.6, note_limit_message(width));
  return true;
}

// The trimming runs after the replacement, so line breaks at the end, by then blanks, disappear
// with it.
std::string enter2space_trim(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR LF pair is one break and gives one blank: "a\r\nb" becomes "a b", while two bare LF
    // give two blanks.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else {
      out += (c == '\r' || c == '\n') ? ' ' : c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

const std::array<NoteContent, 3>& cedb1_contents() { return kContents; }

std::string cedb1_tag(size_t content, int page) {
  const std::string tag(kContents.at(content).tag);
  return page == 8 ? "   " + tag : tag;
}

std::string cedb1_caption(size_t content, int page) {
  return cedb1_tag(content, page) + " (" + std::string(kContents.at(content).description) + ")";
}

std::string& cedb1_text(Document& doc, size_t content) {
  switch (content) {
    case 0:
      return doc.nota;
    case 1:
      return doc.notam;
    // An index above 2 lands on txt2 here, whereas cedb1_tag and cedb1_caption throw on it through
    // at().
    default:
      return doc.txt2;
  }
}

rt::Status take_note_from_editor(State& state, size_t content, std::string_view text,
                                 lib::Messages& messages,
                                 const std::function<rt::Status()>& updfsd) {
  std::string value = content == 0 ? enter2space_trim(text) : std::string(text);
  // Cut after the breaks are replaced, so a CR LF counts as one character of the 69, not two.
  if (content == 0) cut_note(value, messages);
  cedb1_text(state.doc, content) = std::move(value);
  // The document already holds the new text at this point, and a failed write does not take it
  // back. An empty `updfsd` counts as success.
  if (!state.doc.kor && updfsd) return updfsd();
  return {};
}

void take_codcv(Document& doc, std::string_view code, std::string_view name) {
  doc.codcv = std::string(code);
  doc.dencv = std::string(name);
  doc.stvai = rt::Decimal(rtrim(code) == "int" ? 1 : 0);
}

void take_codem(Document& doc, std::string_view code, std::string_view name) {
  doc.codem = std::string(code);
  doc.denem = std::string(name);
}

std::string codcv_name_box(const Document& doc) {
  return "(" + std::string(rtrim(doc.dencv)) + ")";
}

std::string partner_text(std::string_view typed) { return rt::ascii_upper(typed); }

rt::Decimal header_total(const Document& doc, int page, std::string_view variant) {
  if (page == 7) return doc.vtbco;
  // "av" on page 2 gives vtfac; on page 10 it falls through to the sum below, for example 100.10 +
  // 19.02 = 119.12. Page 7 has returned before the variant is looked at.
  if (page != 10 && rtrim(variant) == "av") return doc.vtfac;
  return doc.vtftva + doc.vttva;
}

std::string total_text(const rt::Decimal& value) {
  // Default settings are passed, so the text does not follow those of a session.
  return rt::transform(rt::Value::numeric(value), "99,999,999.99", rt::Settings{});
}

InfoBox info_box(const State& state, bool dsc_i) {
  InfoBox b;
  b.text = leftinfo(state, dsc_i);
  // The green tax is recognised by the start of leftinfo's text; a change of that wording there
  // must be repeated here, or the box is no longer enabled.
  const bool green_tax = b.text.starts_with("CVerde:");
  b.enabled = green_tax;
  b.green = green_tax;
  b.bold = dsc_i && !green_tax;
  if (green_tax)
    b.tooltip = std::string(kPuneTaxaTip);
  else if (!b.text.empty())
    b.tooltip = std::string(dsc_i ? kInclusTip : kLaListareTip);
  return b;
}

rt::Result<bool> info_box_double_click(Totals& totals, GreenTax& tax,
                                       const std::function<rt::Status()>& reread_lines,
                                       const std::function<void()>& refresh) {
  // A false ends the click with nothing reread or recomputed. After a success the lines are reread
  // before calcvt, and an error from either step returns before `refresh` is called.
  if (!totals.punetaxa(tax)) return false;
  if (reread_lines) {
    if (rt::Status st = reread_lines(); !st) return st.error();
  }
  if (rt::Status st = totals.calcvt(); !st) return st.error();
  if (refresh) refresh();
  return true;
}

std::optional<bool> balance_box_empty(const Document& doc, std::string_view box) {
  // Names match in any case, so "TbsSold" and "tbssold" are the same box.
  const std::string b = rt::ascii_lower(box);
  if (b == "tbsntrsfrt") return doc.ntrsfrt.is_zero();
  if (b == "tbstdoc") return doc.t_doc.is_zero();
  if (b == "tbsinca") return doc.t_inca.is_zero();
  if (b == "tbssold") return doc.t_sold.is_zero();
  if (b == "tbsuscad") return doc.uscadent.is_empty();
  if (b == "tbssoldl") return doc.soldl.is_zero();
  return std::nullopt;
}

}  // namespace trans
