/*
 * Checks the price rules first on bare lines, then against real tables in a temporary directory.
 * The margin tests compare exact decimals, including rounding at the half and the way from margin
 * to price and back. The discount and article tests use fixtures that create tables and rows anew
 * for each test, while scripted messages supply the user's answers and record what was said.
 * Several tests run many cases on one fixture, so they reset whatever an earlier case may have
 * changed.
 */
#include "transactions/lines/prices.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

// Dereferences the parse result unchecked, so it is meant for valid literals in the tests. Parsing
// text keeps values such as 10.00005 exact, which a double would not.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Whether the last status-line message begins with `text` (a wait for a key adds its prompt).
bool last_said(const lib::ScriptedMessages& m, std::string_view text) {
  // Looks at the newest message alone, so an earlier refusal followed by another message does not
  // count; with no message at all the answer is false.
  const auto said = m.texts("ww");
  return !said.empty() && said.back().starts_with(text);
}

TEST(PricesTest, TheMarginIsOnCostAfterTheLineDiscount) {
  struct Case {
    const char* pftva;
    const char* redu;
    const char* prun;
    const char* adaos;
  } cases[] = {
      {"12.5", "0", "10", "25"},         // on cost, not on price (that would be 20)
      {"12.5", "20", "10", "0"},         // the discount comes off the price first
      {"8", "0", "10", "-20"},           // a sale below cost
      {"10", "0", "0", "0"},             // no cost: no margin
      {"1", "0", "3", "-66.67"},         // rounded half away from zero
      {"10.00005", "0", "3", "233.34"},  // 233.335 -> 233.34
  };
  // The last row is (10.00005 - 3) x 100 / 3 = 233.335, a true half at the third decimal, so it
  // fails if halves are rounded down or to even.
  for (const auto& c : cases) {
    EXPECT_EQ(adaos(dec(c.pftva), dec(c.redu), dec(c.prun)), dec(c.adaos))
        << c.pftva << " " << c.redu << " " << c.prun;
  }
}

TEST(PricesTest, ThePriceFromAMarginGivesThatMarginBack) {
  struct Case {
    const char* prun;
    const char* adaos;
    const char* redu;
    const char* tva;
    const char* tl;
    const char* pftva;
    const char* pctva;
  } cases[] = {
      {"10", "25", "0", "19", "  ", "12.5", "14.875"},
      {"10", "25", "20", "19", "  ", "15.625", "18.5938"},  // 18.59375 half away from zero
      {"10", "25", "0", "19", "fc", "12.5", "12.975"},      // VAT on the margin only
      {"3", "33.33", "0", "9", "  ", "3.9999", "4.3599"},
  };
  // In the last row 3 x 1.3333 = 3.9999, with VAT 4.359891, kept as 4.3599; the margin back is
  // 0.9999 / 3 = 33.33%. For "fc" the VAT falls on 2.5 of the 12.5: 12.5 + 0.475 = 12.975.
  for (const auto& c : cases) {
    Line l;
    l.prun = dec(c.prun);
    l.adaos = dec(c.adaos);
    l.redu = dec(c.redu);
    l.tva = dec(c.tva);
    l.tl = c.tl;
    ASSERT_TRUE(adaosv(l));
    EXPECT_EQ(l.pftva, dec(c.pftva)) << c.prun << " " << c.adaos << " " << c.redu;
    EXPECT_EQ(l.pctva, dec(c.pctva)) << c.prun << " " << c.adaos << " " << c.tl;
    EXPECT_EQ(adaos(l.pftva, l.redu, l.prun), dec(c.adaos)) << "round trip " << c.adaos;
  }
}

TEST(PricesTest, AFullDiscountGivesNoPriceForAMargin) {
  Line l;
  l.prun = 10;
  l.adaos = 25;
  l.redu = 100;
  // A price unlike anything the formula could give from the other fields, so that a write before
  // the refusal would be noticed.
  l.pftva = 7;
  EXPECT_FALSE(adaosv(l));
  EXPECT_EQ(l.pftva, rt::Decimal(7));
}

TEST(PricesTest, TheManagementPriceMarginIsOverTheEntryPrice) {
  Line l;
  l.prun = dec("15");
  l.prin = dec("12");
  l.tva = 19;
  radaos(l);
  EXPECT_EQ(l.adaos, dec("25"));
  EXPECT_EQ(l.pftva, dec("15"));
  EXPECT_EQ(l.pctva, dec("17.85"));
  // The first call left a margin of 25, so finding 0 afterwards proves that the margin is written
  // even without an entry price, not just skipped.
  l.prin = 0;
  radaos(l);
  EXPECT_EQ(l.adaos, rt::Decimal(0));
}

// Gives the discount lookup one row in each table: group 3 with 7.5% in grdic, and client 44 with
// group 3 at 12.5% in pred. The different percentages show which table an answer came from.
class DiscountTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    const sql::Profile p = test::local_profile();
    const rt::Status made = sql::create_local_table(session, sql::test::table("grdic"), p,
                                                    sql::test::macros_for(p), dir().string());
    ASSERT_TRUE(made) << made.error().message;
    rt::UseOptions o;
    o.alias = "grdic";
    o.in = 0;
    ASSERT_TRUE(session.use(test::table_path(dir().string(), "grdic"), o));
    ASSERT_TRUE(session.insert_into(
        "grdic", {{"cod", rt::Value::numeric(3)}, {"pred", rt::Value::numeric(dec("7.5"))}}));
    auto w = session.create_table((dir() / "pred.dbf").string(),
                                  {{"codi", 'N', 5, 0}, {"grup", 'N', 3, 0}, {"pred", 'N', 5, 1}},
                                  "pred");
    ASSERT_TRUE(w) << w.error().message;
    rt::cdx::TagSpec cg;
    // The lookup builds its key as text, so this expression must give the same widths: 5 for the
    // client, then 3 for the group. With other widths the seek would miss, and a miss reads as a
    // discount of 0.
    cg.expression = "STR(codi,5)+STR(grup,3)";
    cg.tag = "cg";
    ASSERT_TRUE((*w)->index_on(cg));
    ASSERT_TRUE(session.insert_into("pred", {{"codi", rt::Value::numeric(44)},
                                             {"grup", rt::Value::numeric(3)},
                                             {"pred", rt::Value::numeric(dec("12.5"))}}));
  }
  rt::Session session;
};

TEST_F(DiscountTest, TheLineDiscountFollowsTheClientsDiscountType) {
  LocalDiscountRows rows(session);
  struct Case {
    const char* tred;
    int ccod;
    int grup;
    bool dsc_i;
    const char* want;
  } cases[] = {
      {"", 44, 3, false, "0"},     {"N", 44, 3, false, "7.5"}, {"N", 44, 9, false, "0"},
      {"S", 44, 3, false, "12.5"}, {"S", 45, 3, false, "0"},   {"S", 44, 9, false, "0"},
      {"S", 44, 3, true, "14.5"},  {"", 44, 3, true, "2"},     {"n", 44, 3, false, "7.5"},
  };
  // The document's discount is 2 in each case but counts only with `dsc_i`: type S gives 12.5 + 2
  // = 14.5, and a blank type gives 2. Client 45 and group 9 have no row, which must come out as 0
  // and not as an error.
  for (const auto& c : cases) {
    DiscountContext ctx{c.tred, c.ccod, 2, c.dsc_i};
    auto p = pred(rows, ctx, c.grup);
    ASSERT_TRUE(p) << p.error().message;
    EXPECT_EQ(*p, dec(c.want)) << c.tred << " " << c.ccod << " " << c.grup << " " << c.dsc_i;
  }
}

TEST(PrvcheckTest, AMarginBelowTheGroupMinimumNeedsTheOperationPassword) {
  struct Case {
    bool prvfix;
    bool rad_rad;
    const char* gpret;
    const char* adaos;
    bool granted;
    bool asked;
    bool ok;
  } cases[] = {
      {false, true, "0", "9.99", false, true, false},  // below ada_grup 10, refused
      {false, true, "0", "9.99", true, true, true},    // granted
      {false, true, "0", "10", false, false, true},    // at the minimum
      {false, true, "1", "12", false, true, false},    // group 1 reads ada_gr1 15
      {false, true, "", "12", false, false, true},     // blank group is group 0
      {true, true, "0", "1", false, false, true},      // fixed prices: no check
      {false, false, "0", "1", false, false, true},    // no minimum margins
  };
  // The minimums are 10 for group 0 and 15 for the others, so a margin of 12 passes with a blank
  // group and is stopped with group 1. Messages and the list of questions are new for each row, so
  // nothing carries over.
  for (const auto& c : cases) {
    lib::ScriptedMessages m;
    Line l;
    l.adaos = dec(c.adaos);
    MarginCheck mc{c.prvfix, c.rad_rad, 10, 15, c.gpret};
    std::vector<std::string> asked;
    auto pw = [&](std::string_view op, std::string_view m1, std::string_view m2) {
      asked.push_back(std::string(op) + "|" + std::string(m1) + "|" + std::string(m2));
      return c.granted;
    };
    EXPECT_EQ(prvcheck(l, mc, pw, m), c.ok) << c.adaos << " " << c.gpret;
    if (c.asked) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], "TRPB1V/1|Adaos prea mic|" + l.adaos.to_string(2));
    } else {
      EXPECT_TRUE(asked.empty()) << c.adaos;
    }
    // The refusal must be said exactly when the line is turned down; a granted password or a
    // skipped check leaves no such message.
    EXPECT_EQ(last_said(m, kAdaosPreaMicRefuz), !c.ok) << c.adaos;
  }
}

// Two articles cover both sides of the currency rule: 10 has no currency on its prices, while 11
// has its `prva` in EUR. The receipt's price of 24.5 differs from the stored 20 and 30, so a write
// to either column can be seen.
class ActfmaTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::make_tables(dir().string());
    test::open_tables(session, dir().string());
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(10)},
                                             {"prva", rt::Value::numeric(20)},
                                             {"prv1", rt::Value::numeric(30)},
                                             {"pcua", rt::Value::numeric(8)}}));
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(11)},
                                             {"prva", rt::Value::numeric(20)},
                                             {"vvta", rt::Value::character("EUR")}}));
    state.doc.fetr = "re";
    state.line.fetr = "re";
    state.line.artnr = 10;
    state.line.pftva = dec("24.5");
  }
  // Searches the rows by article number, so the result does not depend on the record `actfma`
  // ended on. A missing article is recorded as a failure, and the 0 returned lets the test go on.
  rt::Decimal article(int artnr, const char* field) {
    for (auto& r : test::rows(session, "fmdc")) {
      if (r["artnr"].number() == rt::Decimal(artnr)) return r[field].number();
    }
    ADD_FAILURE() << "no article " << artnr;
    return 0;
  }
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
};

TEST_F(ActfmaTest, AReceiptWritesItsSalePriceIntoTheArticleByPriceGroup) {
  struct Case {
    const char* kind;
    const char* pvar;
    bool prvre;
    const char* gpret;
    int artnr;
    const char* prva;
    const char* prv1;
  } cases[] = {
      {"re", "ia", true, "0", 10, "24.5", "30"}, {"rp", "ib", true, "1", 10, "20", "24.5"},
      {"re", "ia", true, "2", 10, "20", "30"},   // another price group: untouched
      {"re", "ia", false, "0", 10, "20", "30"},  // receipts keep sale prices
      {"re", "a", true, "0", 10, "20", "30"},    // not a variant beginning with "i"
      {"va", "ia", true, "0", 10, "20", "30"},   // not a receipt
      {"re", "ia", true, "0", 11, "20", "0"},    // a price in currency stays
  };
  for (const auto& c : cases) {
    // Earlier cases write to the same rows, so both articles go back to 20 and 30 first; the scope
    // covers the whole table, not one record.
    rt::Scope all;
    all.kind = rt::Scope::Kind::All;
    ASSERT_TRUE(session.area("fmdc")->replace(
        {{"prva", rt::Value::numeric(20)}, {"prv1", rt::Value::numeric(30)}}, all));
    ASSERT_TRUE(session.area("fmdc")->flush());
    state.line.fetr = c.kind;
    state.line.artnr = c.artnr;
    state.doc.gpret = c.gpret;
    ArticlePriceSettings s;
    s.pvar = c.pvar;
    s.prvre = c.prvre;
    auto r = actfma(session, messages, state, s);
    ASSERT_TRUE(r) << r.error().message;
    // True is also the answer where nothing was to be written, so the prices below are what tell
    // the cases apart.
    EXPECT_TRUE(*r);
    EXPECT_EQ(article(c.artnr, "prva"), dec(c.prva)) << c.kind << " " << c.pvar << " " << c.gpret;
    if (c.artnr == 10) {
      EXPECT_EQ(article(c.artnr, "prv1"), dec(c.prv1)) << c.gpret;
    }
  }
}

// The steps build on each other, each starting from the price the last one left: 20 is kept after
// "Nu", then becomes 18, 25 and 5. The count of questions stays at 2 over the last two steps,
// which shows that neither the raise nor the silent lowering asked.
TEST_F(ActfmaTest, ALoweringIsAskedWhenTheFirmSaysSo) {
  ArticlePriceSettings s;
  s.pvar = "ia";
  s.prvre = true;
  s.ask_lowering = true;
  state.line.pftva = dec("18");
  messages.answer(1);  // "Nu"
  auto r = actfma(session, messages, state, s);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(article(10, "prva"), rt::Decimal(20));
  ASSERT_EQ(messages.texts("nuda").size(), 1u);
  EXPECT_EQ(messages.texts("nuda")[0], "Se micsoreaza pretul de vanzare 20 => 18 confirmati?");
  EXPECT_TRUE(last_said(messages, kPretNemodificat));

  messages.answer(2);  // "Da"
  r = actfma(session, messages, state, s);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(article(10, "prva"), rt::Decimal(18));

  state.line.pftva = dec("25");  // a raise is not asked
  r = actfma(session, messages, state, s);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(messages.texts("nuda").size(), 2u);
  EXPECT_EQ(article(10, "prva"), rt::Decimal(25));

  s.ask_lowering = false;  // lowered silently
  state.line.pftva = dec("5");
  r = actfma(session, messages, state, s);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(messages.texts("nuda").size(), 2u);
  EXPECT_EQ(article(10, "prva"), rt::Decimal(5));
}

// `prvre` is left off and the line's price is 24.5, yet the article gets 8 x 125 / 100 = 10: this
// variant reads the purchase price and ignores the receipt's. Going down from 20 asks nothing, as
// `ask_lowering` is off.
TEST_F(ActfmaTest, VariantIWithPurchasePricesTakesTheGroupMargin) {
  ArticlePriceSettings s;
  s.pvar = "i";
  s.pv_pi = true;
  s.group_margin = 25;
  auto r = actfma(session, messages, state, s);
  ASSERT_TRUE(r && *r);
  EXPECT_EQ(article(10, "prva"), rt::Decimal(10));  // 8 + 25%
}

TEST_F(ActfmaTest, AnArticleMissingFromTheNomenclatureIsSaid) {
  ArticlePriceSettings s;
  s.pvar = "ia";
  s.prvre = true;
  state.line.artnr = 99;
  auto r = actfma(session, messages, state, s);
  // A missing article is not an error: the call succeeds and the value inside is false.
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
  EXPECT_TRUE(last_said(messages, "Nu s-a actualizat nomenclatorul, cod 99 nedefinit!"));
}

TEST(PtstocvTest, AnOrderForStockBlanksTheClientAndClearingReadsItBack) {
  Document d;
  d.ccod = 44;
  d.dest = 44;
  d.bene = "CLIENT SRL";
  d.td = "c ";
  int reread = 0;
  auto back = [&](Document& doc) {
    ++reread;
    doc.ccod = 44;
    doc.bene = "CLIENT SRL";
  };
  // Ticking must not call `back`, hence the count of 0; clearing calls it once. The name is there
  // afterwards because the fields are blanked before the callback runs; in the other order it
  // would be lost.
  ptstocv(d, true, back);
  EXPECT_EQ(d.td, "s ");
  EXPECT_EQ(d.ccod, rt::Decimal(0));
  EXPECT_EQ(d.dest, rt::Decimal(0));
  EXPECT_EQ(d.bene, "PENTRU STOC");
  EXPECT_EQ(reread, 0);
  ptstocv(d, false, back);
  EXPECT_EQ(d.td, "  ");
  EXPECT_EQ(d.bene, "CLIENT SRL");
  EXPECT_EQ(reread, 1);
}

}  // namespace
}  // namespace trans
