/*
 * Checks the calendar's starting date, the width of the number mask and the table of notes that
 * lead to the article field.
 */
#include "transactions/header/header_pages_supplier.h"

#include <gtest/gtest.h>

namespace trans {
namespace {

TEST(HeaderPagesSupplier, CalendarStartsAtTheBoxOrAtTheDocumentDate) {
  Document d;
  d.data = *rt::Date::from_ymd(2027, 1, 4);
  EXPECT_EQ(dtdp_calendar_start(d), d.data);
  d.dtdp = *rt::Date::from_ymd(2026, 12, 20);
  EXPECT_EQ(dtdp_calendar_start(d), d.dtdp);
}

TEST(HeaderPagesSupplier, PrimaryNumberTakesTheHeaderFieldsTenDigits) {
  EXPECT_EQ(kNrdpMask.size(), 10u);
  // Together with the size this pins the mask to exactly ten nines.
  EXPECT_EQ(kNrdpMask.find_first_not_of('9'), std::string_view::npos);
}

// Page and note must both match a rule: "cf" leads on with "notam" but not with "nota", and "va"
// has no rule, so both keys answer false.
TEST(HeaderPagesSupplier, NotesThatLeadToTheLine) {
  struct Case {
    const char* page;
    const char* note;
    bool enter, tab;
  } cases[] = {
      {"re", "nota", true, false},  {"rp", "nota", true, false}, {"cf", "nota", false, false},
      {"cf", "notam", true, true},  {"ts", "nota", true, true},  {"to", "nota", false, false},
      {"to", "notam", true, true},  {"ti", "nota", true, true},  {"co", "nota", true, true},
      {"va", "nota", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(note_to_article(c.page, c.note, NoteKey::enter), c.enter) << c.page << c.note;
    EXPECT_EQ(note_to_article(c.page, c.note, NoteKey::tab), c.tab) << c.page << c.note;
  }
}

}  // namespace
}  // namespace trans
