// Row and table buffering over a shared table: field states, modified-row walks, old and
// current values, commit and revert, and the update conflict another process causes.
#include <gtest/gtest.h>

#include "runtime/session/session.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::num;
using test::text_of;
using test::txt;

class BufferingTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(file("stock.dbf"), {{1, "cui", 10}, {2, "surub", 20}, {3, "piulita", 30}});
  }
  WorkArea& open(Session& s, Buffering mode) {
    auto a = s.use(file("stock.dbf"));
    EXPECT_TRUE(a) << a.error().message;
    EXPECT_TRUE((*a)->set_buffering(mode));
    return **a;
  }
  // The rows as on disk, read by a fresh session: "id:name:qty" each.
  std::vector<std::string> disk() {
    Session s;
    auto a = s.use(file("stock.dbf"));
    std::vector<std::string> out;
    if (!a) return {"<" + a.error().message + ">"};
    (void)(*a)->scan({}, [&]() -> Result<bool> {
      out.push_back(text_of(**a, "id") + ":" + text_of(**a, "name") + ":" + text_of(**a, "qty") +
                    ((*a)->deleted() ? "*" : ""));
      return true;
    });
    return out;
  }
  const std::vector<std::string> initial_ = {"1:cui:10", "2:surub:20", "3:piulita:30"};
};

TEST_F(BufferingTest, TableBufferingKeepsChangesUntilTableupdate) {
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticTable);
  ASSERT_TRUE(a.go(2));
  ASSERT_TRUE(a.replace({{"qty", num(21)}}));
  EXPECT_EQ(a.getfldstate_all(), "1112");
  EXPECT_EQ(*a.getfldstate("qty"), 2);
  EXPECT_EQ(a.oldval("qty")->number(), Decimal(20));
  EXPECT_EQ(text_of(a, "qty"), "21");
  ASSERT_TRUE(a.go(3));
  ASSERT_TRUE(a.delete_records());
  EXPECT_EQ(*a.getfldstate(0), 2);
  ASSERT_TRUE(a.append_blank());
  EXPECT_EQ(a.recno(), -1);
  EXPECT_EQ(a.getfldstate_all(), "3333");
  ASSERT_TRUE(a.replace({{"id", num(4)}, {"name", txt("nou")}}));
  EXPECT_EQ(a.getfldstate_all(), "3443");

  // Nothing is on disk yet, and the walk of modified rows sees all three.
  EXPECT_EQ(disk(), initial_);
  EXPECT_EQ(a.getnextmodified(0), 2);
  EXPECT_EQ(a.getnextmodified(2), 3);
  EXPECT_EQ(a.getnextmodified(3), -1);
  EXPECT_EQ(a.getnextmodified(-1), 0);
  // The buffered rows are what the area navigates.
  EXPECT_EQ(*a.count(), 4u);
  s.settings().deleted = true;
  EXPECT_EQ(*a.count(), 3u);

  auto ok = a.tableupdate(1);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(*ok) << s.errors().front().message;
  EXPECT_FALSE(a.has_changes());
  EXPECT_EQ(disk(),
            (std::vector<std::string>{"1:cui:10", "2:surub:21", "3:piulita:30*", "4:nou:0"}));
}

TEST_F(BufferingTest, FieldStatesNameExactlyTheFieldsWhoseBytesChanged) {
  // Each change touches one byte at an edge of its field, where a neighbour could be blamed.
  struct Case {
    NameValues change;
    std::string states;
  } cases[] = {
      {{{"name", txt("burub")}}, "1121"},  // first byte of the second field
      {{{"id", num(3)}}, "1211"},          // last byte of the first field
      {{{"qty", num(30)}}, "1112"},
      {{{"name", txt("surub     ")}}, "1111"},  // the same bytes
  };
  for (const Case& c : cases) {
    Session s;
    WorkArea& a = open(s, Buffering::OptimisticTable);
    ASSERT_TRUE(a.go(2));
    ASSERT_TRUE(a.replace(c.change));
    EXPECT_EQ(a.getfldstate_all(), c.states) << c.states;
  }
}

TEST_F(BufferingTest, TablerevertDropsChangesAndAppendedRows) {
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticTable);
  ASSERT_TRUE(a.go(1));
  ASSERT_TRUE(a.replace({{"name", txt("x")}}));
  ASSERT_TRUE(a.append_blank());
  ASSERT_TRUE(a.append_blank());
  EXPECT_EQ(a.recno(), -2);
  ASSERT_TRUE(a.go(1));
  EXPECT_EQ(a.tablerevert(false), 1);
  EXPECT_EQ(text_of(a, "name"), "cui");
  EXPECT_EQ(a.tablerevert(true), 2);
  EXPECT_EQ(*a.count(), 3u);
  EXPECT_EQ(disk(), initial_);
  EXPECT_EQ(a.getnextmodified(0), 0);
}

TEST_F(BufferingTest, RowBufferingCommitsWhenThePointerLeavesTheRow) {
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticRow);
  ASSERT_TRUE(a.go(1));
  ASSERT_TRUE(a.replace({{"qty", num(11)}}));
  EXPECT_EQ(disk(), initial_);
  ASSERT_TRUE(a.skip());
  EXPECT_EQ(disk()[0], "1:cui:11");
  ASSERT_TRUE(a.append_blank());
  ASSERT_TRUE(a.replace({{"id", num(9)}}));
  ASSERT_TRUE(a.go_top());
  EXPECT_EQ(disk().back(), "9::0");
}

TEST_F(BufferingTest, SecondCommitOfTheSameRecordReportsTheConflict) {
  // This process reads record 2 and edits it under optimistic table buffering; another
  // process then commits its own change of the record. Our commit must be refused, write
  // nothing of the row, and leave the other process's data standing.
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticTable);
  ASSERT_TRUE(a.go(2));
  ASSERT_TRUE(a.replace({{"qty", num(99)}, {"name", txt("mine")}}));
  ASSERT_TRUE(a.go(3));
  ASSERT_TRUE(a.replace({{"qty", num(33)}}));

  const int child = test::run_child([&] {
    Session other;
    auto b = other.use(file("stock.dbf"));
    if (!b || !(*b)->set_buffering(Buffering::OptimisticTable)) return 1;
    if (!(*b)->go(2) || !(*b)->replace({{"qty", num(25)}})) return 2;
    auto ok = (*b)->tableupdate(1);
    return ok && *ok ? 0 : 3;
  });
  ASSERT_EQ(child, 0);

  ASSERT_TRUE(a.go(2));
  EXPECT_EQ(a.curval("qty")->number(), Decimal(25));
  EXPECT_EQ(a.oldval("qty")->number(), Decimal(20));
  EXPECT_EQ(a.value("qty")->number(), Decimal(99));
  std::vector<int32_t> failed;
  auto ok = a.tableupdate(2, false, &failed);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(*ok);
  EXPECT_EQ(failed, (std::vector<int32_t>{2}));
  ASSERT_FALSE(s.errors().empty());
  EXPECT_EQ(s.errors().front().number, err::kUpdateConflict);
  // Row 3 had no conflict and went on under TABLEUPDATE(2); row 2 is still buffered.
  EXPECT_EQ(disk(), (std::vector<std::string>{"1:cui:10", "2:surub:25", "3:piulita:33"}));
  EXPECT_EQ(a.getnextmodified(0), 2);

  // Forced, our row is written over theirs.
  ok = a.tableupdate(1, true);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(*ok);
  EXPECT_EQ(disk()[1], "2:mine:99");
}

TEST_F(BufferingTest, PessimisticBufferingLocksOnFirstChange) {
  Session s;
  WorkArea& a = open(s, Buffering::PessimisticRow);
  ASSERT_TRUE(a.go(1));
  ASSERT_TRUE(a.replace({{"qty", num(12)}}));

  const int locked_out = test::run_child([&] {
    Session other;
    other.settings().lock_retry_ms = 50;
    auto b = other.use(file("stock.dbf"));
    if (!b || !(*b)->go(1)) return 1;
    auto got = (*b)->rlock();
    if (!got || *got) return 2;
    // An unbuffered REPLACE waits for the lock, then fails without writing.
    Status s2 = (*b)->replace({{"qty", num(13)}});
    return !s2 && s2.error().number == err::kRecordInUse ? 0 : 3;
  });
  EXPECT_EQ(locked_out, 0);

  ASSERT_TRUE(a.skip());  // commits row 1 and releases its lock
  EXPECT_EQ(disk()[0], "1:cui:12");
  const int free_now = test::run_child([&] {
    Session other;
    auto b = other.use(file("stock.dbf"));
    if (!b || !(*b)->go(1)) return 1;
    auto got = (*b)->rlock();
    return got && *got ? 0 : 2;
  });
  EXPECT_EQ(free_now, 0);
}

TEST_F(BufferingTest, LocksAndModeRules) {
  Session s;
  WorkArea& a = open(s, Buffering::None);
  ASSERT_TRUE(a.go(1));
  EXPECT_TRUE(*a.rlock());
  EXPECT_TRUE(a.table().holds_record_lock(1));
  EXPECT_TRUE(*a.flock());
  a.unlock();
  EXPECT_FALSE(a.table().holds_record_lock(1));
  EXPECT_FALSE(a.table().holds_file_lock());

  auto prop =
      evaluate("CURSORSETPROP('Buffering', 3) AND CURSORGETPROP('Buffering') = 3", s, s.settings());
  ASSERT_TRUE(prop) << prop.error().message;
  EXPECT_TRUE(prop->logical());
  ASSERT_TRUE(a.set_buffering(Buffering::None));
  s.settings().multilocks = false;
  EXPECT_EQ(a.set_buffering(Buffering::OptimisticTable).error().number,
            err::kBufferingNeedsMultilocks);
  s.settings().multilocks = true;
  ASSERT_TRUE(a.set_buffering(Buffering::OptimisticTable));
  ASSERT_TRUE(a.replace({{"qty", num(1)}}));
  EXPECT_EQ(a.set_buffering(Buffering::OptimisticRow).error().number, err::kPendingChanges);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(BufferedMemoTest, MemoTextWaitsForTheCommitAndRevertsWithTheRow) {
  tst::TempDir dir;
  const std::string path = dir.file("notes.dbf");
  {
    auto t = dbf::Table::create(path, {{"id", 'N', 3, 0}, {"nota", 'M', 0, 0}});
    ASSERT_TRUE(t);
    dbf::Record r = (*t)->blank();
    ASSERT_TRUE((*t)->set(r, 0, test::num(1)));
    ASSERT_TRUE((*t)->set(r, 1, Value::memo("old text")));
    ASSERT_TRUE((*t)->append(r));
  }
  auto disk_note = [&] {
    Session other;
    auto a = other.use(path);
    return a ? test::text_of(**a, "nota") : a.error().message;
  };
  Session s;
  auto a = s.use(path);
  ASSERT_TRUE(a);
  WorkArea& w = **a;
  ASSERT_TRUE(w.set_buffering(Buffering::OptimisticTable));
  ASSERT_TRUE(w.replace({{"nota", Value::memo("new")}}));
  EXPECT_EQ(test::text_of(w, "nota"), "new");
  EXPECT_EQ(*w.getfldstate("nota"), 2);
  EXPECT_EQ(w.oldval("nota")->text(), "old text");
  EXPECT_EQ(disk_note(), "old text");
  auto e = evaluate("nota + '!'", s, s.settings());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text(), "new!");

  EXPECT_EQ(w.tablerevert(true), 1);
  EXPECT_EQ(test::text_of(w, "nota"), "old text");
  ASSERT_TRUE(w.replace({{"nota", Value::memo("committed")}}));
  ASSERT_TRUE(*w.tableupdate(1));
  EXPECT_EQ(disk_note(), "committed");
  ASSERT_TRUE(w.append_blank());
  ASSERT_TRUE(w.replace({{"id", test::num(2)}, {"nota", Value::memo("appended")}}));
  ASSERT_TRUE(*w.tableupdate(1));
  ASSERT_TRUE(w.go(2));
  EXPECT_EQ(test::text_of(w, "nota"), "appended");
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST_F(BufferingTest, VisibleRecordsListsTheRowsWithoutLeavingTheChangedRow) {
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticRow);
  ASSERT_TRUE(a.set_filter("qty > 15"));
  ASSERT_TRUE(a.go(2));
  ASSERT_TRUE(a.replace({{"name", txt("saiba")}}));
  auto rows = a.visible_records();
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(*rows, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(a.recno(), 2);
  EXPECT_FALSE(a.eof());
  EXPECT_EQ(*a.getfldstate("name"), 2);
  EXPECT_EQ(text_of(a, "name"), "saiba");
  EXPECT_EQ(disk(), initial_);
  // Leaving the row still commits it afterwards.
  ASSERT_TRUE(a.go(3));
  EXPECT_EQ(disk()[1], "2:saiba:20");

  ASSERT_TRUE(a.go_eof());
  rows = a.visible_records();
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 2u);
  EXPECT_TRUE(a.eof());
}

TEST_F(BufferingTest, AFailedImplicitCommitKeepsThePointerOnTheRow) {
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticRow);
  ASSERT_TRUE(a.go(1));
  ASSERT_TRUE(a.replace({{"qty", num(11)}}));
  ASSERT_EQ(test::run_child([&] {
              Session other;
              auto b = other.use(file("stock.dbf"));
              return b && (*b)->go(1) && (*b)->replace({{"qty", num(12)}}) ? 0 : 1;
            }),
            0);
  Status moved = a.skip();
  EXPECT_EQ(moved.error().number, err::kUpdateConflict);
  EXPECT_EQ(a.recno(), 1);
  EXPECT_EQ(disk()[0], "1:cui:12");
  EXPECT_EQ(a.tablerevert(), 1);
  EXPECT_TRUE(a.skip());
  EXPECT_EQ(a.recno(), 2);
}

TEST_F(BufferingTest, CandidateKeyViolationRefusesTheRowAndKeepsIt) {
  {
    Session s;
    UseOptions o;
    o.mode = dbf::OpenMode::Exclusive;
    auto a = s.use(file("stock.dbf"), o);
    ASSERT_TRUE(a);
    cdx::TagSpec t;
    t.expression = "id";
    t.tag = "id";
    t.candidate = true;
    ASSERT_TRUE((*a)->index_on(t));
  }
  Session s;
  WorkArea& a = open(s, Buffering::OptimisticTable);
  ASSERT_TRUE(a.append_blank());
  ASSERT_TRUE(a.replace({{"id", num(2)}, {"name", txt("dublura")}}));
  ASSERT_TRUE(a.append_blank());
  ASSERT_TRUE(a.replace({{"id", num(7)}}));
  std::vector<int32_t> failed;
  auto ok = a.tableupdate(2, false, &failed);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(*ok);
  EXPECT_EQ(failed, (std::vector<int32_t>{-1}));
  EXPECT_EQ(s.errors().front().number, err::kUniquenessViolated);
  EXPECT_EQ(disk(), (std::vector<std::string>{"1:cui:10", "2:surub:20", "3:piulita:30", "7::0"}));
  EXPECT_EQ(a.getnextmodified(0), -1);
}

}  // namespace
}  // namespace rt
