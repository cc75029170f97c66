#include "transactions/header/header_pages_supplier.h"

namespace trans {
namespace {

struct NoteRule {
  std::string_view page, note;
  bool enter, tab;
};

// The notes that lead to the line; every other note moves on as any box does.
constexpr NoteRule kNoteRules[] = {
    {"re", "nota", true, false}, {"rp", "nota", true, false}, {"cf", "notam", true, true},
    {"ts", "nota", true, true},  {"to", "notam", true, true}, {"ti", "nota", true, true},
    {"co", "nota", true, true},
};

}  // namespace

rt::Date dtdp_calendar_start(const Document& doc) {
  return doc.dtdp.is_empty() ? doc.data : doc.dtdp;
}

bool note_to_article(std::string_view page, std::string_view note, NoteKey key) {
  for (const NoteRule& r : kNoteRules)
    if (r.page == page && r.note == note) return key == NoteKey::enter ? r.enter : r.tab;
  return false;
}

}  // namespace trans
