/*
 * Checks CAG and CAGS against two sources: a cursor of the local engine and a scratch MariaDB
 * database. Message boxes go to a scripted recorder and pointer changes to a recording surface, so
 * the tests can count both. Several tests plant odd values in tally or time before a call, to tell
 * a member that was left alone from one that was written again.
 */
#include "data/sql/cursor_adapters/cag.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }

// A pointer target that records every shape it was given.
class RecordingSurface : public lib::PointerSurface {
 public:
  // Keeps the order and number of changes, so a pointer shown and put back is two entries and one
  // never shown is none.
  std::vector<int> shapes;
  int mouse_pointer() const override { return shape_; }
  void set_mouse_pointer(int shape) override {
    shape_ = shape;
    shapes.push_back(shape);
  }
  std::string mouse_icon() const override { return icon_; }
  void set_mouse_icon(std::string path) override { icon_ = std::move(path); }

 private:
  int shape_ = 0;
  std::string icon_;
};

// The local engine as source: "src" holds ids 1..5.
class CagLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.create_cursor("src", "id N(5)"));
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(s_.insert_into("src", {{"id", num(i)}}));
  }
  int id_here() {
    // The area "ca" must be open here. The ids start at 1, so -1 can only mean that the value
    // could not be read.
    auto v = s_.area("ca")->value("id");
    return v ? static_cast<int>(v->number().to_double()) : -1;
  }
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  // With ServerKind::Native and no connection string the selects run on the session's own cursors.
  SQS sqs_{handles_, m_, {"", ""}, false, ServerKind::Native};
  RecordingSurface pointer_;
};

TEST_F(CagLocal, AFillShowsTheBusyPointerEndsOnTheLastRowAndCountsTheRows) {
  CAG ca({s_, sqs_, m_}, "ca", "select * from src", {}, &pointer_);
  ASSERT_TRUE(ca.fill()) << ca.aerr();
  EXPECT_TRUE(ca.rezult);
  EXPECT_EQ(ca.tally, 5);
  EXPECT_GE(ca.time, 0);
  EXPECT_EQ(id_here(), 5) << "a fill ends on the last row";
  ASSERT_EQ(pointer_.shapes.size(), 2u);
  EXPECT_EQ(pointer_.shapes[0], lib::MPOINT::kCustomShape);
  // 0 is the shape the surface started with, so this proves a restore and not just another change.
  EXPECT_EQ(pointer_.shapes[1], 0) << "the pointer is put back";
  EXPECT_TRUE(m_.shown().empty());
}

TEST_F(CagLocal, AFillWithoutDataNeverShowsThePointerButSetsTimeAndTally) {
  CAG ca({s_, sqs_, m_}, "ca", "select * from src where id > 3", {}, &pointer_);
  // 99 cannot come from this select, so finding 2 below proves that the tally was written.
  ca.tally = 99;
  ASSERT_TRUE(ca.fill(true));
  EXPECT_TRUE(pointer_.shapes.empty());
  // A local source still counts its rows in a fill without data: of the ids 1 to 5, 4 and 5 pass
  // the filter.
  EXPECT_EQ(ca.tally, 2);
}

TEST_F(CagLocal, AFailedFillIsShownAndKeepsTheEarlierTimeAndTally) {
  CAG ca({s_, sqs_, m_}, "ca", "select * from src", {}, &pointer_);
  ASSERT_TRUE(ca.fill());
  // A planted time, so that a failed fill that stored its own duration would be noticed.
  ca.time = 1.5;
  ca.selectcmd = "select nosuchfield from src";
  EXPECT_FALSE(ca.fill());
  EXPECT_FALSE(ca.rezult);
  EXPECT_EQ(ca.tally, 5);
  EXPECT_DOUBLE_EQ(ca.time, 1.5);
  // Exactly one box: after_fill() showed the error and set ran_, so fill() does not report it a
  // second time.
  EXPECT_EQ(m_.texts("msgbox").size(), 1u);
  EXPECT_EQ(pointer_.mouse_pointer(), 0) << "the pointer comes back after a failure too";
}

TEST_F(CagLocal, ARefreshStandsOnTheRowItStoodOnAndLeavesTheTally) {
  CAG ca({s_, sqs_, m_}, "ca", "select * from src", {}, &pointer_);
  ASSERT_TRUE(ca.fill());
  // The fill ended on row 5; moving to row 2 makes a refresh that merely stays on the last row
  // fail the test.
  ASSERT_TRUE(s_.area("ca")->go(2));
  ca.tally = 42;
  ASSERT_TRUE(ca.refresh());
  EXPECT_EQ(id_here(), 2);
  EXPECT_EQ(ca.tally, 42);
  EXPECT_TRUE(ca.rezult);
}

TEST_F(CagLocal, TheAliasDefaultsToTheResultCursorAndUpdatesAreNeverSent) {
  CAG ca({s_, sqs_, m_}, {}, "select * from src");
  EXPECT_EQ(ca.alias, "sqlresult");
  EXPECT_FALSE(ca.properties.send_updates);
  EXPECT_FALSE(ca.pfetch);
  EXPECT_EQ(ca.mp.cmicon, "counter");
}

// The server as source: "big" holds 1000 rows.
class MariaDbCag : public ::testing::Test {
 protected:
  void SetUp() override {
    tst::OdbcLink link(db_.connection_string());
    link.exec("create table d (n int)");
    link.exec("insert into d values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)");
    link.exec("create table big (id int primary key, name varchar(10))");
    // The digits 0 to 9 are joined three times to give each id from 1 to 1000 once: a.n 3, b.n 2
    // and c.n 1 make 3 + 20 + 100 + 1 = 124.
    link.exec("insert into big select a.n + 10 * b.n + 100 * c.n + 1, 'x' from d a, d b, d c");
    // Without an open connection of the server object the tests below would fail for the wrong
    // reason.
    ASSERT_GT(sqs_.sh(), 0);
  }
  tst::ScratchDatabase db_;
  rt::Session s_;
  lib::ScriptedMessages m_;
  Handles handles_;
  SQS sqs_{handles_, m_, {db_.connection_string(), db_.name()}, true};
  RecordingSurface pointer_;
};

TEST_F(MariaDbCag, AFillBringsEveryRowAndAProgressiveOneOnlyItsFirstPage) {
  CAG ca({s_, sqs_, m_}, "ca", "select id, name from big order by id", {}, &pointer_);
  ASSERT_TRUE(ca.fill()) << ca.aerr();
  EXPECT_EQ(ca.tally, 1000);
  EXPECT_EQ(s_.area("ca")->reccount(), 1000u);
  EXPECT_FALSE(ca.fetching());

  CAG pf({s_, sqs_, m_}, "pf", "select id, name from big order by id", {}, &pointer_);
  pf.pfetch = true;
  pf.properties.fetch_size = 100;
  // Both adapters share one surface, and the first fill left its two shapes on it.
  pointer_.shapes.clear();
  ASSERT_TRUE(pf.fill()) << pf.aerr();
  EXPECT_EQ(pf.tally, 100);
  EXPECT_TRUE(pf.fetching()) << "a progressive fill is never completed";
  EXPECT_TRUE(pointer_.shapes.empty());
}

TEST_F(MariaDbCag, ASchemaTypesTheCursor) {
  CAG ca({s_, sqs_, m_}, "ca", "select id from big where id <= 7", "nr N(6)", &pointer_);
  ASSERT_TRUE(ca.fill()) << ca.aerr();
  EXPECT_EQ(ca.tally, 7);
  // The select returns id, but the column carries the schema's name, held in upper case.
  EXPECT_EQ(s_.area("ca")->afields()[0].name, "NR");
}

TEST_F(MariaDbCag, ACagsFillsOnlyFromTheHandleItIsGiven) {
  // The server object does have an open connection here, so a fall-back to it would fill c0 and be
  // caught.
  CAGS none({s_, sqs_, m_}, 0, "c0", "select id from big", {}, &pointer_);
  EXPECT_FALSE(none.fill());
  EXPECT_EQ(s_.area("c0"), nullptr) << "no fall-back to the server object's connection";
  EXPECT_EQ(m_.texts("msgbox").size(), 1u);
  // The pointer was set before the handle was refused, so this covers the way back through
  // fail_before_run().
  EXPECT_EQ(pointer_.mouse_pointer(), 0);

  auto h = sqs_.handles().connect(sqs_.cs());
  ASSERT_TRUE(h);
  CAGS given({s_, sqs_, m_}, *h, "c1", "select id from big where id <= 3", {}, &pointer_);
  ASSERT_TRUE(given.fill()) << given.aerr();
  // The ids 1, 2 and 3 pass the filter, read over the handle opened just above.
  EXPECT_EQ(given.tally, 3);
  (void)sqs_.handles().disconnect(*h);
}

}  // namespace
}  // namespace sql
