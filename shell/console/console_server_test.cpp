/*
 * Runs sqcmd lines through a console whose context carries a server connection, against a scratch
 * MariaDB database. The setup and the last check each use an OdbcLink of their own, so the update
 * is confirmed on the server and not by the console's own answer.
 */
#include <gtest/gtest.h>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/scripted_messages.h"
#include "shell/console/console.h"
#include "testing/mariadb.h"

namespace shell {
namespace {

TEST(MariaDbConsole, ASqcmdLineRunsOnTheServerAndShowsItsRows) {
  tst::ScratchDatabase db;
  tst::OdbcLink(db.connection_string()).exec("create table art (code varchar(4), qty int)");
  tst::OdbcLink(db.connection_string()).exec("insert into art values ('A1', 5), ('B2', 12)");
  sql::Handles handles;
  lib::ScriptedMessages messages;
  sql::SQS sqs(handles, messages, {db.connection_string(), db.name()});
  ConsoleContext context{messages, 1};
  context.sqs = &sqs;
  auto c = Console::open(context);
  ASSERT_TRUE(c);
  auto out = c->run("sqcmd select code from art where qty > 6");
  ASSERT_TRUE(out) << out.error().message;
  // The heading, the one row with qty above 6 (B2 has 12, A1 only 5) and the tally make three
  // lines.
  ASSERT_EQ(out->size(), 3u);
  EXPECT_EQ((*out)[0], "Record# | CODE");
  EXPECT_EQ((*out)[1].substr(0, 6), "1 | B2");
  EXPECT_EQ((*out)[2], "_TALLY = 1");
  // The result is the console's; a failing statement gives an error and the console goes on.
  EXPECT_TRUE(c->session().used("sqlresult"));
  EXPECT_FALSE(c->run("sqcmd select nosuchcolumn from art"));
  EXPECT_TRUE(c->run("sqcmd update art set qty = 0 where code = 'A1'"));
  EXPECT_EQ(tst::OdbcLink(db.connection_string()).rows("select qty from art where code = 'A1'"),
            (std::vector<std::vector<std::string>>{{"0"}}));
}

}  // namespace
}  // namespace shell
