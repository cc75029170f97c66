/*
 * Checks nextcodi() and sqltables1() against a scratch MariaDB database. The fixture prepares
 * tables through a link of its own, while the functions under test work through env_, which joins
 * the session, the scripted messages and the server access. Outcomes are read as return values, as
 * rows of the cursor left in session_, and as the messages recorded in messages_.
 */
#include "data/sql/server_rows/server_reads.h"

#include <gtest/gtest.h>

#include <set>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/blanks.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

using rt::Decimal;

class MariaDbServerReads : public ::testing::Test {
 protected:
  void SetUp() override { session_.set_outer(&vars_); }
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  // The names of a table list's cursor with their types, "name:type".
  std::set<std::string> listed(std::string_view alias) {
    // An alias that is not open, or a cursor with no first row, gives the empty set. Names are
    // trimmed so that blank padding in the cursor's columns cannot spoil the comparison.
    std::set<std::string> out;
    rt::WorkArea* a = session_.area(alias);
    if (!a || !a->go_top()) return out;
    while (!a->eof()) {
      out.insert(std::string(rt::trim_blanks(a->value("table_name")->text())) + ":" +
                 std::string(rt::trim_blanks(a->value("table_type")->text())));
      if (!a->skip(1)) break;
    }
    return out;
  }

  // The order counts: sqs_ and env_ are built from members declared above them, and vars_ must
  // outlive session_, which was given its address.
  tst::ScratchDatabase db_;
  Handles handles_;
  lib::ScriptedMessages messages_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  SqcmdEnv env_{session_, messages_, &sqs_};
};

TEST_F(MariaDbServerReads, NextcodiStartsAtTheFirmsRangeThenFollowsTheHighestCode) {
  server("create table cli (codi decimal(6,0), name varchar(20))");
  const data::CodeRanges c2c = {{1, Decimal(1000), Decimal(1999)},
                                {2, Decimal(2000), Decimal(2999)}};
  auto first = nextcodi(env_, "cli", c2c, 2);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(*first, Decimal(2000));
  server("insert into cli values (2005, 'a'), (2003, 'b')");
  auto next = nextcodi(env_, "cli", c2c, 2);
  ASSERT_TRUE(next) << next.error().message;
  // The highest code plus one, 2005 + 1, although 2003 was inserted last.
  EXPECT_EQ(*next, Decimal(2006));

  server("create table fur (codi decimal(6,0))");
  EXPECT_FALSE(nextcodi(env_, "fur", c2c, 7)) << "a firm without a range";
  EXPECT_FALSE(nextcodi(env_, "nosuch", c2c, 1));
  // Two calls have failed by now, but the one for firm 7 adds no message box.
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u) << "the failed statement is shown";
  EXPECT_FALSE(nextcodi(env_, "cli`; drop table cli", c2c, 1));
}

TEST_F(MariaDbServerReads, Sqltables1ListsTablesAndViewsByType) {
  server("create table tl1 (id int)");
  server("create view vw1 as select id from tl1");
  struct Case {
    const char* types;
    bool table;
    bool view;
  } cases[] = {{"", true, true}, {"VIEW", false, true}, {"BASE TABLE", true, false}};
  // The passes share one alias: the second expects tl1 to be gone, so a call has to replace the
  // list left by the one before.
  for (const Case& c : cases) {
    auto rc = sqltables1(env_, c.types, "tl");
    ASSERT_TRUE(rc) << rc.error().message;
    EXPECT_GT(*rc, 0);
    const auto names = listed("tl");
    EXPECT_EQ(names.count("tl1:BASE TABLE"), c.table ? 1u : 0u) << c.types;
    EXPECT_EQ(names.count("vw1:VIEW"), c.view ? 1u : 0u) << c.types;
  }
  EXPECT_FALSE(sqltables1(env_, "VIEW' or '1", "tl"));
  EXPECT_FALSE(sqltables1(env_, "VIEW", "tl]/selrez"));
  EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
}  // namespace sql
