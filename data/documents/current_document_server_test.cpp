/*
 * Runs the current-document lookup and the command helpers against a real MariaDB server. Each
 * test starts with a scratch database whose fisdoc table holds three rows, written over a separate
 * ODBC link. The calls under test go through env_ and its SQS connection, and link_ then reads the
 * server directly, so a result is not judged by the code that produced it.
 */
#include <gtest/gtest.h>

#include "data/documents/current_document.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"

namespace data {
namespace {

class MariaDbCurrentDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    link_.exec("create table fisdoc (fetr char(2), fldo char(2), nrdo int(7))");
    link_.exec("insert into fisdoc values ('va', 'FA', 12), ('va', 'AV', 13), ('re', 'FA', 12)");
  }

  // The order of these members matters: link_ and sqs_ are initialised from db_, and env_ from
  // session_, messages_ and the address of sqs_.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
};

TEST_F(MariaDbCurrentDocument, TheServerCountsTheDocumentsRows) {
  ASSERT_TRUE(session_.create_cursor("caller", "x N(1)"));
  const int caller = session_.selected();
  struct Case {
    CurrentDocument doc;
    bool exists;
  };
  // The last key holds a quote, which must reach the server as data: the call still succeeds and
  // finds no row.
  const Case cases[] = {{{"va", "FA", 12}, true},
                        {{"va", "FA", 13}, false},
                        {{"re", "FA", 12}, true},
                        {{"va", "A'", 13}, false}};
  for (const auto& c : cases) {
    auto got = s_tmk(session_, &env_, c.doc);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, c.exists) << c.doc.tmk();
    EXPECT_EQ(session_.selected(), caller);
  }
}

TEST_F(MariaDbCurrentDocument, AFailedCommandIsFalseAndABadTableNameIsRefused) {
  auto missing = s_tmk(session_, &env_, {"va", "FA", 12}, "fisdoc_nowhere");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  // A bad name is an error, unlike the plain false of a missing table, and the count of 3 shows
  // that nothing was dropped.
  auto bad = s_tmk(session_, &env_, {"va", "FA", 12}, "fisdoc; drop table fisdoc");
  EXPECT_FALSE(bad);
  EXPECT_EQ(link_.rows("select count(*) from fisdoc")[0][0], "3");
}

TEST_F(MariaDbCurrentDocument, ACommandOnTheServerSucceedsOnlyWhenItRan) {
  CommandRunner r{session_, messages_, &env_};
  EXPECT_TRUE(docm(r, "update fisdoc\r\n set nrdo = 14 where nrdo = 13"));
  EXPECT_EQ(link_.rows("select count(*) from fisdoc where nrdo = 14")[0][0], "1");
  EXPECT_FALSE(docm(r, "update fisdoc_nowhere set nrdo = 1"));
  EXPECT_TRUE(scmd(r, "select nrdo from fisdoc where fetr = 're'", "rez"));
  ASSERT_TRUE(session_.used("rez"));
  EXPECT_EQ(session_.area("rez")->value("nrdo")->number().to_string(0), "12");
}

}  // namespace
}  // namespace data
