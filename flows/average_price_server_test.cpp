/*
 * Checks ServerAveragePrice on a MariaDB test server. The tests put rows into the stoc table
 * through the fixture's stock helper and then ask for an article's average. The last test hands
 * the same object to PGTRD and follows the average through margin and rate to the line's prices.
 */
#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "flows/average_price.h"
#include "flows/pgtrd.h"
#include "flows/test_pages.h"

namespace flows {
namespace {

rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }

class MariaDbAveragePrice : public ::testing::Test {
 protected:
  // The arguments are pasted unquoted into the statement, so prun and stoc have to be numeric
  // literals; tl and lot stay blank.
  void stock(int artnr, int lp, const char* prun, const char* stoc) {
    firm_.exec("insert into stoc (artnr, lp, tl, lot, prun, stoc) values (" +
               std::to_string(artnr) + ", " + std::to_string(lp) + ", '', '', " + prun + ", " +
               stoc + ")");
  }
  // Declared before average_, which takes this firm's connection when it is constructed.
  sql::test::ServerFirm firm_;
  ServerAveragePrice average_{firm_.connection()};
};

TEST_F(MariaDbAveragePrice, TheAverageIsWeightedByStockOrPlainWhenTheStockSumsToZero) {
  stock(100, 1, "5", "10");
  stock(100, 2, "7", "30");
  stock(200, 3, "5", "0");
  stock(200, 4, "7", "0");
  stock(300, 5, "2", "3");
  stock(300, 6, "4", "-3");
  stock(400, 7, "1", "1");
  stock(400, 8, "2", "2");
  stock(400, 9, "2", "0");
  stock(500, 10, "0", "5");
  stock(600, 11, "-2", "1");
  struct Case {
    int artnr;
    std::optional<const char*> want;
  } cases[] = {
      {100, "6.5"},     // (5 x 10 + 7 x 30) / 40
      {200, "6"},       // no stock: (5 + 7) / 2
      {300, "3"},       // stock 3 and -3 sums to 0: the plain average
      {400, "1.6667"},  // (1 + 4) / 3, rounded to 4 decimals
      {500, {}},        // an average of 0 is not found
      {600, {}},        // nor one below 0
      {700, {}},        // nor an article without stock rows
  };
  for (const Case& c : cases) {
    const auto got = average_.average(c.artnr);
    if (c.want) {
      ASSERT_TRUE(got.has_value()) << c.artnr;
      EXPECT_EQ(*got, d(*c.want)) << c.artnr;
      // Decimal equality ignores the scale (6.5 equals 6.5000), so the rounding to 4 decimals
      // needs its own check.
      EXPECT_EQ(got->scale(), 4) << c.artnr;
    } else {
      EXPECT_FALSE(got.has_value()) << c.artnr;
    }
  }
}

TEST_F(MariaDbAveragePrice, AFailedStatementFindsNothing) {
  stock(100, 1, "5", "10");
  // The article has stock at a price of 5, so the empty answer can only come from the failed
  // statement and not from missing rows.
  firm_.exec("drop table stoc");
  EXPECT_FALSE(average_.average(100).has_value());
}

TEST_F(MariaDbAveragePrice, AnFcArticleChosenOnTheServerIsPricedAtItsAverage) {
  stock(100, 1, "5", "10");
  stock(100, 2, "7", "30");
  rt::Session session;
  trans::State state;
  PgtrdSettings settings;
  settings.average = &average_;
  PGTRD pgtrd(session, state, std::move(settings));
  test::FakeLinePage page("fc");
  test::FakeFrames frames;
  frames.line = &page;
  pgtrd.set_frames(&frames);
  pgtrd.Pg3Init(page);
  // With rate 5 and margin 20 the average 6.5 gives 6.5 x 1.20 = 7.80 lei, and 7.80 / 5 = 1.56 in
  // the currency.
  page.object("fisdoc").set("dcurs", rt::Value::numeric(d("5")));
  page.margin = d("20");
  ASSERT_TRUE(session.create_cursor("fmdc", "artnr N(8,0), dema C(50), stoc N(11,3)"));
  ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(100)}}));
  ASSERT_TRUE(pgtrd.SETMEMV("fc", "fmdc"));
  EXPECT_EQ(state.line.prun.to_string(), "6.5000");
  EXPECT_EQ(pgtrd.extra().pretl.to_string(), "7.8000");
  EXPECT_EQ(page.object("tran").get("pret").number().to_string(), "1.56000");
  EXPECT_EQ(page.focused.back(), PageField::Quantity);
}

}  // namespace
}  // namespace flows
