/*
 * Tests the listing from the walked rows to the printed page, and the installing of its layouts.
 * The first test walks a small card, writes the cursor, reads it back field by field, and runs
 * both layouts over it, looking for texts on the pages. The second works in a temporary folder
 * that already holds one layout. Small helpers build the movements and join the page texts.
 */
#include "stockreports/card_listing/card_listing_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "output/report_layout.h"
#include "output/report_runner.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The day serves as document number as well as the day in March 2026, so one argument tells the
// rows apart.
CardMovement moved(const char* kind, const char* qty, int day, const char* partner = "") {
  CardMovement m;
  m.fetr = kind;
  m.fldo = "FA";
  m.nrdo = day;
  m.cant = dec(qty);
  m.prun = dec("2.5");
  m.data = *rt::Date::from_ymd(2026, 3, day);
  m.dela_la = partner;
  return m;
}

// The bar after each text keeps a search from matching across two neighbouring texts.
std::string all_text(const output::Pages& p) {
  std::string all;
  for (const output::Page& page : p.pages)
    for (const output::PageText& t : page.texts) all += t.text + "|";
  return all;
}

// The card's rows as walked, the balances of the card and not of the lines, and each layout
// prints them; a grouped row keeps its counts, a row without date prints none.
TEST(CardListingRows, TheListedRowsCarryTheCardsBalancesAndEachLayoutPrintsThem) {
  std::vector<CardMovement> rows = {moved("re", "5", 2, "FURNIZOR BETA"), moved("va", "3", 4),
                                    moved("VA", "7", 5)};
  // Starting from 10, the walk gives 10 + 5 = 15, then 15 - 3 = 12; the removed line "VA" moves
  // nothing, so its 7 units leave 12.
  walk_card(rows, dec("10"));
  CardMovement group = moved("va", "6", 1);
  group.data = rt::Date();
  group.lines = 3;
  group.partners = 2;
  group.sold = dec("-1.5");
  // Added after the walk, so that the balance of -1.5 set by hand is not computed over.
  rows.push_back(group);
  rt::Session s;
  ASSERT_TRUE(write_card_listing_rows(s, "liscursor", rows));
  rt::WorkArea* c = s.area("liscursor");
  ASSERT_NE(c, nullptr);
  std::vector<std::string> got;
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    ASSERT_TRUE(c->go(r));
    // Character fields come back padded to their width, so the trailing blanks are cut; numbers
    // are all written with 3 decimals, counts too, which is why 1 line reads "1.000".
    auto text = [&](const char* f) {
      auto v = c->value(f);
      std::string t = v->is_text() ? v->text() : v->number().to_string(3);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    got.push_back(text("fetr") + "|" + text("cant") + "|" + text("sold") + "|" + text("linii") +
                  "|" + text("parteneri") + "|" + (c->value("data")->empty() ? "-" : "d"));
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "re|5.000|15.000|1.000|0.000|d", "va|3.000|12.000|1.000|0.000|d",
                     "VA|7.000|12.000|1.000|0.000|d", "va|6.000|-1.500|3.000|2.000|-"}));
  for (const char* name : kCardListingLayouts) {
    SCOPED_TRACE(name);
    auto layout = output::ReportLayout::parse(card_listing_layout(name), name);
    ASSERT_TRUE(layout) << layout.error().message;
    // The report call is not given the cursor's name, so the cursor is selected before each run.
    ASSERT_TRUE(s.select("liscursor"));
    auto run = output::run_report(s, *layout, "", {});
    ASSERT_TRUE(run) << run.error().message;
    EXPECT_EQ(run->rows, 4);
    const std::string text = all_text(run->pages);
    for (const char* shown : {"Fisa magazie", "02.03.2026", "15.000", "-1.500"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    // Checks both directions at once: the partner must appear with "fisad" and must be absent with
    // "fisa".
    EXPECT_EQ(text.find("FURNIZOR BETA") != std::string::npos, std::string_view(name) == "fisad");
  }
  // Again: the cursor is made anew.
  ASSERT_TRUE(write_card_listing_rows(s, "liscursor", std::span(rows).first(1)));
  // One row and not five shows that the second write replaced the cursor instead of adding to it.
  EXPECT_EQ(s.area("liscursor")->reccount(), 1u);
}

TEST(CardListingRows, TheLayoutsAreWrittenWhereMissingAndAFirmsOwnStays) {
  tst::TempDir dir;
  const std::filesystem::path own = dir.path() / "fisa.rlx";
  {
    // The inner block closes the stream, so the firm's text is in the file before the install
    // looks at the folder.
    std::ofstream out(own);
    out << "<report/>";
  }
  ASSERT_TRUE(install_card_listing_layouts(dir.path().string()));
  std::ifstream kept(own);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "<report/>");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "fisad.rlx"));
  EXPECT_TRUE(card_listing_layout("listoc").empty());
}

}  // namespace
}  // namespace stock
