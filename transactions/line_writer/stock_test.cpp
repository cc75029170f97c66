/*
 * Runs Stock on tables made in a temporary directory and compares the stock rows and messages
 * afterwards. A test calls open() to make the tables and the Stock, then line() to fill the shared
 * state, changes single fields and runs actstoc(), or calls in() and out() with a key of its own.
 * The tests with a case table give each case its own place, so that it starts from a key without a
 * row. stock_rows() also checks on every read that no key has two rows.
 */
#include "transactions/line_writer/stock.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// `stock` is empty until open() has run. It refers to the session, messages and state declared
// here, so they stand before it and are destroyed after it.
class StockTest : public tst::TempDirTest {
 protected:
  void open(const sql::Profile& profile = test::local_profile()) {
    profile_ = profile;
    test::make_tables(dir().string(), profile);
    test::open_tables(session, dir().string());
    // Only articles 10 and 20 are added, and the settings below keep the default negative-stock
    // level 1, which allows every issue.
    for (int a : {10, 20}) test::add_article(session, a);
    StockSettings st;
    st.layout = test::lot_layout(profile);
    stock.emplace(session, messages, state, st);
  }
  // A line of kind `ft` (document kind doc_ft) for article 10 at place 1.
  void line(const char* doc_ft, const char* ft, const char* cant, int lp = 1) {
    state.doc.fetr = doc_ft;
    state.setfex(doc_ft);
    // Date and supplier are set anew on each call, so a test that wants others writes them after
    // line().
    state.doc.data = *rt::Date::from_dtos("20260315");
    state.doc.surs = 44;
    state.line = Line{};
    state.line.fetr = ft;
    state.line.artnr = 10;
    state.line.lp = lp;
    state.line.prun = dec("2.5");
    state.line.cant = dec(cant);
  }
  // The key has to match the line field by field: the defaults fit the prun 2.5 of line(), with
  // sale price 0 and no lot.
  std::string key(int artnr, const char* tl, int lp, const char* prun = "2.5",
                  const char* prvp = "0") {
    data::StockKeyParts p{artnr, tl, lp, dec(prun), dec(prvp), ""};
    return *data::stock_key(test::lot_layout(profile_), p);
  }
  std::map<std::string, rt::Decimal> stock_rows() {
    auto v = test::stock_of(session, "stoc", test::lot_layout(profile_));
    for (const auto& [k, n] : v.count) EXPECT_EQ(n, 1) << "two rows of one key: " << k;
    return v.qty;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  sql::Profile profile_;
  std::optional<Stock> stock;
};

TEST_F(StockTest, EachKindMovesTheLinesKeyByTheMovementTable) {
  open();
  struct Case {
    const char* doc_ft;
    const char* ft;
    const char* want;  // stock of the line's key afterwards; "-" no row
  };
  // "-" and "0.000" differ: vr makes a row that holds 0, while rp, cc and rer make none.
  const Case cases[] = {
      {"re", "re", "3.000"},  {"ti", "ti", "3.000"},  {"va", "va", "-3.000"},
      {"co", "co", "-3.000"}, {"to", "to", "-3.000"}, {"rp", "rp", "-"},
      {"cc", "cc", "-"},      {"vr", "vr", "0.000"},  {"rer", "rer", "-"},
  };
  int lp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ft);
    line(c.doc_ft, c.ft, "3", ++lp);
    const size_t before = stock_rows().size();
    auto moved = stock->actstoc();
    ASSERT_TRUE(moved) << moved.error().message;
    EXPECT_TRUE(*moved);
    auto rows = stock_rows();
    if (std::string(c.want) == "-") {
      EXPECT_EQ(rows.size(), before);
      EXPECT_EQ(rows.count(key(10, "  ", lp)), 0u);
    } else {
      // The size is compared before rows[...] is used, since that would add a missing key to the
      // map.
      EXPECT_EQ(rows.size(), before + 1);
      EXPECT_EQ(rows[key(10, "  ", lp)], dec(c.want));
    }
  }
}

TEST_F(StockTest, AReceiptStampsItsRowAndAVariantSKeepsTheLastSupplier) {
  open();
  line("re", "re", "4");
  ASSERT_TRUE(*stock->actstoc());
  // Same key as the first receipt, so 4 + 1 lands in one row, which takes the second receipt's
  // date and supplier.
  line("re", "re", "1");
  state.doc.data = *rt::Date::from_dtos("20260401");
  state.doc.surs = 55;
  ASSERT_TRUE(*stock->actstoc());
  auto rows = test::rows(session, "stoc");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["stoc"].number(), dec("5"));
  EXPECT_EQ(rows[0]["dtre"].date(), *rt::Date::from_dtos("20260401"));
  EXPECT_EQ(rows[0]["ultf"].number(), rt::Decimal(55));

  // The second letter is now s: supplier 66 is not written, and 55 from the receipt before stays.
  stock->settings().pvar = "as";
  line("re", "re", "1");
  state.doc.data = *rt::Date::from_dtos("20260401");
  state.doc.surs = 66;
  ASSERT_TRUE(*stock->actstoc());
  EXPECT_EQ(test::rows(session, "stoc")[0]["ultf"].number(), rt::Decimal(55));
  // An issue stamps nothing.
  line("va", "va", "1");
  state.doc.data = *rt::Date::from_dtos("20260501");
  ASSERT_TRUE(*stock->actstoc());
  EXPECT_EQ(test::rows(session, "stoc")[0]["dtre"].date(), *rt::Date::from_dtos("20260401"));
}

TEST_F(StockTest, AnIssueBeyondStockFollowsTheFirmsLevel) {
  open();
  struct Case {
    int stnegw;
    const char* exc;  // the exception condition, "" none
    bool kor;
    bool written;
    bool warned;
  };
  // Each case receives 2 and issues 7, so a written issue leaves -5 and a refused one leaves the
  // 2. The condition with cant > 5 holds for 7 and lets level 3 pass without a warning.
  const Case cases[] = {
      {1, "", false, true, false},
      {2, "", false, true, true},
      {3, "", false, false, true},
      {3, ".F.", false, false, true},
      {3, "artnr = 10 and cant > 5", false, true, false},
      {3, "artnr = 11", false, false, true},
      {3, "", true, true, false},  // a correction neither warns nor refuses
      {2, "", true, true, false},
  };
  int lp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stnegw << " " << c.exc << " " << c.kor);
    stock->settings().stnegw = 1;
    line("re", "re", "2", ++lp);
    ASSERT_TRUE(*stock->actstoc());
    messages.clear();
    stock->settings().stnegw = c.stnegw;
    stock->settings().stnegexc.reset();
    if (*c.exc) stock->settings().stnegexc = *data::Condition::parse(c.exc);
    line("va", "va", "7", lp);
    state.doc.kor = c.kor;
    auto moved = stock->actstoc();
    ASSERT_TRUE(moved) << moved.error().message;
    EXPECT_EQ(*moved, c.written);
    EXPECT_EQ(stock_rows()[key(10, "  ", lp)], c.written ? dec("-5") : dec("2"));
    const auto shown = messages.texts("ww");
    EXPECT_EQ(!shown.empty() && shown.back().starts_with("Stocul va fi negativ"), c.warned);
  }
  // Within stock nothing is said at level 3.
  line("re", "re", "2", ++lp);
  ASSERT_TRUE(*stock->actstoc());
  messages.clear();
  stock->settings().stnegw = 3;
  stock->settings().stnegexc.reset();
  line("va", "va", "2", lp);
  ASSERT_TRUE(*stock->actstoc());
  EXPECT_TRUE(messages.texts("ww").empty());
}

TEST_F(StockTest, AnIssueOfANewKeyBeyondStockIsRefusedAtLevelThreeAndMakesNoRow) {
  open();
  stock->settings().stnegw = 3;
  line("va", "va", "1");
  // The level is checked before the append, so the refusal leaves no row behind, not even one at
  // 0.
  EXPECT_FALSE(*stock->actstoc());
  EXPECT_TRUE(stock_rows().empty());
}

TEST_F(StockTest, AnUnknownArticleIsRefusedAndMovesNothing) {
  open();
  line("re", "re", "1");
  state.line.artnr = 77;
  EXPECT_FALSE(*stock->actstoc());
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_EQ(messages.texts("ww").back().substr(0, 15), "Cod 77 nedefini");
  EXPECT_TRUE(stock_rows().empty());
  // in() and out() look up the article of the key they are given, 77 here as well.
  EXPECT_FALSE(*stock->in(key(77, "  ", 1), 1));
  EXPECT_FALSE(*stock->out(key(77, "  ", 1), 1));
  EXPECT_TRUE(stock_rows().empty());
}

TEST_F(StockTest, InAndOutMakeAMissingRowUnlessAReversalAsksForIt) {
  open();
  // No line() is needed: article and place come from the key. 0 - 2 gives -2, then +5 gives 3, and
  // the issue given back gives 4.
  ASSERT_TRUE(*stock->out(key(10, "  ", 3), 2));
  EXPECT_EQ(stock_rows()[key(10, "  ", 3)], dec("-2"));
  ASSERT_TRUE(*stock->in(key(10, "  ", 3), 5));
  EXPECT_EQ(stock_rows()[key(10, "  ", 3)], dec("3"));
  ASSERT_TRUE(*stock->out(key(10, "  ", 3), 1, -1));  // an issue given back
  EXPECT_EQ(stock_rows()[key(10, "  ", 3)], dec("4"));
  messages.clear();
  // With a = -1 a missing row is refused in both directions, and none is made.
  EXPECT_FALSE(*stock->out(key(10, "  ", 4), 1, -1));
  EXPECT_FALSE(*stock->in(key(10, "  ", 4), 1, -1));
  EXPECT_EQ(messages.texts("ww").back().substr(0, 27), "Articol inexistent in stoc.");
  EXPECT_EQ(stock_rows().count(key(10, "  ", 4)), 0u);
}

TEST_F(StockTest, ATransferTakesAtTheSourceAndAddsAtTheDestination) {
  open();
  struct Case {
    const char* doc_ft;
    const char* td;
    const char* dest_tl;
    bool from_source;
  };
  const Case cases[] = {
      {"ts", "  ", "  ", true},
      {"ts", "c ", "c ", true},   // a dealer's place
      {"tr", "  ", "  ", false},  // a recipe transfer adds at the destination only
  };
  int lp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc_ft + std::string("/") + c.td);
    line(c.doc_ft, c.doc_ft[1] == 's' ? "tso" : "tro", "3", ++lp);
    state.doc.td = c.td;
    // Destinations 11, 12 and 13 stay clear of the source places 1, 2 and 3.
    state.doc.dest = 10 + lp;
    StockJournal journal;
    ASSERT_TRUE(*stock->actstoc(&journal));
    auto rows = stock_rows();
    EXPECT_EQ(rows[key(10, c.dest_tl, 10 + lp)], dec("3"));
    if (c.from_source) {
      EXPECT_EQ(rows[key(10, "  ", lp)], dec("-3"));
      EXPECT_EQ(journal.size(), 2u);
    } else {
      EXPECT_EQ(rows.count(key(10, "  ", lp)), 0u);
    }
    // Taken back, both keys are where they were.
    ASSERT_TRUE(*stock->actstoc(nullptr, -1));
    // The rows remain with 0 in them; the loop also goes over those of the earlier cases.
    for (const auto& [k, q] : stock_rows()) EXPECT_EQ(q, rt::Decimal(0)) << k;
  }
}

TEST_F(StockTest, ATransferWithANewSalePriceAddsAtThatPrice) {
  // The test needs a layout with the sale price in the key: the two rows differ by place and by
  // price, 10 at the source and 12.5 at the destination.
  open(test::local_profile("ia"));
  line("ts", "tsk", "2");
  state.doc.tspret = true;
  state.doc.dest = 4;
  state.line.prvp = dec("10");
  state.line.tsp = dec("12.5");
  ASSERT_TRUE(*stock->actstoc());
  auto rows = stock_rows();
  EXPECT_EQ(rows[key(10, "  ", 1, "2.5", "10")], dec("-2"));
  EXPECT_EQ(rows[key(10, "  ", 4, "2.5", "12.5")], dec("2"));
  EXPECT_EQ(rows.size(), 2u);
}

TEST_F(StockTest, ATransferWhoseSecondStepFailsTakesTheFirstBack) {
  session.settings().lock_retry_ms = 50;
  open();
  // These two receipts make records 1 and 2 in this order; the lock taken below is on record 2,
  // the destination.
  ASSERT_TRUE(*stock->in(key(10, "  ", 1), 1));
  ASSERT_TRUE(*stock->in(key(10, "  ", 9), 1));
  // Another station holds the destination row.
  rt::Session other;
  other.settings().lock_retry_ms = 50;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto w = other.use(test::table_path(dir().string(), "stoc"), o);
  ASSERT_TRUE(w);
  ASSERT_TRUE(*(*w)->rlock(2));
  line("ts", "tso", "3");
  state.doc.dest = 9;
  StockJournal journal;
  // The source step goes through first, 1 - 3 = -2, then the held lock stops the destination step
  // and undo() adds the 3 back.
  auto moved = stock->actstoc(&journal);
  // An error, not a refusal: the result itself is false, so there is no bool to read in it.
  EXPECT_FALSE(moved);
  EXPECT_TRUE(journal.empty());
  (*w)->unlock();
  auto rows = stock_rows();
  EXPECT_EQ(rows[key(10, "  ", 9)], dec("1"));
  EXPECT_EQ(rows[key(10, "  ", 1)], dec("1"));
}

}  // namespace
}  // namespace trans
