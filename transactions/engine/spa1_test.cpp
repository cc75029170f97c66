/*
 * Runs Spa1 against real tables in a temporary folder and compares stock, lines and headers before
 * and after. The fixture fills the stock table with one article at two places and several prices.
 * The tests then cover a transfer with its reversal, a refusal halfway through, and a call that
 * finds nothing to move. Stock is compared by place and price, so a row's position in the table
 * does not matter to the checks.
 */
#include "transactions/engine/spa1.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

sql::Profile ia_profile() {
  sql::Profile p = test::local_profile("ia");
  p.datacreat = true;
  return p;
}

// SetUp creates the tables before opening them in the session, then adds the article, the ts/bt
// kind and the stock. Settings are completed last, and each test builds its own Spa1 from them.
class Spa1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    dpath = dir.path().string() + "/";
    session.settings().lock_retry_ms = 100;
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath, ia_profile()));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    test::add_article(session, 10);
    test::kind_row(session, "ts", "bt");
    ASSERT_TRUE(status.ini(dpath));
    // Article 10 at place 1 at the sale prices 5, 6 and 8 (the receipt's), and at place 2.
    struct Row {
      int lp;
      const char* prvp;
      const char* stoc;
    } rows[] = {{1, "5", "4"}, {1, "6", "2.5"}, {1, "7", "0"}, {1, "8", "3"}, {2, "5", "1"}};
    // The order of insertion matters: the row at price 6 becomes record 2, which the refusal test
    // locks by number.
    for (const auto& r : rows) {
      ASSERT_TRUE(
          session.insert_into("stoc", {{"artnr", rt::Value::numeric(10)},
                                       {"tl", rt::Value::character("  ")},
                                       {"lp", rt::Value::numeric(r.lp)},
                                       {"prun", rt::Value::numeric(2)},
                                       {"prvp", rt::Value::numeric(*rt::Decimal::parse(r.prvp))},
                                       {"stoc", rt::Value::numeric(*rt::Decimal::parse(r.stoc))}}));
    }
    settings.stock.layout = test::lot_layout(ia_profile());
    settings.stock.pvar = "ia";
    settings.writer.dpath = dpath;
    settings.writer.lock_wait = std::chrono::milliseconds(100);
  }
  // Stock per (place, sale price).
  std::map<std::string, rt::Decimal> stock() {
    // Sums the live rows under keys such as "1@5" for place 1 at price 5. Rows that differ in
    // other fields but share place and price are added together.
    std::map<std::string, rt::Decimal> out;
    for (auto& r : test::rows(session, "stoc")) {
      if (r["*deleted"].logical()) continue;
      out[r["lp"].number().to_string() + "@" + r["prvp"].number().to_string(0)] +=
          r["stoc"].number();
    }
    return out;
  }
  // Rows marked deleted stay in the table, so they have to be filtered out before counting.
  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  Spa1Settings settings;
};

// Two rows qualify, 4 at price 5 and 2.5 at price 6. With the 3 already at price 8, the target
// ends at 4 + 2.5 + 3 = 9.5.
TEST_F(Spa1Test, StockAtOtherPricesMovesToTheReceiptsPriceAndTheReversalBringsItBack) {
  const auto before = stock();
  Spa1 spa1(session, messages, &status, settings);
  auto n = spa1.do_(77, 1, 10, "  ", 1, 8, *rt::Date::from_dtos("20270104"));
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 2);
  auto after = stock();
  EXPECT_EQ(after["1@5"], rt::Decimal(0));
  EXPECT_EQ(after["1@6"], rt::Decimal(0));
  EXPECT_EQ(after["1@7"], rt::Decimal(0));
  EXPECT_EQ(after["1@8"], *rt::Decimal::parse("9.5"));
  EXPECT_EQ(after["2@5"], rt::Decimal(1));  // another place is not revalued
  auto headers = live("fisdoc");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["fetr"].text(), "ts");
  EXPECT_EQ(headers[0]["fldo"].text(), "bt");
  EXPECT_EQ(headers[0]["nrdo"].number(), rt::Decimal(77));
  EXPECT_TRUE(headers[0]["nota"].text().starts_with("sch.pret.aut-NIR77"));
  std::vector<std::string> kinds;
  for (auto& l : live("tran")) kinds.push_back(l["fetr"].text().substr(0, 3));
  // Each issuing half is followed directly by its receiving half, and the pairs are not grouped by
  // kind.
  EXPECT_EQ(kinds, (std::vector<std::string>{"tsk", "tsb", "tsk", "tsb"}));

  auto back = spa1.del(77, 10, 8);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(*back, 2);
  after = stock();
  // A key missing from after would read as 0 here, so a lost row with stock still fails the
  // comparison.
  for (const auto& [k, q] : before) EXPECT_EQ(after[k], q) << k;
  EXPECT_TRUE(live("tran").empty());
}

TEST_F(Spa1Test, ALaterPairRefusedTakesBackTheEarlierPairsAndTheHeaderItMade) {
  // Another station holds the second row to revalue: its pair is refused after the first
  // pair was written.
  rt::Session other;
  // Shared mode below lets both sessions have the stock table open, so the clash comes from the
  // record lock and not from opening the file.
  other.settings().lock_retry_ms = 50;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto w = other.use(test::table_path(dpath, "stoc"), o);
  ASSERT_TRUE(w);
  // Record 2 is the stock at price 6. The pair for record 1, at price 5, is therefore written
  // before the refusal, and the rollback has something to undo.
  ASSERT_TRUE(*(*w)->rlock(2));
  const auto before = stock();
  Spa1 spa1(session, messages, &status, settings);
  auto n = spa1.do_(79, 1, 10, "  ", 1, 8, *rt::Date::from_dtos("20270104"));
  (*w)->unlock();
  EXPECT_FALSE(n);
  // Read after the lock is released. Finding the old quantities along with no live lines or header
  // shows that the rollback was complete.
  const auto after = stock();
  for (const auto& [k, q] : before) EXPECT_EQ(after.at(k), q) << k;
  EXPECT_TRUE(live("tran").empty());
  EXPECT_TRUE(live("fisdoc").empty());
}

// Place 2 holds stock at price 5 alone, which is the price asked for, so the call succeeds with 0
// pairs.
TEST_F(Spa1Test, NothingAtAnotherPriceWritesNoDocument) {
  Spa1 spa1(session, messages, &status, settings);
  auto n = spa1.do_(78, 1, 10, "  ", 2, 5, *rt::Date::from_dtos("20270104"));
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 0);
  EXPECT_TRUE(live("fisdoc").empty());
  EXPECT_TRUE(live("tran").empty());
}

}  // namespace
}  // namespace trans
