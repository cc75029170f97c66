#include <gtest/gtest.h>

#include <deque>

#include "data/sql/connection/sqs.h"
#include "stockreports/monthly_totals/monthly_checks.h"

namespace stock {
namespace {

// The same firm on the test server: the transfer is the line ts of tran and its receiving
// half in tran_tsi.
class MariaDbMonthly : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_server(test::monthly_firm(), db_);
    db_.exec("insert into lopa (lp, lopa) values (3, 'DEPOZIT')");
    be_.source = [this](rt::Session& s, lib::Messages& m) {
      envs_.push_back({s, m, &sqs_});
      return BalanceSource{envs_.back(), true, {}};
    };
  }
  sql::test::ServerFirm db_{sql::test::server_profile(""), false, false};
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {db_.db().connection_string(), db_.db().name()}, true};
  std::deque<sql::SqcmdEnv> envs_;
  test::MonthlyBackEnd be_;
};

TEST_F(MariaDbMonthly, RowsFillersAndBalances) { test::check_monthly_rows(be_); }
TEST_F(MariaDbMonthly, PeriodAndGlobal) { test::check_monthly_scope(be_); }

}  // namespace
}  // namespace stock
