/*
 * Checks setmemv and p2s against real tables in a temporary folder, with one article row and two
 * stock rows. The fixture places both tables on matching rows, and each test then sets the
 * document's kind and the line's `fst` to choose the path through setmemv. The prices are followed
 * from the loaded article through to the margin, and the error cases move the current rows away
 * from the match.
 */
#include "transactions/lines/article_line.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The group discounts of a test: group 2 has 5%.
class GroupFive : public DiscountRows {
 public:
  rt::Result<std::optional<rt::Decimal>> group_pred(const rt::Decimal& grup) override {
    if (grup == rt::Decimal(2)) return std::optional<rt::Decimal>(dec("5"));
    return std::optional<rt::Decimal>();
  }
  // No client rate is ever given, so the 5 expected in `redu` can only come from the article's
  // group.
  rt::Result<std::optional<rt::Decimal>> client_pred(const rt::Decimal&,
                                                     const rt::Decimal&) override {
    return std::optional<rt::Decimal>();
  }
};

// Article 10 has its storage place in `fmlp` (7) and its stock row another one in `lp` (3), so the
// place number found in the line tells which table it was read from.
class ArticleLineTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string folder = dir().string() + "/";
    test::make_tables(folder);
    test::open_tables(session, folder);
    using rt::Value;
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", Value::numeric(10)},
                                             {"dema", Value::character("SURUB")},
                                             {"unma", Value::character("BUC")},
                                             {"prva", Value::numeric(10)},
                                             {"tva", Value::numeric(19)},
                                             {"grup", Value::numeric(2)},
                                             {"fmlp", Value::numeric(7)}}));
    // The second row differs only in its article number, 20, which gives the tests a stock row
    // that doesn't belong to article 10.
    for (int artnr : {10, 20}) {
      ASSERT_TRUE(session.insert_into("stoc", {{"artnr", Value::numeric(artnr)},
                                               {"tl", Value::character("  ")},
                                               {"lp", Value::numeric(3)},
                                               {"prun", Value::numeric(8)},
                                               {"lot", Value::character("L1")},
                                               {"stoc", Value::numeric(5)}}));
    }
    // setmemv reads whatever rows are current, so both tables are put on article 10 here.
    ASSERT_TRUE(session.area("fmdc")->go(1));
    ASSERT_TRUE(session.area("stoc")->go(1));
    settings.discounts = &discounts;
    settings.client.tred = "N";
  }
  // setmemv decides what is incoming by State::flags and not by the document's kind, so setfex has
  // to run along with setting `fetr`.
  void kind(const char* fetr) {
    state.doc.fetr = fetr;
    state.setfex(fetr);
  }

  rt::Session session;
  State state;
  GroupFive discounts;
  ArticleLineSettings settings;
};

TEST_F(ArticleLineTest, TheChosenArticleAndItsStockRowFillTheLineAndItsPrices) {
  kind("va");
  state.line.fst = true;
  ASSERT_TRUE(setmemv(session, state, settings));
  const Line& l = state.line;
  EXPECT_EQ(l.artnr, rt::Decimal(10));
  EXPECT_EQ(lib::trimmed(l.dema), "SURUB");
  EXPECT_EQ(lib::trimmed(l.unma), "BUC");
  EXPECT_EQ(l.tva, rt::Decimal(19));
  EXPECT_EQ(l.redu, rt::Decimal(5));  // the group's discount
  EXPECT_EQ(l.lp, rt::Decimal(3));
  EXPECT_EQ(l.prun, rt::Decimal(8));
  EXPECT_EQ(lib::trimmed(l.lot), "L1");
  EXPECT_FALSE(state.tran_esimplu);  // the article has a sale price
  lib::ScriptedMessages messages;
  // The stored price 10 becomes `pftva`, and with 19% VAT 10 x 1.19 = 11.90.
  p2s(state.line, "setmemv", &messages);
  EXPECT_EQ(l.pftva, rt::Decimal(10));
  EXPECT_EQ(l.pctva.to_string(2), "11.90");
  // 100 x (10 x 0.95 - 8) / 8
  EXPECT_EQ(l.adaos.to_string(2), "18.75");
  // A price typed: the price with VAT and the margin follow it, the stored price is left.
  state.line.pftva = 12;
  // A host other than "setmemv" keeps the typed 12: 12 x 1.19 = 14.28, and the margin is 100 x (12
  // x 0.95 - 8) / 8 = 42.50.
  p2s(state.line, "pftva");
  EXPECT_EQ(l.pftva, rt::Decimal(12));
  EXPECT_EQ(l.pctva.to_string(2), "14.28");
  EXPECT_EQ(l.adaos.to_string(2), "42.50");
}

TEST_F(ArticleLineTest, ALineNotFromStockHasBlankStockValuesAndIncomingOnesTheArticlesPlace) {
  struct Case {
    const char* fetr;
    const char* tl;
    int lp;
  } cases[] = {
      {"re", "  ", 7},  // a receipt into the firm's own places: the article's place
      {"rer", "  ", 7}, {"ti", "  ", 7},
      {"re", "f ", 0},  // a dealer supplier's place type: no own place
      {"va", "  ", 0},  // a sale takes no place of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fetr) + "/" + c.tl);
    kind(c.fetr);
    // A new line clears what the previous case loaded. The place type is set after it because
    // setmemv reads it, and 9, 4 and "X" are leftovers that have to be replaced or blanked.
    state.line = Line{};
    state.line.tl = c.tl;
    state.line.lp = 9;
    state.line.prun = 4;
    state.line.lot = "X";
    ASSERT_TRUE(setmemv(session, state, settings));
    EXPECT_EQ(state.line.lp, rt::Decimal(c.lp));
    EXPECT_EQ(state.line.tl, c.tl);
    EXPECT_TRUE(state.line.prun.is_zero());
    EXPECT_EQ(state.line.lot, "");
    EXPECT_EQ(state.line.artnr, rt::Decimal(10));
  }
}

TEST_F(ArticleLineTest, AMissingRowIsAnErrorNamingItsTableAndLeavesTheLine) {
  kind("va");
  state.line.fst = true;
  state.line.dema = "INAINTE";
  // The article row is still article 10, so its number doesn't match the stock row's 20. By then
  // the name SURUB is already in setmemv's working copy, and INAINTE remaining in the line shows
  // that the copy was dropped.
  ASSERT_TRUE(session.area("stoc")->go(2));  // the stock row of another article
  auto st = setmemv(session, state, settings);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("stoc"), std::string::npos) << st.error().message;
  EXPECT_EQ(state.line.dema, "INAINTE");
  ASSERT_TRUE(session.area("fmdc")->go_bottom());
  ASSERT_TRUE(session.area("fmdc")->skip());  // past the last article
  // The stock row is still the wrong one, but the article row is checked first, so the error names
  // fmdc.
  st = setmemv(session, state, settings);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("fmdc"), std::string::npos) << st.error().message;
  EXPECT_EQ(state.line.dema, "INAINTE");
}

}  // namespace
}  // namespace trans
