/*
 * Drives PGTRD and its RX part through fake pages, frames and an in-memory session, and checks the
 * prices, margins, focus and header values that result. The fixture opens a lookup row, a stock
 * row and a group row for article 1001; a test then makes page 3 or page 5 active with a rate and
 * calls the handlers as the windows would. Results are read back from the page's objects, the
 * engine's line and the extra line variables. Many tests chain several steps, so later
 * expectations depend on the values left by earlier ones.
 */
#include "flows/pgtrd.h"

#include <gtest/gtest.h>

#include "flows/pgtrd_prices.h"
#include "flows/test_pages.h"

namespace flows {
namespace {

using test::FakeFrames;
using test::FakeHeaderPage;
using test::FakeLinePage;

rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }
rt::Value n(const char* t) { return rt::Value::numeric(d(t)); }
// Turns a null into the word "null", so a missing value shows up as a readable mismatch. It suits
// numeric columns; character columns are compared through their own text().
std::string text(const rt::Value& v) { return v.is_null() ? "null" : v.number().to_string(); }

// Stands in for the server's average price. It records the article numbers asked for, and leaving
// price empty plays the case where no price is found.
class FixedAverage : public AveragePrice {
 public:
  std::optional<rt::Decimal> average(const rt::Decimal& artnr) override {
    asked.push_back(artnr);
    return price;
  }
  std::optional<rt::Decimal> price;
  std::vector<rt::Decimal> asked;
};

// Holds one PGTRD with both line pages attached but no page active: frames.line stays unset until
// fc_at or rx_at is called, which the test of SCATT without a page relies on.
class PgtrdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pgtrd.set_frames(&frames);
    pgtrd.Pg3Init(page3);
    pgtrd.Pg5Init(page5);
    frames.header = &header;
    ASSERT_TRUE(session.create_cursor(
        "fmdc",
        "artnr N(8,0), dema C(50), cath C(50), stoc N(11,3), cutie N(8,2), grup N(3,0), "
        "dema1 C(83), prva N(15,4)"));
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", n("1001")},
                                             {"dema", rt::Value::character("SURUB")},
                                             {"cath", rt::Value::character("M8")},
                                             {"stoc", n("40")},
                                             {"cutie", n("12")},
                                             {"grup", n("7")},
                                             {"dema1", rt::Value::character("BOLT")},
                                             {"prva", n("9.5")}}));
    // The stock row holds 3 pieces at a price of 8, while the lookup row holds 40 pieces, so a
    // test can tell which of the two sources a shown stock came from.
    ASSERT_TRUE(session.create_cursor("stoc", "artnr N(8,0), prun N(15,4), stoc N(11,3)"));
    ASSERT_TRUE(
        session.insert_into("stoc", {{"artnr", n("1001")}, {"prun", n("8")}, {"stoc", n("3")}}));
    ASSERT_TRUE(session.create_cursor(
        "grdic", "cod N(3,0), den C(35), pred N(5,1), ada_grup N(7,2), ada_gr1 N(7,2)"));
    ASSERT_TRUE(session.insert_into("grdic", {{"cod", n("7")},
                                              {"den", rt::Value::character("FERONERIE")},
                                              {"ada_grup", n("30")},
                                              {"ada_gr1", n("20")}}));
    // SETMEMV reads the lookup's current row, so the cursor has to stand on a record. Leaving fmdc
    // selected also gives the alias checks a known work area.
    ASSERT_TRUE(session.select("fmdc"));
    ASSERT_TRUE(session.area("fmdc")->go_top());
    ASSERT_TRUE(session.area("stoc")->go_top());
  }
  // The fc page active, at that rate.
  void fc_at(const char* rate) {
    frames.line = &page3;
    page3.object("fisdoc").set("dcurs", n(rate));
  }
  void rx_at(const char* rate) {
    frames.line = &page5;
    page5.object("fisdoc").set("dcurs", n(rate));
  }
  rt::Decimal pret(FakeLinePage& p) { return p.object("tran").get("pret").number(); }

  rt::Session session;
  trans::State state;
  FixedAverage average;
  // Declared after session, state and average because its initialiser uses them, and members are
  // constructed in declaration order.
  PGTRD pgtrd{session, state, [this] {
                PgtrdSettings s;
                s.average = &average;
                return s;
              }()};
  FakeLinePage page3{"fc"}, page5{"rx"};
  FakeHeaderPage header;
  FakeFrames frames;
};

// The fake page records each object as name/kind in the order it was added. Three objects per page
// are expected, with the third differing: fdfc on page 3, fisdrx on page 5.
TEST_F(PgtrdTest, EachPageGetsItsThreeExtraFieldObjects) {
  EXPECT_EQ(page3.added, (std::vector<std::string>{"tran/fc", "fisdoc/fc", "fdfc/fc"}));
  EXPECT_EQ(page5.added, (std::vector<std::string>{"tran/rx", "fisdoc/rx", "fisdrx/rx"}));
}

TEST_F(PgtrdTest, AnFcArticleAtAnAveragePriceTakesTheMarginBoxAndTheRate) {
  fc_at("4.9");
  average.price = d("10");
  // The margin box shows 25 while the line still holds 3. The expected 12.5000 is 10 raised by
  // 25%, so the box wins and its value is then stored in the line.
  page3.margin = d("25");
  state.line.adaos = d("3");
  ASSERT_TRUE(pgtrd.SETMEMV("fc", "fmdc"));
  EXPECT_EQ(average.asked, std::vector<rt::Decimal>{d("1001")});
  EXPECT_EQ(state.line.prun, d("10"));
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "12.5000");
  // 12.5 lei divided by the rate 4.9 is 2.551020..., kept at five decimals.
  EXPECT_EQ(pret(page3).to_string(), "2.55102");
  EXPECT_EQ(state.line.adaos, d("25"));
  ASSERT_FALSE(page3.focused.empty());
  // With a price found there is nothing left to type in the price box, so the cursor goes straight
  // to the quantity.
  EXPECT_EQ(page3.focused.back(), PageField::Quantity);
  // The article's columns and its group.
  EXPECT_EQ(state.line.dema.substr(0, 5), "SURUB");
  EXPECT_EQ(pgtrd.extra().cath.substr(0, 2), "M8");
  EXPECT_EQ(pgtrd.extra().stoc, d("40")) << "the server path shows the lookup's stock";
  EXPECT_EQ(pgtrd.extra().cutie, d("12"));
  EXPECT_EQ(pgtrd.extra().den.substr(0, 9), "FERONERIE");
  EXPECT_EQ(pgtrd.extra().ada_grup, d("30"));
  EXPECT_EQ(pgtrd.extra().ada_gr1, d("20"));
  EXPECT_EQ(session.alias(), "FMDC") << "the selected work area is kept";

  // The rate moved to 5.0 on header page 8: the lei price stays, the currency price follows.
  pgtrd.rate_changed("fc", d("5.0"));
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "12.5000");
  // 12.5 / 5.0 = 2.50000: on this page the lei price is the fixed side when the rate moves, the
  // reverse of page 5, where the unit price is kept.
  EXPECT_EQ(pret(page3).to_string(), "2.50000");
  EXPECT_EQ(text(page3.object("fisdoc").get("dcurs")), "5.0");
}

TEST_F(PgtrdTest, AnArticleOfAGroupNotInTheGroupsGetsBlankGroupValues) {
  fc_at("4.9");
  // Old group values are planted first, so the blanks expected below prove that they were
  // overwritten and did not just start out empty.
  pgtrd.extra().den = "OLD";
  pgtrd.extra().ada_grup = d("5");
  // The groups cursor has a single row, code 7, so a lookup of group 8 finds nothing. SETMEMV must
  // still succeed.
  ASSERT_TRUE(session.area("fmdc")->replace({{"grup", n("8")}}));
  ASSERT_TRUE(pgtrd.SETMEMV("fc", "fmdc"));
  EXPECT_EQ(pgtrd.extra().den, "");
  EXPECT_EQ(pgtrd.extra().ada_grup, rt::Decimal());
}

TEST_F(PgtrdTest, WithoutAnAverageTheFcPriceIsClearedAndTheMarginIsMinus100) {
  fc_at("4.9");
  page3.object("tran").set("pret", n("3.00000"));
  // A margin of 25 in the box has no effect in this test, because no price counts as found and the
  // lei price is cleared.
  page3.margin = d("25");
  // Local tables: the stock row's price, never counted as found.
  PGTRD local{session, state};
  // This second PGTRD is built without settings and so has no average price source. It shares the
  // session, state and frames with the fixture's one but keeps its own extra line values.
  local.set_frames(&frames);
  ASSERT_TRUE(local.SETMEMV("fc", "fmdc"));
  EXPECT_EQ(state.line.prun, d("8"));
  EXPECT_EQ(local.extra().stoc, d("3")) << "the stock row's stock, locally";
  EXPECT_EQ(pret(page3).to_string(), "0.00000");
  EXPECT_EQ(local.extra().pretl.to_string(), "0.0000");
  // FCADAOS of a lei price of 0 over prun 8: (0 - 8) * 100 / 8 = -100.000.
  EXPECT_EQ(state.line.adaos.to_string(), "-100.000");
  // The cursor goes to the currency price, since the user now has to enter it.
  EXPECT_EQ(page3.focused.back(), PageField::CurrencyPrice);

  // Server without a price found: prun 0, so the margin is 0 and the price cleared.
  page3.object("tran").set("pret", n("3.00000"));
  average.price.reset();
  ASSERT_TRUE(pgtrd.SETMEMV("fc", "fmdc"));
  EXPECT_EQ(state.line.prun, rt::Decimal());
  EXPECT_EQ(pret(page3).to_string(), "0.00000");
  EXPECT_EQ(state.line.adaos, rt::Decimal());
  EXPECT_EQ(page3.focused.back(), PageField::CurrencyPrice);
}

TEST_F(PgtrdTest, ALookupWithoutACurrentRowIsAnErrorAndTheLineStays) {
  fc_at("4.9");
  // A recognisable article number that must survive both failures: a lookup standing past its last
  // row, and an alias that is not open.
  state.line.artnr = 77;
  ASSERT_TRUE(session.area("fmdc")->go_eof());
  EXPECT_FALSE(pgtrd.SETMEMV("fc", "fmdc"));
  EXPECT_FALSE(pgtrd.SETMEMV("fc", "nosuch"));
  EXPECT_EQ(state.line.artnr, 77);
}

TEST_F(PgtrdTest, PageThreesFieldsMoveEachOther) {
  fc_at("4.9");
  state.line.prun = d("10");
  // "PretVt:" typed.
  page3.object("tran").set("pret", n("2.55102"));
  pgtrd.PRETVTV(page3);
  // 2.55102 * 4.9 = 12.499998, which rounds to 12.5000 at four decimals, so the currency price
  // computed elsewhere from 12.5 leads back to the same lei price.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "12.5000");
  EXPECT_EQ(state.line.adaos.to_string(), "25.000");
  // "PretLei:" typed.
  pgtrd.PRETLV(page3, d("14.7"));
  // 14.7 / 4.9 = 3.00000, and the margin over prun 10 is (14.7 - 10) * 100 / 10 = 47.000.
  EXPECT_EQ(pret(page3).to_string(), "3.00000");
  EXPECT_EQ(state.line.adaos.to_string(), "47.000");
  // A lei price of 0 changes nothing.
  pgtrd.PRETLV(page3, d("0"));
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "14.7000");
  EXPECT_EQ(pret(page3).to_string(), "3.00000");
  // The margin typed.
  pgtrd.ADAOSV(page3, d("50"));
  // 10 raised by 50% is 15.0000, and 15 / 4.9 = 3.061224... is kept as 3.06122.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "15.0000");
  EXPECT_EQ(pret(page3).to_string(), "3.06122");
  // With prun 0 the margin does nothing.
  state.line.prun = {};
  pgtrd.ADAOSV(page3, d("10"));
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "15.0000");
  // The typed 10 is not stored either: the line keeps the margin of 50 from the step before.
  EXPECT_EQ(state.line.adaos, d("50"));
  // Rate 0: the currency price becomes 0.
  pgtrd.rate_changed("fc", d("0"));
  // PRETVT returns 0 at five decimals for an empty rate instead of dividing by it.
  EXPECT_EQ(pret(page3).to_string(), "0.00000");
}

TEST_F(PgtrdTest, RxP1000GivesTheUnitAndLeiPricesAndBack) {
  rx_at("4.97");
  state.line.prun = d("5");
  pgtrd.rx.prva = d("9.20325");
  pgtrd.rx.PGXRDWH(page5);
  pgtrd.rx.P1000V(page5, d("1234.5"));
  EXPECT_EQ(pret(page5).to_string(), "1.2345000");
  // 1.2345 * 4.97 = 6.135465, kept as 6.1355. The margins use this rounded price: (6.1355 - 5) *
  // 100 / 5 = 22.710, and (9.20325 - 6.1355) * 100 / 6.1355 = 50.000.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "6.1355");
  EXPECT_EQ(pgtrd.rx.adaos.to_string(), "22.710");
  EXPECT_EQ(pgtrd.rx.adaov.to_string(), "50.000");
  EXPECT_EQ(pgtrd.rx.pmode, 1000);
  // "PretVlt:" 1.2345 gives back 1234.5 and makes the unit price the typed one.
  pgtrd.rx.p1000 = {};
  // p1000 was emptied just before, so the 1234.5000 expected next must have been computed from the
  // unit price on the page.
  pgtrd.rx.PRETVTV(page5, true);
  EXPECT_EQ(pgtrd.rx.p1000.to_string(), "1234.5000");
  EXPECT_EQ(pgtrd.rx.pmode, 1);
  // A new rate keeps the unit price; the lei price and both margins follow.
  pgtrd.rate_changed("rx", d("5.2"));
  EXPECT_EQ(pret(page5).to_string(), "1.2345000");
  // 1.2345 * 5.2 = 6.4194 exactly, so the margin over prun rises to 28.388 while the sale margin
  // falls to 43.366.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "6.4194");
  EXPECT_EQ(pgtrd.rx.adaos.to_string(), "28.388");
  EXPECT_EQ(pgtrd.rx.adaov.to_string(), "43.366");
  EXPECT_EQ(pgtrd.rx.pmode, 1) << "a rate change is not a typed price";
  // Another currency chosen on header page 11.
  pgtrd.currency_chosen("rx", "USD", d("4.5"));
  EXPECT_EQ(page5.object("fisdoc").get("dvta").text(), "USD");
  EXPECT_EQ(pret(page5).to_string(), "1.2345000");
  // 1.2345 * 4.5 = 5.55525, an exact half at the fifth decimal, which goes up to 5.5553.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "5.5553");
  EXPECT_FALSE(page3.object("fisdoc").get("dvta").is_text()) << "page 3 is not touched";
}

TEST_F(PgtrdTest, AnRxArticleKeepsTheTypedUnitPriceAndTakesItsSalePrice) {
  rx_at("5");
  average.price = d("4");
  page5.object("tran").set("pret", n("1.0000000"));
  pgtrd.rx.PGXRDWH(page5);
  ASSERT_TRUE(pgtrd.SETMEMV("rx", "fmdc"));
  EXPECT_EQ(pgtrd.rx.prva, d("9.5"));
  EXPECT_EQ(pret(page5).to_string(), "1.0000000");
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "5.0000");
  EXPECT_EQ(pgtrd.rx.adaos.to_string(), "25.000");
  EXPECT_EQ(pgtrd.rx.adaov.to_string(), "90.000");
  // The cursor goes to whichever price field pmode names as typed: first the price of 1000 units,
  // then, once the unit box is ticked, the unit price.
  EXPECT_EQ(page5.focused.back(), PageField::P1000);
  pgtrd.rx.unit_box(true);
  ASSERT_TRUE(pgtrd.SETMEMV("rx", "fmdc"));
  EXPECT_EQ(page5.focused.back(), PageField::CurrencyPrice);
}

// The cases run in order on one RX and are not independent. The first must stay first, because
// PGXRDWH enables the check boxes, and the two "left unchanged" cases expect the pmode set by the
// case before them.
TEST_F(PgtrdTest, PmodeDecidesBoxesTabOrderAndTheGreyLabel) {
  struct Case {
    const char* what;
    std::function<void(RX&, FakeLinePage&)> act;
    int pmode;
    bool p1000_tab, unit_tab;
    uint32_t p1000_color, unit_color;
  };
  const std::vector<Case> cases = {
      {"page shown", [](RX& r, FakeLinePage& p) { r.PGXRDWH(p); }, 1000, true, false, kBlack,
       kGrey},
      {"PretVlt box ticked", [](RX& r, FakeLinePage&) { r.unit_box(true); }, 1, false, true, kGrey,
       kBlack},
      {"PretVlt box cleared", [](RX& r, FakeLinePage&) { r.unit_box(false); }, 1000, true, false,
       kBlack, kGrey},
      {"P1000 box cleared", [](RX& r, FakeLinePage&) { r.p1000_box(false); }, 1, false, true, kGrey,
       kBlack},
      {"P1000 box ticked", [](RX& r, FakeLinePage&) { r.p1000_box(true); }, 1000, true, false,
       kBlack, kGrey},
      {"PretVlt changed", [](RX& r, FakeLinePage& p) { r.PRETVTV(p, true); }, 1, false, true, kGrey,
       kBlack},
      {"PretVlt left unchanged", [](RX& r, FakeLinePage& p) { r.PRETVTV(p, false); }, 1, false,
       true, kGrey, kBlack},
      {"P1000 changed", [](RX& r, FakeLinePage& p) { r.P1000V(p, d("10"), true); }, 1000, true,
       false, kBlack, kGrey},
      {"P1000 left unchanged", [](RX& r, FakeLinePage& p) { r.P1000V(p, d("10"), false); }, 1000,
       true, false, kBlack, kGrey},
      {"page shown again after PretVlt",
       [](RX& r, FakeLinePage& p) {
         r.unit_box(true);
         r.PGXRDWH(p);
       },
       1000, true, false, kBlack, kGrey},
  };
  rx_at("5");
  for (const Case& c : cases) {
    c.act(pgtrd.rx, page5);
    // The last view sent to the page. A price left unchanged sends none, so for those cases this
    // is still the view of the preceding case.
    const PmodeView v = page5.pmode_shown.back();
    EXPECT_EQ(pgtrd.rx.pmode, c.pmode) << c.what;
    EXPECT_EQ(pgtrd.rx.p1, c.pmode == 1000) << c.what;
    EXPECT_EQ(pgtrd.rx.p2, c.pmode != 1000) << c.what;
    EXPECT_EQ(v.p1000_tabstop, c.p1000_tab) << c.what;
    EXPECT_EQ(v.unit_tabstop, c.unit_tab) << c.what;
    EXPECT_EQ(v.p1000_color, c.p1000_color) << c.what;
    EXPECT_EQ(v.unit_color, c.unit_color) << c.what;
    EXPECT_TRUE(v.boxes_enabled) << c.what;
  }
  pgtrd.rx.enter(page5);
  EXPECT_EQ(page5.focused.back(), PageField::Quantity);
}

TEST_F(PgtrdTest, TheImportCostsSumIntoTotalCheltuieli) {
  auto& costs = page5.object("fisdrx");
  costs.set("txvam", n("10.25"));
  costs.set("tsport", n("5"));
  costs.set("txserv", rt::Value::null(rt::Type::Numeric));
  costs.set("ovrin", n("1.5"));
  // A further column of the same object, large enough to show if it were added: the expected sum
  // is 10.25 + 5 + 0 + 1.5 = 16.75, with the null counted as 0.
  costs.set("total", n("1000"));
  // No page is passed, so TCH falls back to px. This test never calls PGXRDWH, so px has to be set
  // already by the fixture's page setup.
  pgtrd.rx.TCH(&header);
  EXPECT_EQ(pgtrd.rx.tchelt.to_string(), "16.75");
  EXPECT_EQ(header.refreshed, 1);
}

TEST_F(PgtrdTest, ADocumentStartsAndEndsWithTheFirstCurrency) {
  ASSERT_TRUE(session.create_cursor("valuta", "curs N(10,4), roun N(6,4), vta C(3)"));
  ASSERT_TRUE(
      session.insert_into("valuta", {{"curs", n("4.9750")}, {"vta", rt::Value::character("EUR")}}));
  ASSERT_TRUE(
      session.insert_into("valuta", {{"curs", n("4.5")}, {"vta", rt::Value::character("USD")}}));
  // Selects fmdc again after the currency cursor was filled, so that the alias check further down
  // shows the calls leave the user's work area selected.
  ASSERT_TRUE(session.select("fmdc"));
  rx_at("1");
  // The flag marks the document as an external receipt. MEMVINI1 and LMCLEAR act on page 5 while
  // it is set, and the last block clears it to show that the rate then stays at 5.
  state.flags.ferx = true;
  pgtrd.MEMVINI1();
  // The first row of valuta supplies both currency and rate; the USD row is there to show that the
  // order of the rows decides.
  EXPECT_EQ(page5.object("fisdoc").get("dvta").text(), "EUR");
  EXPECT_EQ(text(page5.object("fisdoc").get("dcurs")), "4.9750");
  EXPECT_EQ(header.refreshed, 1);

  // A line saved: prices cleared, the sale price box keeps the article's.
  state.line.prun = d("4");
  state.line.prva = d("9");
  pgtrd.rx.prva = d("9");
  page5.object("tran").set("pret", n("2"));
  pgtrd.rx.p1000 = d("2000");
  pgtrd.RESMAFTU();
  // Cleared at seven decimals, the scale of the unit price on page 5; page 3 clears the same
  // column at five.
  EXPECT_EQ(pret(page5).to_string(), "0.0000000");
  EXPECT_EQ(pgtrd.rx.p1000, rt::Decimal());
  EXPECT_EQ(pgtrd.extra().pretl, rt::Decimal());
  EXPECT_EQ(pgtrd.rx.adaos, rt::Decimal());
  EXPECT_EQ(pgtrd.rx.adaov, rt::Decimal());
  EXPECT_EQ(state.line.prva, rt::Decimal());
  EXPECT_EQ(pgtrd.rx.prva, d("9"));

  // The document ends: the costs and the total are blanked.
  page5.object("fisdoc").set("dcurs", n("5"));
  page5.object("fisdrx").set("txvam", n("3"));
  // A null header is allowed: the total is computed and no header page is refreshed. The total
  // becomes 3.00 here, so the 0 expected after LMCLEAR proves a reset.
  pgtrd.rx.TCH(nullptr);
  state.doc.vtfac = d("100");
  pgtrd.LMCLEAR();
  EXPECT_EQ(text(page5.object("fisdoc").get("dcurs")), "4.9750");
  EXPECT_EQ(state.doc.vtfac, rt::Decimal());
  EXPECT_EQ(text(page5.object("fisdrx").get("txvam")), "0");
  EXPECT_EQ(pgtrd.rx.tchelt, rt::Decimal());
  EXPECT_EQ(session.alias(), "FMDC");

  // Other kinds are left alone.
  state.flags.ferx = false;
  page5.object("fisdoc").set("dcurs", n("5"));
  pgtrd.MEMVINI1();
  pgtrd.LMCLEAR();
  EXPECT_EQ(text(page5.object("fisdoc").get("dcurs")), "5");
}

TEST_F(PgtrdTest, TheHeaderTakesTheCurrencyAndRateOfTheHeaderPage) {
  ASSERT_TRUE(session.create_cursor("valuta", "curs N(10,4), roun N(6,4), vta C(3)"));
  ASSERT_TRUE(
      session.insert_into("valuta", {{"curs", n("4.9750")}, {"vta", rt::Value::character("EUR")}}));
  fc_at("1");
  state.flags.fefc = true;
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* dvta;
    const char* dcurs;
  };
  // Each step starts from the state left by the one before: the typed rate 4.35 keeps the USD
  // chosen earlier, and the end of the document returns to the first currency row.
  const Step steps[] = {
      {"a new document", [&] { pgtrd.MEMVINI1(); }, "EUR", "4.9750"},
      {"another currency chosen", [&] { pgtrd.currency_chosen("fc", "USD", d("4.3")); }, "USD",
       "4.3"},
      {"a rate typed", [&] { pgtrd.rate_changed("fc", d("4.35")); }, "USD", "4.35"},
      {"the document ends", [&] { pgtrd.LMCLEAR(); }, "EUR", "4.9750"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    // The document state and the page's fisdoc object each hold the currency, so both are checked
    // after each step to catch one being updated without the other.
    EXPECT_EQ(state.doc.dvta, s.dvta);
    EXPECT_EQ(state.doc.dcurs.to_string(), s.dcurs);
    EXPECT_EQ(page3.object("fisdoc").get("dvta").text(), s.dvta);
  }
}

TEST_F(PgtrdTest, AnFcLineSavedClearsThePricesAndTheMargin) {
  fc_at("4.9");
  state.flags.fefc = true;
  state.line.prun = d("10");
  page3.object("tran").set("pret", n("2.55102"));
  // Fills the lei price with 12.5000 and the margin with 25.000 first; without this the zeros
  // expected after RESMAFTU would prove nothing.
  pgtrd.PRETVTV(page3);
  pgtrd.RESMAFTU();
  EXPECT_EQ(state.line.prun, rt::Decimal());
  EXPECT_EQ(pret(page3).to_string(), "0.00000");
  EXPECT_EQ(pgtrd.extra().pretl, rt::Decimal());
  EXPECT_EQ(state.line.adaos, rt::Decimal());
}

TEST_F(PgtrdTest, ScattAndGathWorkOnTheListedObjectsOfTheActivePage) {
  EXPECT_FALSE(pgtrd.SCATT(true)) << "no active page";
  EXPECT_FALSE(pgtrd.GATH());
  rx_at("5");
  auto& tran = page5.object("tran");
  auto& fisdoc = page5.object("fisdoc");
  auto& fisdrx = page5.object("fisdrx");
  tran.table = {{"pret", n("2.0000000")}};
  fisdoc.table = {{"dvta", rt::Value::character("EUR")}, {"dcurs", n("5")}};
  fisdrx.table = {{"txvam", n("1")}, {"tsport", n("2")}, {"txserv", n("3")}, {"ovrin", n("4")}};
  // The second argument lists the objects to read, and the spaces and capitals in it must not
  // matter. The third argument, used next, lists the objects to leave out.
  EXPECT_TRUE(pgtrd.SCATT(true, "fisdoc, FISDRX"));
  EXPECT_EQ(tran.reads, 0);
  EXPECT_EQ(fisdoc.reads, 1);
  EXPECT_EQ(pgtrd.rx.tchelt.to_string(), "10.00") << "reading the costs totals them";
  EXPECT_TRUE(pgtrd.SCATT(true, "", "fisdoc,fisdrx"));
  EXPECT_EQ(tran.reads, 1);
  // 2.0000000 from tran times the rate 5 from fisdoc. fisdoc is excluded from this read, so the
  // rate is the one already on the page.
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "10.0000") << "reading the line gives its lei price";
  fisdrx.reachable = false;
  EXPECT_FALSE(pgtrd.SCATT(true)) << "one object fails";
  EXPECT_EQ(tran.reads, 2) << "the others are still read";
  EXPECT_FALSE(pgtrd.GATH());
  EXPECT_EQ(tran.writes, 1);
  // Succeeds although fisdrx is still unreachable, because the list limits the write to tran.
  EXPECT_TRUE(pgtrd.GATH("tran"));
  // A page without extra fields is active: nothing to do, done.
  frames.line = nullptr;
  // The frame now reports an active page that is neither page 3 nor 5. SCATT counts that as
  // success, whereas no active page at all gave false above.
  frames.any_page = true;
  EXPECT_TRUE(pgtrd.SCATT(false));
}

// Activation runs whenever the page is shown again, so blanking a second time would wipe what the
// user has typed. The second 3 must therefore survive.
TEST_F(PgtrdTest, TheFirstActivationBlanksThePageObjectsOnce) {
  auto& tran = page3.object("tran");
  tran.values = {{"pret", n("3")}, {"descr", rt::Value::character("x")}};
  pgtrd.Pg3Activate(page3);
  EXPECT_EQ(text(tran.get("pret")), "0");
  EXPECT_EQ(tran.get("descr").text(), "");
  tran.set("pret", n("3"));
  pgtrd.Pg3Activate(page3);
  EXPECT_EQ(text(tran.get("pret")), "3");
}

// Adds nothing to the base class, since the test compares pointers and counts constructions.
class Generator : public DocumentGenerator {};

// The counter goes up inside the factories, so it shows when an object is really built. The
// pointer comparison then shows that a repeated assignment hands back the same object.
TEST(PgtrdGenerators, EachGeneratorIsMadeOnceAndLivesWithThePgtrd) {
  rt::Session session;
  trans::State state;
  int made = 0;
  PgtrdSettings settings;
  settings.generators.add("fc2rx_", [&] {
    ++made;
    return std::make_unique<Generator>();
  });
  settings.generators.add("rx2re_", [&] {
    ++made;
    return std::make_unique<Generator>();
  });
  PGTRD pgtrd(session, state, std::move(settings));
  FakeFrames frames;
  pgtrd.set_frames(&frames);
  // No factory is registered under this name: the frame property still takes the text, and no
  // generator is made.
  pgtrd.FETRQRY_ASSIGN("of2f_");
  EXPECT_EQ(frames.fetrqry, "of2f_");
  EXPECT_EQ(pgtrd.fc2rx(), nullptr);
  pgtrd.FETRQRY_ASSIGN("fc2rx_");
  DocumentGenerator* first = pgtrd.fc2rx();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(frames.fetrqry, "fc2rx_");
  pgtrd.FETRQRY_ASSIGN("rx2re_");
  pgtrd.FETRQRY_ASSIGN("fc2rx_");
  EXPECT_EQ(pgtrd.fc2rx(), first) << "the second assignment reuses the object";
  EXPECT_NE(pgtrd.rx2re(), nullptr);
  pgtrd.FETRQRY_ASSIGN("rx2re_");
  // Four assignments named a registered generator, two for each name, and two objects were built.
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace flows

namespace flows {
namespace {

// Calls the engine's own LMCLEAR and RESMAFTU on the state, not those of PGTRD, to check that the
// registered page hooks carry them on to the currency pages.
TEST_F(PgtrdTest, TheEnginesDocumentClearEndsWithTheCurrencyPagesClear) {
  ASSERT_TRUE(session.create_cursor("valuta", "curs N(10,4), roun N(6,4), vta C(3)"));
  ASSERT_TRUE(
      session.insert_into("valuta", {{"curs", n("4.9")}, {"vta", rt::Value::character("EUR")}}));
  fc_at("5");
  state.flags.fefc = true;
  state.set_page_hooks(&pgtrd);
  // Going through the base class reference checks that MEMVINI1 is reached by virtual dispatch,
  // the way a caller that knows just the interface would call it.
  trans::FlowFrames& frames_hooks = pgtrd;
  frames_hooks.MEMVINI1();
  EXPECT_EQ(text(page3.object("fisdoc").get("dcurs")), "4.9000");
  // Moves the rate away from the first currency's 4.9000, so its return after the clear is
  // visible.
  page3.object("fisdoc").set("dcurs", n("5"));
  state.LMCLEAR();
  EXPECT_EQ(text(page3.object("fisdoc").get("dcurs")), "4.9000");
  state.line.prun = d("3");
  page3.object("tran").set("pret", n("1"));
  state.RESMAFTU();
  EXPECT_EQ(pret(page3).to_string(), "0.00000");
  EXPECT_EQ(pgtrd.extra().pretl, rt::Decimal());
}

}  // namespace
}  // namespace flows
