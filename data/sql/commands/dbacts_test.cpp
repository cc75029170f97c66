/*
 * Checks the cutting of command lists, the counting of insert groups, and whole batches run
 * against a session with one table. The split tests need no session; the run tests share a fixture
 * that creates the table before each test.
 */
#include "data/sql/commands/dbacts.h"

#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

TEST(DbactsSplit, CommasInsideLiteralsAndParenthesesStayInTheirCommand) {
  struct Case {
    const char* list;
    std::vector<std::string> commands;
  };
  for (const Case& c : std::vector<Case>{
           {"update a set x=1,update b set y=2", {"update a set x=1", "update b set y=2"}},
           {"update a set x='1,2', update b set y=\"p,q\"",
            {"update a set x='1,2'", "update b set y=\"p,q\""}},
           {"insert into t (a, b) values (1, 2), (3, 4)",
            {"insert into t (a, b) values (1, 2)", "(3, 4)"}},
           {" , update a set x=[u,v] ,", {"update a set x=[u,v]"}}}) {
    SCOPED_TRACE(c.list);
    auto r = split_commands(c.list);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.commands);
  }
  // One case for each error of the scanner: a literal left open, a parenthesis left open, and a
  // closing one with no partner; make() must pass them on.
  for (const char* bad : {"update a set x='1", "insert into t (a values (1)", "select a)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(split_commands(bad));
    EXPECT_FALSE(DBACTS::make(bad));
  }
}

TEST(DbactsSplit, AnInsertCountsItsValueGroups) {
  EXPECT_EQ(inserted_rows("INSERT INTO t (a) VALUES ('x(1)'), ('y'), (3)"), 3);
  EXPECT_EQ(inserted_rows(" insert into t values (1)"), 1);
  EXPECT_EQ(inserted_rows("insert into t (a) select a from u"), std::nullopt);
  // Refused at its start, before the word inside the literal is looked at.
  EXPECT_EQ(inserted_rows("update t set a = 'values (1)'"), std::nullopt);
  EXPECT_EQ(tofilename("a.b-c'd:e"), "a_b_c_d_e");
}

class DbactsRun : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = rt::dbf::Table::create(file("t.dbf"), {{"A", 'C', 5, 0}, {"N", 'N', 3, 0}});
    ASSERT_TRUE(t) << t.error().message;
    // Lets go of the created table before the session opens the same file.
    t->reset();
    rt::UseOptions o;
    o.alias = "t";
    o.in = 0;
    ASSERT_TRUE(session.use(file("t.dbf"), o));
  }
  rt::Session session;
};

TEST_F(DbactsRun, TheBatchSumsItsRowsAndAFailureEndsItWithANegativeResult) {
  auto d = DBACTS::make(
      "insert into t (a, n) values ('x,1', 1), update t set n = 5 where a = 'x,1', "
      "update nosuch set n = 1, update t set n = 7");
  ASSERT_TRUE(d) << d.error().message;
  // The commas in `(a, n)`, in the value list and in 'x,1' do not cut.
  ASSERT_EQ(d->items().size(), 4u);
  d->run(session);
  EXPECT_EQ(d->items()[0].tally, 1);
  EXPECT_EQ(d->items()[1].tally, 1);
  EXPECT_EQ(d->items()[2].rezult, -1);
  EXPECT_EQ(d->items()[3].rezult, 0);  // not run
  EXPECT_EQ(d->rezult, -1);
  // 1 inserted plus 1 updated; the failed command stopped before its tally was set, so it adds 0.
  EXPECT_EQ(d->tally, 2);
  EXPECT_NE(d->log.find("[3.] update nosuch set n = 1\r\n\t"), std::string::npos) << d->log;
  EXPECT_EQ(d->log.find("[4.]"), std::string::npos);
  EXPECT_EQ(session.area("t")->reccount(), 1u);

  auto ok = DBACTS::make("update t set n = 2, update t set n = 3 where n = 99");
  ASSERT_TRUE(ok);
  ok->run(session);
  // The first update touches the only row and the second matches none; a command with 0 rows still
  // counts as run.
  EXPECT_EQ(ok->rezult, 1);
  EXPECT_EQ(ok->tally, 1);
}

}  // namespace
}  // namespace sql
