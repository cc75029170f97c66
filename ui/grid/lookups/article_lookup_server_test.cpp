// The article lookup's grouped query on the test server, where the local article alias
// `fmdc` reads the article table `fismat`.
#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "testing/mariadb.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/query/grid_query.h"

namespace grid {
namespace {

// Fills a scratch database with the three joined tables, then opens the connection the query runs
// on. The connection is declared after db_, so it is destroyed before the database it points to.
class MariaDbArticleLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec("CREATE TABLE fismat (artnr CHAR(6), dema VARCHAR(20), cath VARCHAR(10))");
    // Article A1 has stocks 2, 3 and 5 at prices 10, 20 and 30; A2 has only zero stocks, at prices
    // 4 and 8, which brings in the plain average.
    link.exec(
        "CREATE TABLE stoc (artnr CHAR(6), tl CHAR(2), lp INT, lot CHAR(5), "
        "stoc DECIMAL(10,2), prun DECIMAL(10,2))");
    link.exec("CREATE TABLE lpk (tl CHAR(2), lp INT, lopa CHAR(5))");
    link.exec("INSERT INTO fismat VALUES ('A1','bere',''), ('A2','apa','')");
    link.exec(
        "INSERT INTO stoc VALUES ('A1','G1',1,'',2,10), ('A1','G1',2,'',3,20), "
        "('A1','G1',3,'',5,30), ('A2','G1',1,'',0,4), ('A2','G1',2,'',0,8)");
    // Each tl and lp pair occurs once, so a stock row meets one place and the join does not
    // multiply the summed stock.
    link.exec("INSERT INTO lpk VALUES ('G1',1,'P1'), ('G1',2,'P2'), ('G1',3,'P3')");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    // A fatal failure in SetUp makes gtest skip the test body, so conn_ is not dereferenced while
    // null.
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
  }
  // Gives one field of all records as text, in cursor order, and leaves the cursor on its last
  // record. A missing cursor comes back as a marker text, so the comparison fails with a readable
  // reason.
  std::vector<std::string> column(std::string_view cursor, std::string_view field) {
    std::vector<std::string> out;
    rt::WorkArea* c = session_.area(cursor);
    if (c == nullptr) return {"<no cursor>"};
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      auto v = c->value(field);
      std::string s = v->is_text() ? v->text() : v->number().to_string();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      // Only numbers with a decimal point lose their trailing zeros: "23.0000" becomes "23", while
      // "10" must not shrink to "1".
      if (!v->is_text() && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
      }
      out.push_back(s);
    }
    return out;
  }
  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
};

// Expected price of "bere": (2*10 + 3*20 + 5*30) / 10 = 230 / 10 = 23. For "apa" the stock sum is
// 0, so the price is (4 + 8) / 2 = 6. The place counts 3 and 2 are the numbers of stock rows.
TEST_F(MariaDbArticleLookup, OneLinePerArticleWithSummedStockAndWeightedPrice) {
  const std::vector<SqlColumn> cols = {{"fmdc", "dema", "Denumire articol"},
                                       {"fmdc", "cath", "Caracteristici"},
                                       {"stoc", "lot", "Lot"},
                                       {"stoc", "prun", "PretGest"},
                                       {"stoc", "stoc", "Stoc"},
                                       {"lpk", "lopa", "LocPas"},
                                       {"fmdc", "artnr", "Cod"}};
  SqlParts p;
  article_mksqls(p, cols, false, messages_, "m.artnr");
  ServerRunner runner(session_, *conn_);
  GridQuery q("frmgkdex", {});
  auto r = q.fill(runner, p, "", messages_, false);
  ASSERT_TRUE(r) << r.error().message << "\n" << runner.server_text();
  // The order is by name, so "apa" comes first although its article number is the higher one; the
  // lists below follow the same order.
  EXPECT_EQ(column("_frmgkdex", "dema"), (std::vector<std::string>{"apa", "bere"}));
  EXPECT_EQ(column("_frmgkdex", "stoc"), (std::vector<std::string>{"0", "10"}));
  EXPECT_EQ(column("_frmgkdex", "prun"), (std::vector<std::string>{"6", "23"}));
  EXPECT_EQ(column("_frmgkdex", "lopa"), (std::vector<std::string>{"2", "3"}));

  SqlParts hidden;
  article_mksqls(hidden, cols, true, messages_, "m.artnr");
  // A second name gives this run its own cursor, "_frmgkdex2", apart from the first result.
  GridQuery q2("frmgkdex2", {});
  ASSERT_TRUE(q2.fill(runner, hidden, "", messages_, false)) << runner.server_text();
  // Both stock rows of "apa" are 0, so the condition removes them before grouping and no line is
  // left for the article.
  EXPECT_EQ(column("_frmgkdex2", "dema"), (std::vector<std::string>{"bere"}));
}

}  // namespace
}  // namespace grid
