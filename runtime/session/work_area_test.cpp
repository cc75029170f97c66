// Navigation, LOCATE / SCAN / COUNT and record changes of a work area over a real table.
#include "runtime/session/work_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "runtime/session/session.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::num;
using test::text_of;
using test::txt;

class WorkAreaTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Records 2 and 5 are deleted.
    test::make_stock(file("stock.dbf"), {{1, "cui", 10},
                                         {2, "surub", 0, true},
                                         {3, "piulita", 5},
                                         {4, "saiba", 0},
                                         {5, "diblu", 7, true},
                                         {6, "cheie", 2}});
  }
  WorkArea& open(Session& s) {
    auto a = s.use(file("stock.dbf"));
    EXPECT_TRUE(a) << a.error().message;
    return **a;
  }
};

std::vector<int> forward(WorkArea& a) {
  std::vector<int> out;
  EXPECT_TRUE(a.go_top());
  while (!a.eof()) {
    out.push_back(a.recno());
    EXPECT_TRUE(a.skip());
  }
  return out;
}

std::vector<int> backward(WorkArea& a) {
  std::vector<int> out;
  EXPECT_TRUE(a.go_bottom());
  while (!a.bof() && !a.eof()) {
    out.push_back(a.recno());
    EXPECT_TRUE(a.skip(-1));
  }
  return out;
}

TEST_F(WorkAreaTest, NavigationFollowsFilterAndDeleted) {
  struct Case {
    std::string filter;
    bool deleted;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {"", false, {1, 2, 3, 4, 5, 6}}, {"", true, {1, 3, 4, 6}}, {"qty > 0", false, {1, 3, 5, 6}},
      {"qty > 0", true, {1, 3, 6}},    {"qty > 100", false, {}}, {"id >= 5", true, {6}},
      {"DELETED()", false, {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter + (c.deleted ? " / DELETED ON" : " / DELETED OFF"));
    Session s;
    s.settings().deleted = c.deleted;
    WorkArea& a = open(s);
    ASSERT_TRUE(a.set_filter(c.filter));
    EXPECT_EQ(forward(a), c.rows);
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(a.recno(), 7);  // RECCOUNT() + 1 at EOF
    std::vector<int> back(c.rows.rbegin(), c.rows.rend());
    EXPECT_EQ(backward(a), back);
    if (c.rows.empty()) {
      EXPECT_TRUE(a.eof() && a.bof());
    } else {
      // BOF stays on the first visible record.
      EXPECT_TRUE(a.bof());
      EXPECT_EQ(a.recno(), c.rows.front());
    }
  }
}

TEST_F(WorkAreaTest, SkipPastEndsAndGoErrors) {
  Session s;
  s.settings().deleted = true;
  WorkArea& a = open(s);
  ASSERT_TRUE(a.go_top());
  ASSERT_TRUE(a.skip(2));
  EXPECT_EQ(a.recno(), 4);
  ASSERT_TRUE(a.skip(10));
  EXPECT_TRUE(a.eof());
  EXPECT_EQ(text_of(a, "name"), "");  // the phantom record is blank
  EXPECT_EQ(a.skip(1).error().number, err::kEndOfFile);
  ASSERT_TRUE(a.skip(-1));
  EXPECT_EQ(a.recno(), 6);
  ASSERT_TRUE(a.go(2));  // GO ignores SET DELETED
  EXPECT_EQ(text_of(a, "name"), "surub");
  EXPECT_TRUE(a.deleted());
  Status bad = a.go(9);
  EXPECT_EQ(bad.error().number, err::kRecordOutOfRange);
  EXPECT_EQ(a.recno(), 2);
  EXPECT_EQ(s.errors().front().number, err::kRecordOutOfRange);
}

TEST_F(WorkAreaTest, LocateContinueScanAndCount) {
  Session s;
  WorkArea& a = open(s);
  ASSERT_TRUE(a.locate("qty > 4"));
  EXPECT_TRUE(a.found());
  EXPECT_EQ(a.recno(), 1);
  ASSERT_TRUE(a.continue_locate());
  EXPECT_EQ(a.recno(), 3);
  ASSERT_TRUE(a.continue_locate());
  EXPECT_EQ(a.recno(), 5);
  ASSERT_TRUE(a.continue_locate());
  EXPECT_FALSE(a.found());
  EXPECT_TRUE(a.eof());

  std::vector<int> seen;
  Scope sc = Scope::all().for_("qty > 0").while_("id < 6");
  ASSERT_TRUE(a.scan(sc, [&]() -> Result<bool> {
    seen.push_back(a.recno());
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(a.recno(), 6);  // where the WHILE stopped

  EXPECT_EQ(*a.count(), 6u);
  EXPECT_EQ(*a.count(Scope::where("qty = 0")), 2u);
  ASSERT_TRUE(a.go(3));
  EXPECT_EQ(*a.count(Scope::next(2)), 2u);
  EXPECT_EQ(a.recno(), 4);

  s.settings().deleted = true;
  EXPECT_EQ(*a.count(), 4u);
  EXPECT_FALSE(a.locate("name = 'diblu'").is_ok() && a.found());
  EXPECT_EQ(a.locate("nosuchfield > 1").error().number, err::kVariableNotFound);
}

TEST_F(WorkAreaTest, ReplaceDeleteRecallAndBlankWriteTheTable) {
  {
    Session s;
    WorkArea& a = open(s);
    ASSERT_TRUE(a.go(3));
    ASSERT_TRUE(a.replace({{"qty", num(42)}}));  // the current record only
    ASSERT_TRUE(
        a.replace_expr({{"qty", "qty + 1"}, {"name", "UPPER(name)"}}, Scope::where("id >= 4")));
    ASSERT_TRUE(a.recall(Scope::all()));
    ASSERT_TRUE(a.delete_records(Scope::where("qty = 1")));
    ASSERT_TRUE(a.go(1));
    ASSERT_TRUE(a.blank());
    EXPECT_EQ(a.replace({{"nosuch", num(1)}}).error().number, err::kFieldNotFound);
  }
  Session s;
  WorkArea& a = open(s);
  std::vector<std::string> rows;
  ASSERT_TRUE(a.scan({}, [&]() -> Result<bool> {
    rows.push_back(text_of(a, "id") + ":" + text_of(a, "name") + ":" + text_of(a, "qty") +
                   (a.deleted() ? "*" : ""));
    return true;
  }));
  EXPECT_EQ(rows, (std::vector<std::string>{"0::0", "2:surub:0", "3:piulita:42", "4:SAIBA:1*",
                                            "5:DIBLU:8", "6:CHEIE:3"}));
}

TEST_F(WorkAreaTest, ScatterGatherAndInsert) {
  Session s;
  WorkArea& a = open(s);
  ASSERT_TRUE(a.go(3));
  auto rec = a.scatter();
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->size(), 3u);
  EXPECT_EQ((*rec)[1].first, "name");
  ASSERT_TRUE(s.insert_into("stock", *rec));
  EXPECT_EQ(a.recno(), 7);
  EXPECT_EQ(text_of(a, "name"), "piulita");
  ASSERT_TRUE(a.gather({{"name", txt("nou")}, {"notafield", num(1)}}));
  EXPECT_EQ(text_of(a, "name"), "nou");
  EXPECT_EQ(text_of(a, "qty"), "5");
  auto blank = a.scatter({"qty"}, true, true);
  ASSERT_TRUE(blank);
  EXPECT_EQ((*blank)[0].second.number(), Decimal(0));
  ASSERT_TRUE(a.append_blank());
  EXPECT_EQ(a.reccount(), 8u);
  EXPECT_EQ(text_of(a, "name"), "");
}

TEST_F(WorkAreaTest, ScanSeesWritesOfAnotherAliasToRowsAhead) {
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("fma")));
  UseOptions o = test::as("fma1");
  o.again = true;
  ASSERT_TRUE(s.use(file("stock.dbf"), o));
  WorkArea& fma = *s.area("fma");
  WorkArea& fma1 = *s.area("fma1");
  std::vector<std::string> seen;
  ASSERT_TRUE(fma.scan({}, [&]() -> Result<bool> {
    seen.push_back(text_of(fma, "qty"));
    if (fma.recno() < 6) {
      if (Status st = fma1.go(fma.recno() + 1); !st) return st;
      if (Status st = fma1.replace({{"qty", num(100 + fma.recno())}}); !st) return st;
    }
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "101", "102", "103", "104", "105"}));
}

TEST_F(WorkAreaTest, AlterTableKeepsRowsAndNeedsExclusiveUse) {
  Session s;
  WorkArea& shared = open(s);
  EXPECT_FALSE(shared.add_column({"extra", 'L', 0, 0}));
  s.close_all();
  UseOptions o;
  o.mode = dbf::OpenMode::Exclusive;
  auto a = s.use(file("stock.dbf"), o);
  ASSERT_TRUE(a);
  ASSERT_TRUE((*a)->add_column({"extra", 'C', 4, 0}));
  ASSERT_TRUE((*a)->alter_column("name", {"name", 'C', 20, 0}));
  ASSERT_TRUE((*a)->drop_column("qty"));
  ASSERT_TRUE((*a)->go(3));
  EXPECT_EQ((*a)->fcount(), 3u);
  EXPECT_EQ((*a)->afields()[1].width, 20);
  EXPECT_EQ(text_of(**a, "name"), "piulita");
  EXPECT_EQ((*a)->reccount(), 6u);
}

TEST_F(WorkAreaTest, RelationPositionsTheChildByRecordNumber) {
  test::make_stock(file("parent.dbf"), {{3, "a", 0}, {9, "b", 0}, {6, "c", 0}});
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("child")));
  ASSERT_TRUE(s.use(file("parent.dbf"), test::as("par")));
  WorkArea& par = *s.area("par");
  WorkArea& child = *s.area("child");
  ASSERT_TRUE(par.set_relation("id", "child"));
  ASSERT_TRUE(par.go_top());
  EXPECT_EQ(text_of(child, "name"), "piulita");
  ASSERT_TRUE(par.skip());
  EXPECT_TRUE(child.eof());
  ASSERT_TRUE(par.skip());
  EXPECT_EQ(text_of(child, "name"), "cheie");
  // A filter of the parent may read the child through the relation.
  ASSERT_TRUE(par.set_filter("child.qty > 3"));
  ASSERT_TRUE(par.go_top());
  EXPECT_EQ(par.recno(), 1);
  ASSERT_TRUE(par.skip());
  EXPECT_TRUE(par.eof());
  ASSERT_EQ(par.relations().size(), 1u);
  EXPECT_EQ(par.relations()[0].target, "child");
  auto rel =
      evaluate("RELATION(1, 'par') + '>' + TARGET(1, 'par') + TARGET(2, 'par')", s, s.settings());
  ASSERT_TRUE(rel) << rel.error().message;
  EXPECT_EQ(rel->text(), "id>CHILD");
  ASSERT_TRUE(s.close("child"));
  EXPECT_TRUE(par.relations().empty());
}

// While the relations are held the parent's moves leave the child where it stands, except as
// a filter judges a record through it; the first move after the hold positions it again.
TEST_F(WorkAreaTest, HeldRelationsLeaveTheChildUntilTheNextMoveButNotForAFilter) {
  test::make_stock(file("parent.dbf"), {{3, "a", 0}, {9, "b", 0}, {6, "c", 0}});
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("child")));
  ASSERT_TRUE(s.use(file("parent.dbf"), test::as("par")));
  WorkArea& par = *s.area("par");
  WorkArea& child = *s.area("child");
  ASSERT_TRUE(par.set_relation("id", "child"));
  ASSERT_TRUE(par.go_top());
  ASSERT_EQ(child.recno(), 3);
  {
    const WorkArea::RelationsHeld held(par);
    ASSERT_TRUE(par.skip());
    ASSERT_TRUE(par.skip());
    EXPECT_EQ(par.recno(), 3);
    EXPECT_EQ(child.recno(), 3) << "left where the first record put it";
  }
  ASSERT_TRUE(par.go(3));
  EXPECT_EQ(text_of(child, "name"), "cheie");
  // A filter through the relation sees the same records with the relations held.
  ASSERT_TRUE(par.set_filter("child.qty > 3"));
  std::vector<int32_t> walked;
  {
    const WorkArea::RelationsHeld held(par);
    ASSERT_TRUE(par.go_top());
    while (!par.eof()) {
      walked.push_back(par.recno());
      ASSERT_TRUE(par.skip());
    }
  }
  EXPECT_EQ(walked, std::vector<int32_t>{1});
  auto visible = par.visible_records();
  ASSERT_TRUE(visible);
  EXPECT_EQ(*visible, std::vector<int32_t>{1});
}

// A stretch's images go into the first entries of the vector it is given, over what they
// held (a walk hands on the memory of the one before), and the entries beyond are left alone.
TEST_F(WorkAreaTest, AStretchWritesItsImagesOverTheEntriesThereAndLeavesTheRest) {
  Session s;
  WorkArea& a = open(s);
  std::vector<std::string> images = {"old1", "old2", "old3", "old4"};
  auto got = a.visible_records(0, -1, 2, &images);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(*got, (std::vector<int32_t>{6, 5}));
  ASSERT_EQ(images.size(), 4u);
  for (size_t k = 0; k < 2; ++k) {
    ASSERT_TRUE(a.go((*got)[k]));
    EXPECT_EQ(images[k], a.record().bytes) << "record " << (*got)[k];
  }
  EXPECT_EQ(images[2], "old3");
  EXPECT_EQ(images[3], "old4");
  // A vector shorter than the stretch grows by the records beyond it.
  std::vector<std::string> one = {"old"};
  got = a.visible_records(0, 1, 3, &one);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(one.size(), 3u);
  ASSERT_TRUE(a.go(3));
  EXPECT_EQ(one[2], a.record().bytes);
}

TEST_F(WorkAreaTest, SkipListSourceAndWriteGenerationAreKeptPerArea) {
  Session s;
  WorkArea& a = open(s);
  EXPECT_EQ(a.skip_list(), "");
  EXPECT_EQ(a.source().type, 3);
  a.set_skip("child,other");
  EXPECT_EQ(a.skip_list(), "child,other");
  a.set_source({2, "select * from x"});
  EXPECT_EQ(a.source().type, 2);
  EXPECT_EQ(a.source().sql, "select * from x");

  // Every write through any area of the shared file counts; reads do not.
  ASSERT_TRUE(s.use(file("stock.dbf"), [] {
    UseOptions o = test::as("again");
    o.again = true;
    return o;
  }()));
  WorkArea& again = *s.area("again");
  const uint64_t before = a.write_generation();
  ASSERT_TRUE(a.go_top());
  EXPECT_EQ(a.write_generation(), before);
  ASSERT_TRUE(again.go_top());
  ASSERT_TRUE(again.replace({{"qty", num(3)}}));
  EXPECT_GT(a.write_generation(), before);
  EXPECT_EQ(again.skip_list(), "");
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

class OrderedAreaTest : public WorkAreaTest {
 protected:
  void SetUp() override {
    WorkAreaTest::SetUp();
    Session s;
    UseOptions o;
    o.mode = dbf::OpenMode::Exclusive;
    auto a = s.use(file("stock.dbf"), o);
    ASSERT_TRUE(a);
    cdx::TagSpec by_name;
    by_name.expression = "name";
    by_name.tag = "name";
    ASSERT_TRUE((*a)->index_on(by_name));
    cdx::TagSpec down;
    down.expression = "id";
    down.tag = "iddesc";
    down.descending = true;
    ASSERT_TRUE((*a)->index_on(down));
  }
};

// The stamp of the others' writes: a write through this session (any of its areas) leaves it,
// a write through another opening of the table (another station) changes it, reads never do;
// a table without an index file cannot tell.
TEST_F(OrderedAreaTest, TheOthersStampChangesWithTheWritesOfAnotherOpeningOnly) {
  Session s;
  WorkArea& a = open(s);
  const std::optional<uint64_t> first = a.others_stamp();
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(a.go_top());
  ASSERT_TRUE(a.replace({{"qty", num(11)}}));
  ASSERT_TRUE(a.append_blank());
  EXPECT_EQ(a.others_stamp(), first) << "this session's own writes";

  Session other;
  WorkArea& b = open(other);
  ASSERT_TRUE(b.go_bottom());
  EXPECT_EQ(a.others_stamp(), first) << "a read";
  ASSERT_TRUE(b.replace({{"qty", num(4)}}));
  const std::optional<uint64_t> changed = a.others_stamp();
  ASSERT_TRUE(changed.has_value());
  EXPECT_NE(changed, first) << "another opening changed a record in place";
  ASSERT_TRUE(b.delete_records());
  EXPECT_NE(a.others_stamp(), changed) << "and deleted it";
  EXPECT_EQ(b.others_stamp(), b.others_stamp());

  Session plain;
  test::make_stock(file("plain.dbf"), {{1, "cui", 10}});
  auto p = plain.use(file("plain.dbf"));
  ASSERT_TRUE(p);
  EXPECT_FALSE((*p)->others_stamp().has_value());
}

TEST_F(OrderedAreaTest, SetIndexToClosesTheFurtherFilesAndEndsAnOrderFromThem) {
  Session s;
  WorkArea& a = open(s);
  cdx::TagSpec qty;
  qty.expression = "qty";
  qty.tag = "qty";
  qty.of_file = file("extra.cdx");
  ASSERT_TRUE(a.index_on(qty));
  ASSERT_EQ(a.index_files().size(), 2u);
  EXPECT_EQ(a.order(), "QTY");
  auto described = a.tag_descriptions();
  ASSERT_TRUE(described);
  ASSERT_EQ(described->size(), 3u);
  EXPECT_TRUE((*described)[0].structural);
  EXPECT_FALSE((*described)[2].structural);
  EXPECT_EQ((*described)[2].name, "QTY");

  ASSERT_TRUE(a.close_index_files());
  EXPECT_EQ(a.index_files().size(), 1u);
  EXPECT_EQ(a.tags(), (std::vector<std::string>{"NAME", "IDDESC"}));
  EXPECT_EQ(a.order(), "");
  EXPECT_EQ(forward(a), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(std::filesystem::exists(file("extra.cdx")));  // closed, not deleted
  // An order of the structural index outlives the close.
  ASSERT_TRUE(a.set_index_additive(file("extra.cdx")));
  ASSERT_TRUE(a.set_order("name"));
  ASSERT_TRUE(a.close_index_files());
  EXPECT_EQ(a.order(), "NAME");
  EXPECT_EQ(forward(a), (std::vector<int>{6, 1, 5, 3, 4, 2}));
}

TEST_F(OrderedAreaTest, NavigationFollowsOrderFilterAndDeleted) {
  struct Case {
    std::string order;
    std::string filter;
    bool deleted;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {"name", "", false, {6, 1, 5, 3, 4, 2}},   {"name", "", true, {6, 1, 3, 4}},
      {"name", "qty > 0", false, {6, 1, 5, 3}},  {"name", "qty > 0", true, {6, 1, 3}},
      {"iddesc", "", false, {6, 5, 4, 3, 2, 1}}, {"iddesc", "qty > 0", true, {6, 3, 1}},
      {"", "qty > 0", true, {1, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order + " / " + c.filter + (c.deleted ? " / DELETED ON" : ""));
    Session s;
    s.settings().deleted = c.deleted;
    WorkArea& a = open(s);
    ASSERT_TRUE(a.set_order(c.order));
    ASSERT_TRUE(a.set_filter(c.filter));
    EXPECT_EQ(forward(a), c.rows);
    std::vector<int> back(c.rows.rbegin(), c.rows.rend());
    EXPECT_EQ(backward(a), back);
    // SKIP from a record reached by GO continues in the order.
    if (c.rows.size() >= 2) {
      ASSERT_TRUE(a.go(c.rows[0]));
      ASSERT_TRUE(a.skip());
      EXPECT_EQ(a.recno(), c.rows[1]);
    }
  }
}

TEST_F(OrderedAreaTest, SetKeyLimitsTheWalkToTheKeyRange) {
  struct Case {
    std::string order;
    Value lo, hi;
    std::string filter;
    bool deleted;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {"name", txt("c"), txt("c"), "", false, {6, 1}},
      {"name", txt("d"), txt("s"), "", false, {5, 3, 4, 2}},
      {"name", txt("d"), txt("s"), "", true, {3, 4}},
      {"name", txt("d"), txt("pz"), "", false, {5, 3}},
      {"name", txt("x"), txt("x"), "", false, {}},
      {"name", txt("a"), txt("d"), "qty > 0", false, {6, 1, 5}},
      {"iddesc", num(2), num(4), "", false, {4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order + " " + c.lo.display({}) + ".." + c.hi.display({}) + " " + c.filter);
    Session s;
    s.settings().deleted = c.deleted;
    WorkArea& a = open(s);
    ASSERT_TRUE(a.set_order(c.order));
    ASSERT_TRUE(a.set_filter(c.filter));
    ASSERT_TRUE(a.set_key_range(c.lo, c.hi));
    EXPECT_EQ(forward(a), c.rows);
    std::vector<int> back(c.rows.rbegin(), c.rows.rend());
    EXPECT_EQ(backward(a), back);
    EXPECT_EQ(*a.count(), c.rows.size());
  }
  Session s;
  WorkArea& a = open(s);
  EXPECT_EQ(a.set_key(txt("c")).error().number, 26);  // no order
  ASSERT_TRUE(a.set_order("name"));
  ASSERT_TRUE(a.set_key(txt("c")));
  ASSERT_TRUE(a.set_order("iddesc"));  // a new order ends the key
  EXPECT_EQ(*a.count(), 6u);
}

// A range set again on the same order replaces the bounds the walk compares with, also when
// the order was left and taken again (a kept order) and with the same value as a bound before.
TEST_F(OrderedAreaTest, SetKeyAgainWalksTheNewRange) {
  Session s;
  WorkArea& a = open(s);
  ASSERT_TRUE(a.set_order("name"));
  const struct {
    const char* order;  // set before the range; "" keeps the order
    Value lo, hi;
    std::vector<int> rows;
  } steps[] = {
      {"", txt("d"), txt("s"), {5, 3, 4, 2}},
      {"", txt("c"), txt("c"), {6, 1}},
      {"", txt("d"), txt("pz"), {5, 3}},
      {"iddesc", num(2), num(4), {4, 3, 2}},
      {"name", txt("c"), txt("d"), {6, 1, 5}},
      {"", txt("d"), txt("d"), {5}},
      {"", txt("x"), txt("x"), {}},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(std::string(st.order) + " " + st.lo.display({}) + ".." + st.hi.display({}));
    if (*st.order) {
      ASSERT_TRUE(a.set_order(st.order));
    }
    ASSERT_TRUE(a.set_key_range(st.lo, st.hi));
    EXPECT_EQ(forward(a), st.rows);
    std::vector<int> back(st.rows.rbegin(), st.rows.rend());
    EXPECT_EQ(backward(a), back);
  }
}

// Under SET KEY a row is judged by its key as the area holds it: a buffered row whose new key
// went before the range is out of the walk, though the tag still has its old key inside it.
TEST_F(OrderedAreaTest, SetKeyJudgesABufferedRowByItsBufferedKey) {
  Session s;
  WorkArea& a = open(s);
  ASSERT_TRUE(a.set_buffering(Buffering::OptimisticTable));
  ASSERT_TRUE(a.go(3));
  ASSERT_TRUE(a.replace({{"name", txt("arc")}}));
  ASSERT_TRUE(a.set_order("name"));
  ASSERT_TRUE(a.set_key_range(txt("d"), txt("s")));
  EXPECT_EQ(forward(a), (std::vector<int>{5, 4, 2}));
}

TEST_F(OrderedAreaTest, SeekUnderExactNearDeletedAndFilter) {
  struct Case {
    std::string key;
    bool exact, near, deleted;
    std::string filter;
    bool found;
    int recno;  // 7 = EOF
  };
  const std::vector<Case> cases = {
      {"pi", false, false, false, "", true, 3}, {"pi", true, false, false, "", false, 7},
      {"pi", true, true, false, "", false, 3},  {"cui", true, false, false, "", true, 1},
      {"d", false, false, false, "", true, 5},  {"d", false, false, true, "", false, 7},
      {"d", false, true, true, "", false, 3},   {"c", false, false, false, "qty > 5", true, 1},
      {"zz", false, true, false, "", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + (c.exact ? " exact" : "") + (c.near ? " near" : "") +
                 (c.deleted ? " deleted" : "") + " " + c.filter);
    Session s;
    s.settings().exact = c.exact;
    s.settings().near = c.near;
    s.settings().deleted = c.deleted;
    WorkArea& a = open(s);
    ASSERT_TRUE(a.set_order("NAME"));
    ASSERT_TRUE(a.set_filter(c.filter));
    auto hit = a.seek(txt(c.key));
    ASSERT_TRUE(hit) << hit.error().message;
    EXPECT_EQ(*hit, c.found);
    EXPECT_EQ(a.found(), c.found);
    EXPECT_EQ(a.recno(), c.recno);
    EXPECT_EQ(a.eof(), c.recno == 7);
  }
}

// An area that goes back to a tag it left walks it as before, and sees the tag as it is when
// the tags changed meanwhile: here, or in another session once this one has read the index.
TEST_F(OrderedAreaTest, BackToAnOrderItLeftTheAreaSeesTheTagAsItIsNow) {
  Session s;
  UseOptions o;
  o.mode = dbf::OpenMode::Shared;
  auto opened = s.use(file("stock.dbf"), o);
  ASSERT_TRUE(opened);
  WorkArea& a = **opened;
  ASSERT_TRUE(a.set_order("name"));
  const std::vector<int> by_name = forward(a);
  ASSERT_TRUE(a.set_order("iddesc"));
  const std::vector<int> by_id = forward(a);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(a.set_order("name"));
    EXPECT_EQ(forward(a), by_name);
    ASSERT_TRUE(a.set_order("IDDESC"));
    EXPECT_EQ(forward(a), by_id);
  }
  ASSERT_TRUE(a.set_order("name"));
  ASSERT_TRUE(a.set_order("iddesc"));

  // Made again here, with another key: the next switch takes the new tag.
  cdx::TagSpec again;
  again.tag = "name";
  again.expression = "upper(name)";
  ASSERT_TRUE(a.delete_tag("name"));
  ASSERT_TRUE(a.index_on(again));
  ASSERT_TRUE(a.set_order("iddesc"));
  ASSERT_TRUE(a.set_order("name"));
  EXPECT_EQ(a.current_order()->key_expression(), "upper(name)");
  ASSERT_TRUE(a.set_order("iddesc"));

  // Dropped and made again by another session: once this area has read the index (a walk),
  // the switch back finds the tag as the other session left it.
  {
    Session other;
    auto b = other.use(file("stock.dbf"), o);
    ASSERT_TRUE(b);
    ASSERT_TRUE((*b)->delete_tag("name"));
    cdx::TagSpec third;
    third.tag = "name";
    third.expression = "str(id,4)+name";
    ASSERT_TRUE((*b)->index_on(third));
  }
  EXPECT_EQ(forward(a), by_id);
  ASSERT_TRUE(a.set_order("name"));
  EXPECT_EQ(a.current_order()->key_expression(), "str(id,4)+name");
  EXPECT_EQ(forward(a), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // A tag that is gone is not found, and the order stays.
  {
    Session other;
    auto b = other.use(file("stock.dbf"), o);
    ASSERT_TRUE(b);
    ASSERT_TRUE((*b)->delete_tag("iddesc"));
  }
  EXPECT_EQ(forward(a), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a.set_order("iddesc").error().number, err::kTagNotFound);
  EXPECT_EQ(a.order(), "NAME");
}

TEST_F(OrderedAreaTest, OrderFunctionsAndRelationBySeek) {
  test::make_stock(file("parent.dbf"), {{1, "saiba", 0}, {2, "nimic", 0}});
  Session s;
  WorkArea& child = open(s);
  ASSERT_TRUE(child.set_order("name"));
  EXPECT_EQ(child.order(), "NAME");
  EXPECT_EQ(child.tags(), (std::vector<std::string>{"NAME", "IDDESC"}));
  EXPECT_EQ(child.set_order("nosuch").error().number, err::kTagNotFound);
  EXPECT_EQ(child.order(), "NAME");
  auto key = evaluate("KEY() + '/' + TAG(2) + '/' + ORDER()", s, s.settings());
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_EQ(key->text(), "name/IDDESC/NAME");
  auto seek = evaluate("SEEK('cheie')", s, s.settings());
  ASSERT_TRUE(seek) << seek.error().message;
  EXPECT_TRUE(seek->logical());
  EXPECT_EQ(child.recno(), 6);

  ASSERT_TRUE(s.use(file("parent.dbf"), test::as("par")));
  WorkArea& par = *s.area("par");
  ASSERT_TRUE(par.set_relation("name", "stock"));
  ASSERT_TRUE(par.go_top());
  EXPECT_EQ(child.recno(), 4);
  ASSERT_TRUE(par.skip());
  EXPECT_TRUE(child.eof());
}

// A stretch in key order over a table larger than the order's read-ahead: what
// visible_records gives (taking runs of records from what the order read ahead) is the walk of
// single SKIPs, from either end (right after GO TOP / GO BOTTOM to the same end, whose batch
// it grows, or without) and from a record, with SET DELETED on and off, in an ascending and a
// descending tag; each image is its record as on disk.
class StretchAreaTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Names in another order than the records; every seventh record deleted.
    std::vector<test::StockRow> rows;
    for (int i = 1; i <= 150; ++i)
      rows.push_back({i, "n" + std::to_string((i * 37) % 151 + 1000), i, i % 7 == 0});
    test::make_stock(file("big.dbf"), rows);
    Session s;
    UseOptions o;
    o.mode = dbf::OpenMode::Exclusive;
    auto a = s.use(file("big.dbf"), o);
    ASSERT_TRUE(a);
    for (auto [expr, tag, down] : {std::tuple{"name", "name", false}, {"id", "iddesc", true}}) {
      cdx::TagSpec spec;
      spec.expression = expr;
      spec.tag = tag;
      spec.descending = down;
      ASSERT_TRUE((*a)->index_on(spec));
    }
  }
};

// The records a walk of single SKIPs meets.
std::vector<int32_t> stepped(WorkArea& a, int32_t from, int dir, size_t at_most) {
  std::vector<int32_t> out;
  Status s = from == 0 ? (dir > 0 ? a.go_top() : a.go_bottom()) : a.go(from);
  if (s && from != 0) s = a.skip(dir);
  while (s && !a.eof() && !(dir < 0 && a.bof()) && out.size() < at_most) {
    out.push_back(a.recno());
    s = a.skip(dir);
  }
  EXPECT_TRUE(s) << s.error().message;
  return out;
}

TEST_F(StretchAreaTest, AStretchInKeyOrderIsTheWalkOfSingleSkips) {
  struct Case {
    const char* tag;
    bool deleted;
    bool end_first;  // a move to the same end just before (its read-ahead then grows)
    int32_t from;
    int dir;
    size_t at_most;
  };
  const std::vector<Case> cases = {
      {"name", false, true, 0, -1, 1},    {"name", false, true, 0, -1, 15},
      {"name", false, true, 0, -1, 16},   {"name", false, true, 0, -1, 17},
      {"name", false, true, 0, -1, 40},   {"name", true, true, 0, -1, 40},
      {"name", true, false, 0, -1, 40},   {"name", false, true, 0, -1, 500},
      {"name", true, true, 0, 1, 40},     {"name", false, false, 0, 1, 500},
      {"name", true, false, 50, -1, 40},  {"name", true, false, 50, 1, 100},
      {"iddesc", true, true, 0, -1, 40},  {"iddesc", false, true, 0, 1, 33},
      {"iddesc", true, false, 75, 1, 60}, {"iddesc", false, false, 75, -1, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " deleted " << c.deleted << " from " << c.from
                                    << " dir " << c.dir << " n " << c.at_most);
    Settings set;
    set.deleted = c.deleted;
    Session walked(set), single(set);
    UseOptions o;
    o.order = c.tag;
    auto a = walked.use(file("big.dbf"), o);
    auto b = single.use(file("big.dbf"), o);
    ASSERT_TRUE(a && b);
    WorkArea& w = **a;
    if (c.end_first) {
      ASSERT_TRUE(c.dir > 0 ? w.go_top() : w.go_bottom());
    }
    const int32_t here = w.recno();
    std::vector<std::string> images;
    auto got = w.visible_records(c.from, c.dir, c.at_most, &images);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, stepped(**b, c.from, c.dir, c.at_most));
    EXPECT_EQ(w.recno(), here);
    ASSERT_GE(images.size(), got->size());
    for (size_t k = 0; k < got->size(); ++k) {
      dbf::Record disk;
      ASSERT_TRUE(w.table().read(static_cast<uint32_t>((*got)[k]), disk));
      ASSERT_EQ(images[k], disk.bytes) << "record " << (*got)[k];
    }
  }
}

// Under SET KEY a stretch takes runs too, each ending where the range does: what it gives is
// the walk of single SKIPs in either tag direction, with SET DELETED on and off, for bounds at
// the tag's first and last keys, an empty range, bounds shorter than the tag's key (a prefix)
// and records another opening appends between the stretches, inside the range and past it.
TEST_F(StretchAreaTest, AStretchUnderAKeyRangeIsTheWalkOfSingleSkips) {
  struct Case {
    const char* tag;
    Value lo, hi;
    bool deleted;
    int dir;
    size_t first;  // records the first stretch takes before the others append
    std::vector<test::StockRow> appended;
  };
  const std::vector<Case> cases = {
      {"name", txt("n1040"), txt("n1070"), false, 1, 500, {}},
      {"name", txt("n1040"), txt("n1070"), true, 1, 500, {}},
      {"name", txt("n1040"), txt("n1070"), true, -1, 500, {}},
      {"name", txt("n1001"), txt("n1150"), true, 1, 500, {}},
      {"name", txt("n1001"), txt("n1001"), false, 1, 500, {}},
      {"name", txt("n1150"), txt("n1150"), false, -1, 500, {}},
      {"name", txt("n1150"), txt("n1150"), false, 1, 500, {}},
      {"name", txt("n2"), txt("n3"), false, 1, 500, {}},
      {"name", txt("n1080"), txt("n1060"), false, 1, 500, {}},
      {"name", txt("n102"), txt("n104"), false, 1, 500, {}},
      {"name", txt("n102"), txt("n104"), true, -1, 500, {}},
      {"name", txt("n1"), txt("n1"), true, 1, 500, {}},
      {"iddesc", num(40), num(90), false, 1, 500, {}},
      {"iddesc", num(40), num(90), true, -1, 500, {}},
      {"iddesc", num(1), num(150), true, 1, 500, {}},
      {"iddesc", num(150), num(150), false, 1, 500, {}},
      {"name",
       txt("n1040"),
       txt("n1070"),
       false,
       1,
       8,
       {{300, "n1050a", 1}, {301, "n1071", 1}, {302, "n1070", 1, true}}},
      {"name", txt("n1040"), txt("n1070"), true, -1, 8, {{303, "n1045", 1}, {304, "n1039", 1}}},
      {"iddesc", num(40), num(90), false, 1, 8, {{60, "x", 1}, {91, "y", 1}, {39, "z", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.tag << " " << c.lo.display({}) << ".." << c.hi.display({}) << " deleted "
                 << c.deleted << " dir " << c.dir << " appended " << c.appended.size());
    Settings set;
    set.deleted = c.deleted;
    Session walked(set), single(set), writer;
    UseOptions o;
    o.order = c.tag;
    auto a = walked.use(file("big.dbf"), o);
    auto w = writer.use(file("big.dbf"));
    ASSERT_TRUE(a && w);
    ASSERT_TRUE((*a)->set_key_range(c.lo, c.hi));
    std::vector<std::string> images;
    auto got = (*a)->visible_records(0, c.dir, c.first, &images);
    ASSERT_TRUE(got) << got.error().message;
    for (const test::StockRow& r : c.appended) {
      ASSERT_TRUE((*w)->append_blank());
      ASSERT_TRUE((*w)->replace({{"id", num(r.id)}, {"name", txt(r.name)}, {"qty", num(r.qty)}}));
      if (r.deleted) {
        ASSERT_TRUE((*w)->delete_records());
      }
    }
    if (got->size() == c.first) {
      auto rest = (*a)->visible_records(got->back(), c.dir, 500, &images);
      ASSERT_TRUE(rest) << rest.error().message;
      got->insert(got->end(), rest->begin(), rest->end());
    }
    auto b = single.use(file("big.dbf"), o);
    ASSERT_TRUE(b);
    ASSERT_TRUE((*b)->set_key_range(c.lo, c.hi));
    const std::vector<int32_t> expected = stepped(**b, 0, c.dir, 1000);
    EXPECT_EQ(*got, expected);
    if (!c.appended.empty()) {
      EXPECT_GT(expected.size(), c.first) << "the fixture walks on";
    }
  }
}

}  // namespace
}  // namespace rt
