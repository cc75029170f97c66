/*
 * Runs the shared balance checks against a database server. The fixture writes the sample firm
 * into a server database and fills a BackEnd with two functions, one opening a balance source for
 * a session and one changing stock directly in the table. Each test hands that BackEnd to one
 * check.
 */
#include <gtest/gtest.h>

#include <deque>

#include "data/sql/connection/sqs.h"
#include "stockreports/stock_balance/balance_checks.h"
#include "stockreports/stock_balance/balance_fixture.h"

namespace stock {
namespace {

// The firm on the test server: every statement goes to the server through sqcmd, the
// receiving halves of transfers come from tran_tsi.
class MariaDbBalance : public ::testing::Test {
 protected:
  explicit MariaDbBalance(bool ia = false) : ia_(ia) {}
  void SetUp() override {
    firm_.ia = ia_;
    test::write_server(firm_, db_);
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), true, {ia_, false}};
    };
    // A negative artnr deletes the place's stock rows and ignores stoc: (-1, 2, "") gives "delete
    // from stoc where lp = 2".
    be_.set_stock = [this](int artnr, int lp, const std::string& stoc) {
      db_.exec(artnr < 0 ? "delete from stoc where lp = " + std::to_string(lp)
                         : "update stoc set stoc = " + stoc + " where artnr = " +
                               std::to_string(artnr) + " and lp = " + std::to_string(lp));
    };
  }
  // Stands before db_, whose initialiser reads it; members are initialised in the order of their
  // declaration.
  bool ia_;  // program variant "ia"
  test::BalanceFirm firm_;
  sql::test::ServerFirm db_{sql::test::server_profile(ia_ ? "ia" : ""), false, false};
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {db_.db().connection_string(), db_.db().name()}, true};
  // push_back on a deque leaves references to earlier elements valid when another session opens.
  std::deque<sql::SqcmdEnv> envs_;
  test::BackEnd be_;
};

class MariaDbBalanceIa : public MariaDbBalance {
 protected:
  // The variant goes in through the constructor because db_ picks its profile before SetUp runs.
  MariaDbBalanceIa() : MariaDbBalance(true) {}
};

TEST_F(MariaDbBalanceIa, RunningSaleValueAndItsDifference) { test::check_ia_sale_values(be_); }

TEST_F(MariaDbBalance, DetailedOverTheWholeSpan) { test::check_detailed_whole_span(be_); }
TEST_F(MariaDbBalance, TotalisedPerArticle) { test::check_totalised(be_); }
TEST_F(MariaDbBalance, GlobalWithItsOptions) { test::check_global(be_); }
TEST_F(MariaDbBalance, PeriodsPlacesAndGroups) { test::check_periods(be_); }
TEST_F(MariaDbBalance, TwoSessionsKeepTheirRows) { test::check_two_sessions(be_); }
TEST_F(MariaDbBalance, ManagementReportPerPlace) { test::check_management_per_place(be_); }
TEST_F(MariaDbBalance, BuiltInSummaries) { test::check_summaries(be_); }
TEST_F(MariaDbBalance, ManagementReportForTheFirm) { test::check_management_global(be_); }
TEST_F(MariaDbBalance, ManagementReportTellsADifference) { test::check_management_off_by_one(be_); }

}  // namespace
}  // namespace stock
