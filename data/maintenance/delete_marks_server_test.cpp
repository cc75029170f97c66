/*
 * Runs the stock compaction against a test database and checks the rows left, the count returned
 * and the message shown.
 */
#include <gtest/gtest.h>

#include "data/maintenance/delete_marks.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"

namespace data {
namespace {

class MariaDbStockCompaction : public ::testing::Test {
 protected:
  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  // Takes handles_, messages_ and firm_, so it must be declared after them: members are built in
  // declaration order.
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  const std::vector<std::string> pkey_{"artnr", "tl", "lp", "prun"};
};

TEST_F(MariaDbStockCompaction, OnlyEmptyStockWithoutLinesIsDeleted) {
  firm_.line({.nrdo = 1, .artnr = 100});
  firm_.line({.nrdo = 2, .no = 2, .artnr = 200});
  firm_.line({.nrdo = 3, .no = 3, .artnr = 300});
  // Article 100 keeps its line, 200 has neither stock nor line, and 300 has stock 4 but no line,
  // so just 200 meets both conditions.
  firm_.exec("delete from tran where artnr in (200, 300)");
  firm_.exec("update stoc set stoc = 0 where artnr in (100, 200)");
  firm_.exec("update stoc set stoc = 4 where artnr = 300");
  EXPECT_EQ(stkmpkt_server(env_, pkey_), 1);
  EXPECT_EQ(firm_.stock(100, 1), "0.000");
  EXPECT_EQ(firm_.stock(200, 1), "<none>");
  EXPECT_NE(firm_.stock(300, 1), "<none>");
  ASSERT_FALSE(messages_.texts("msgbox").empty());
  EXPECT_EQ(messages_.texts("msgbox").back().substr(0, 16), "1 pozitii sterse");

  // A second run finds nothing left; 0 is still a success, unlike the -1 of a failed statement.
  EXPECT_EQ(stkmpkt_server(env_, pkey_), 0);
  EXPECT_EQ(messages_.texts("msgbox").back().substr(0, 16), "0 pozitii sterse");
}

TEST_F(MariaDbStockCompaction, AFailedStatementIsReported) {
  EXPECT_EQ(stkmpkt_server(env_, {"nosuchcolumn"}), -1);
  EXPECT_EQ(messages_.texts("msgbox").back(), "operatie esuata..");
}

}  // namespace
}  // namespace data
