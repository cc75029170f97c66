/*
 * Checks the currency header pages on local tables, without a server. A CurrencyHeader for "fc"
 * and one for "rx" work through the same CurrencyHeaderLink on the buffers of pages 3 and 5, while
 * PGTRD recalculates the line. On fc the lei price stays and the currency price follows the rate;
 * on rx it is the other way round. PGTRD works on the page that frames.line points at, so a test
 * selects its page and flag before it chooses a currency or types a rate.
 */
#include "flows/currency_header_link.h"

#include <gtest/gtest.h>

#include <memory>

#include "flows/pgtrd.h"
#include "flows/test_buffered_page.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/header/currency_header.h"

namespace flows {
namespace {

rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }
rt::Value n(const char* t) { return rt::Value::numeric(d(t)); }
rt::Value c(const char* t) { return rt::Value::character(t); }
// Builds an index tag with only the expression and the name set.
rt::cdx::TagSpec tag(const char* expression, const char* name) {
  rt::cdx::TagSpec spec;
  spec.expression = expression;
  spec.tag = name;
  return spec;
}

// The two currency pages of a firm on local tables, with their header buffers read from one
// document's rows and the currency table kept in record order USD, EUR, CHF.
class CurrencyHeaderTest : public tst::TempDirTest {
 protected:
  // Each table gets the single row its buffer is read from, and valuta gets three currencies. The
  // pages are opened last because SCATT needs those rows.
  void SetUp() override {
    ASSERT_TRUE(session.create_table(
        file("valuta.dbf"), {{"curs", 'N', 10, 4}, {"roun", 'N', 6, 4}, {"vta", 'C', 3, 0}},
        "valuta"));
    for (auto [vta, curs] : {std::pair{"USD", "4.5000"}, {"EUR", "4.9500"}, {"CHF", "5.1000"}})
      ASSERT_TRUE(session.insert_into("valuta", {{"vta", c(vta)}, {"curs", n(curs)}}));
    ASSERT_TRUE(session.area("valuta")->index_on(tag("upper(vta)", "valuta")));
    // Goes back to record order after the index is made, so that record order (USD first) and code
    // order (CHF first) differ and the tests can tell which one was used.
    ASSERT_TRUE(session.area("valuta")->set_order(""));
    ASSERT_TRUE(session.create_table(
        file("fisdoc.dbf"), {{"nrdo", 'N', 7, 0}, {"dvta", 'C', 3, 0}, {"dcurs", 'N', 10, 4}},
        "fisdoc"));
    ASSERT_TRUE(session.insert_into("fisdoc", {{"nrdo", n("1")}}));
    ASSERT_TRUE(session.create_table(
        file("fdfc.dbf"), {{"nrdo", 'N', 7, 0}, {"clivr", 'C', 30, 0}, {"cert", 'C', 15, 0}},
        "fdfc"));
    ASSERT_TRUE(session.insert_into("fdfc", {{"nrdo", n("1")}}));
    ASSERT_TRUE(session.create_table(file("fisdrx.dbf"),
                                     {{"nrdo", 'N', 7, 0},
                                      {"txvam", 'N', 10, 2},
                                      {"tsport", 'N', 10, 2},
                                      {"txserv", 'N', 10, 2},
                                      {"ovrin", 'N', 10, 2},
                                      {"total", 'N', 10, 2}},
                                     "fisdrx"));
    ASSERT_TRUE(session.insert_into("fisdrx", {{"nrdo", n("1")}}));
    // The file is named ftran but is opened under the alias tran. Its pret has 5 decimals, which
    // is why the fc prices below print as "20.00000".
    ASSERT_TRUE(session.create_table(file("ftran.dbf"),
                                     {{"tlivr1", 'C', 10, 0},
                                      {"tlivr", 'C', 10, 0},
                                      {"descr", 'C', 30, 0},
                                      {"pret", 'N', 15, 5}},
                                     "tran"));
    ASSERT_TRUE(session.insert_into("tran", {{"pret", n("0")}}));
    open_pages();
  }

  // The pages made as the line page frame makes them, their buffers read from the rows.
  void open_pages() {
    // The frames are set and both pages initialised before a buffer is read.
    pgtrd.set_frames(&frames);
    pgtrd.Pg3Init(fc_page);
    pgtrd.Pg5Init(rx_page);
    frames.header = &header_page;
    for (test::BufferedPage* p : {&fc_page, &rx_page}) {
      // SCATT works on the active page, so each page takes its turn. The loop ends with rx_page
      // active, which is why the fc tests have to switch back.
      frames.line = p;
      pgtrd.SCATT(true, "fisdoc,fdfc,fisdrx");
    }
    auto rows = trans::currency_rows(session);
    ASSERT_TRUE(rows) << rows.error().message;
    fc.set_rows(*rows);
    rx.set_rows(*rows);
  }

  // An fc line priced in lei on the active page 3.
  void fc_line(const char* lei) {
    // The page, the flag and the lei price belong together: the repricing divides pretl by the
    // rate and writes the result into this page's pret.
    frames.line = &fc_page;
    state.flags.fefc = true;
    pgtrd.extra().pretl = d(lei);
  }
  // Reads the page's buffer and not the table, which changes only on GATH.
  rt::Value line_pret(test::BufferedPage& p) { return page_object(p, "tran")->get("pret"); }

  // The order of the members matters: PGTRD takes the session and the state, the pages and the
  // link take PGTRD, and the headers take the link and the messages.
  rt::Session session;
  trans::State state;
  PGTRD pgtrd{session, state};
  test::BufferedPage fc_page{"fc", session, pgtrd};
  test::BufferedPage rx_page{"rx", session, pgtrd};
  test::FakeHeaderPage header_page;
  test::FakeFrames frames;
  CurrencyHeaderLink link{pgtrd};
  lib::ScriptedMessages msgs;
  trans::CurrencyHeader fc{"fc", link, msgs};
  trans::CurrencyHeader rx{"rx", link, msgs};
};

TEST_F(CurrencyHeaderTest, TheListHoldsTheCurrenciesInCodeOrderAndPutsTheTableBack) {
  // Moves to record 2 so that the checks on order() and recno() can show that reading the sorted
  // list restores both.
  ASSERT_TRUE(session.area("valuta")->go(2));
  auto again = trans::currency_rows(session);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 3u);
  ASSERT_EQ(fc.rows().size(), 3u);
  EXPECT_EQ(fc.rows()[0].vta, "CHF");
  EXPECT_EQ(fc.rows()[1].vta, "EUR");
  EXPECT_EQ(fc.rows()[2].vta, "USD");
  EXPECT_EQ(fc.rows()[1].curs, d("4.95"));
  EXPECT_EQ(session.area("valuta")->order(), "");
  EXPECT_EQ(session.area("valuta")->recno(), 2);
  // A table that is not open gives a failed result.
  EXPECT_FALSE(trans::currency_rows(session, "nosuch"));
}

TEST_F(CurrencyHeaderTest, ChoosingACurrencyRepricesTheFcLineFromItsLeiPrice) {
  fc_line("99.00");
  ASSERT_TRUE(fc.choose(1));
  EXPECT_EQ(fc.currency(), "EUR");
  EXPECT_EQ(fc.rate(), d("4.95"));
  // 99.00 / 4.95 = 20.
  EXPECT_EQ(line_pret(fc_page).number().to_string(), "20.00000");
  EXPECT_EQ(pgtrd.extra().pretl, d("99")) << "the lei price stays";
  EXPECT_EQ(fc.tooltip(fc.shown_row()), "4.9500");
  // The list has rows 0 to 2, so 3 is out of range and is refused.
  EXPECT_FALSE(fc.choose(3));
}

TEST_F(CurrencyHeaderTest, ATypedRateKeepsTheCurrencyAndPassingThroughTheListKeepsTheRate) {
  fc_line("99.00");
  ASSERT_TRUE(fc.choose(1));
  ASSERT_TRUE(fc.type_rate(d("5.0000")));
  EXPECT_EQ(fc.currency(), "EUR");
  EXPECT_EQ(fc.rate(), d("5"));
  // 99.00 / 5 = 19.80.
  EXPECT_EQ(line_pret(fc_page).number().to_string(), "19.80000");
  // The list entered and left on the same currency: the typed rate stays, the line too.
  EXPECT_EQ(fc.entered(), std::optional<size_t>(1));
  // The same row again is no change of currency, so the table's 4.95 does not replace the typed 5.
  ASSERT_TRUE(fc.choose(1));
  EXPECT_EQ(fc.rate(), d("5"));
  EXPECT_EQ(line_pret(fc_page).number().to_string(), "19.80000");
  // Another currency takes its own rate.
  ASSERT_TRUE(fc.choose(2));
  EXPECT_EQ(fc.rate(), d("4.5"));
  // Row 2 is USD: 99.00 / 4.5 = 22.
  EXPECT_EQ(line_pret(fc_page).number().to_string(), "22.00000");
}

TEST_F(CurrencyHeaderTest, ARateOfZeroOrBelowIsRefusedAndThePreviousRateKept) {
  fc_line("99.00");
  ASSERT_TRUE(fc.choose(1));
  // The last value is the smallest step below zero at the rate's 4 decimals.
  for (const char* bad : {"0", "-1", "-0.0001"}) {
    // Cleared in each round, so that the count of one warning belongs to this value alone.
    msgs.clear();
    EXPECT_FALSE(fc.type_rate(d(bad))) << bad;
    EXPECT_EQ(fc.rate(), d("4.95")) << bad;
    EXPECT_EQ(line_pret(fc_page).number().to_string(), "20.00000") << bad;
    ASSERT_EQ(msgs.texts("warn").size(), 1u) << bad;
    EXPECT_EQ(msgs.texts("warn")[0], trans::kRateRefused);
  }
}

TEST_F(CurrencyHeaderTest, ACurrencyStoredWithRateZeroStillGivesAZeroPrice) {
  fc_line("99.00");
  // Replaces the list with one currency whose rate is 0, a value type_rate would refuse if it were
  // typed over another rate.
  fc.set_rows({{"XXX", rt::Decimal::from_units(0, 4)}});
  ASSERT_TRUE(fc.choose(0));
  EXPECT_EQ(fc.rate(), rt::Decimal());
  // The repricing has to handle the zero rate itself, as 99 cannot be divided by it; the price
  // becomes 0.
  EXPECT_TRUE(line_pret(fc_page).number().is_zero());
  // Leaving the rate box as it is: no refusal.
  EXPECT_TRUE(fc.type_rate(rt::Decimal()));
  EXPECT_TRUE(msgs.texts("warn").empty());
  // The exception covers only the unchanged rate; another value below zero is still refused.
  EXPECT_FALSE(fc.type_rate(d("-2")));
}

TEST_F(CurrencyHeaderTest, OnRxANewRateKeepsTheCurrencyPriceAndMovesTheLeiPrice) {
  frames.line = &rx_page;
  state.flags.ferx = true;
  // Needed for the adaos check at the end of the test.
  state.line.prun = d("80");
  page_object(rx_page, "tran")
      ->set("pret", rt::Value::numeric(rt::Decimal::from_units(200000000, 7)));
  ASSERT_TRUE(rx.choose(1));  // EUR 4.95
  // 20 x 4.95 = 99 lei, and with the typed rate 20 x 5 = 100.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "99.0000");
  ASSERT_TRUE(rx.type_rate(d("5")));
  EXPECT_EQ(line_pret(rx_page).number(), d("20"));
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "100.0000");
  // Measured against prun: (100 - 80) / 80 = 25 percent.
  EXPECT_EQ(pgtrd.rx.adaos.to_string(), "25.000");
  // The fc page's buffer is not the rx page's.
  EXPECT_EQ(fc.currency(), "");
}

TEST_F(CurrencyHeaderTest, TheCostsSumAndTheDifferenceFollowTheBuffer) {
  frames.line = &rx_page;
  const std::pair<const char*, const char*> costs[] = {
      {"txvam", "100"}, {"tsport", "50"}, {"txserv", "25"}, {"ovrin", "0"}};
  for (auto [column, value] : costs) rx.set_cost(column, d(value));
  // 100 + 50 + 25 + 0; replacing ovrin by 12.5 then gives 187.50, so the sum follows each
  // set_cost.
  EXPECT_EQ(rx.tchelt().to_string(), "175.00");
  EXPECT_EQ(rx.cost("tsport"), d("50"));
  rx.set_cost("ovrin", d("12.5"));
  EXPECT_EQ(rx.tchelt().to_string(), "187.50");

  struct Case {
    const char* lines;
    rt::Value stated;
    std::optional<const char*> want;  // nullopt: the box keeps what it showed
  };
  // The order of the cases matters, since one header runs through them all. The second rounds
  // 0.004 to 0.00, the third gives 998.5 - 1000 = -1.50, and the last two have no number to
  // subtract and keep that -1.50.
  const Case cases[] = {
      {"1000.00", n("999.99"), "0.01"},
      {"1000.004", n("1000"), "0.00"},
      {"998.5", n("1000"), "-1.50"},
      {"500", c("abc"), "-1.50"},  // not a number: unchanged
      {"500", rt::Value::null(rt::Type::Numeric), "-1.50"},
  };
  for (const Case& k : cases) {
    // Set directly in the buffer, because two of the cases hold a text or a null where a number is
    // expected.
    page_object(rx_page, "fisdrx")->set("total", k.stated);
    rx.refresh(d(k.lines));
    ASSERT_TRUE(rx.difference().has_value()) << k.lines;
    EXPECT_EQ(rx.difference()->to_string(), *k.want) << k.lines;
  }
}

TEST_F(CurrencyHeaderTest, BeforeAnyNumberTheDifferenceBoxStaysEmpty) {
  // A new header is used because rx could already hold a difference; with none to keep, the box
  // has no value at all.
  trans::CurrencyHeader fresh{"rx", link, msgs};
  page_object(rx_page, "fisdrx")->set("total", c(""));
  fresh.refresh(d("10"));
  EXPECT_FALSE(fresh.difference().has_value());
}

TEST_F(CurrencyHeaderTest, ANewRxStartsWithTheFirstCurrencyByCodeNoCostsAndNoTotal) {
  frames.line = &rx_page;
  state.flags.ferx = true;
  // SetUp leaves valuta in record order, where USD would come first.
  ASSERT_TRUE(session.area("valuta")->set_order("valuta"));  // as the document window opens it
  rx.set_cost("txvam", d("100"));
  rx.set_stated_total(d("999.99"));
  // Starts from USD with a cost and a total, so that CHF and the zeros afterwards can only come
  // from LMCLEAR.
  ASSERT_TRUE(rx.choose(2));
  pgtrd.LMCLEAR();
  EXPECT_EQ(rx.currency(), "CHF");
  EXPECT_EQ(rx.rate(), d("5.1"));
  for (std::string_view cost : trans::kImportCosts) EXPECT_TRUE(rx.cost(cost).is_zero()) << cost;
  EXPECT_TRUE(rx.stated_total().number().is_zero());
  // LMCLEAR empties the buffers without going through the header, so the header reads the costs
  // again before its sum is checked.
  rx.costs_read();
  EXPECT_TRUE(rx.tchelt().is_zero());
}

TEST_F(CurrencyHeaderTest, EnteringTheListWithNoCurrencyTakesTheFirstRow) {
  fc_line("99.00");
  EXPECT_EQ(fc.shown_row(), std::nullopt);
  EXPECT_EQ(fc.tooltip(std::nullopt), "");
  // Entering the list with nothing chosen counts as choosing row 0, so the line is repriced too:
  // 99.00 / 5.1 = 19.41176 at 5 decimals.
  EXPECT_EQ(fc.entered(), std::optional<size_t>(0));
  EXPECT_EQ(fc.currency(), "CHF");
  EXPECT_EQ(fc.rate(), d("5.1"));
  EXPECT_EQ(line_pret(fc_page).number().to_string(), "19.41176");
}

TEST_F(CurrencyHeaderTest, TheBuffersSavedLandInTheirTables) {
  fc_line("99.00");
  ASSERT_TRUE(fc.choose(1));
  ASSERT_TRUE(fc.type_rate(d("4.9876")));
  fc.set_text("clivr", "FOB CONSTANTA");
  fc.set_text("cert", "EUR1-77");
  // Gathers page 3 while it is still active. The second GATH names only fisdrx, because page 5 has
  // its own fisdoc buffer without a currency, which would overwrite the EUR just stored.
  ASSERT_TRUE(pgtrd.GATH("fisdoc,fdfc"));
  frames.line = &rx_page;
  for (auto [column, value] :
       {std::pair{"txvam", "100"}, {"tsport", "50"}, {"txserv", "25"}, {"ovrin", "7.5"}})
    rx.set_cost(column, d(value));
  rx.set_stated_total(d("999.99"));
  ASSERT_TRUE(pgtrd.GATH("fisdrx"));
  EXPECT_EQ(session.area("fisdoc")->value("dvta")->text(), "EUR");
  EXPECT_EQ(session.area("fisdoc")->value("dcurs")->number(), d("4.9876"));
  // Character fields come back padded to their width, so only the typed length is compared: 13 of
  // 30 here, 7 of 15 for cert.
  EXPECT_EQ(session.area("fdfc")->value("clivr")->text().substr(0, 13), "FOB CONSTANTA");
  EXPECT_EQ(session.area("fdfc")->value("cert")->text().substr(0, 7), "EUR1-77");
  EXPECT_EQ(session.area("fisdrx")->value("ovrin")->number(), d("7.5"));
  EXPECT_EQ(session.area("fisdrx")->value("total")->number(), d("999.99"));
}

TEST_F(CurrencyHeaderTest, TheLookupsArePositionedOnTheTextInCapitals) {
  ASSERT_TRUE(session.create_table(file("clivr.dbf"), {{"clivr", 'C', 30, 0}}, "clivr"));
  for (const char* v : {"CIF", "EXW", "FOB"})
    ASSERT_TRUE(session.insert_into("clivr", {{"clivr", c(v)}}));
  ASSERT_TRUE(session.area("clivr")->index_on(tag("clivr", "clivr")));
  struct Case {
    const char* typed;
    // Small letters and a trailing blank still find their row; an empty or unknown text ends on
    // the first row, CIF.
    const char* row;
  } cases[] = {{"exw", "EXW"}, {"fob ", "FOB"}, {"", "CIF"}, {"ZZZ", "CIF"}};
  for (const Case& k : cases) {
    ASSERT_TRUE(trans::position_on_text(session, "clivr", k.typed));
    EXPECT_EQ(lib::trimmed(session.area("clivr")->value("clivr")->text()), k.row) << k.typed;
  }
  // No table is open under this alias, so the answer is false.
  EXPECT_FALSE(trans::position_on_text(session, "certx", "A"));
}

}  // namespace
}  // namespace flows
