#include "lib/environment/poz.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

rt::cdx::TagSpec tag(const char* expression, const char* name) {
  rt::cdx::TagSpec t;
  t.expression = expression;
  t.tag = name;
  return t;
}

rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }

int num(rt::WorkArea& a, const char* f) {
  auto v = a.value(f);
  return v && v->is_number() ? static_cast<int>(v->number().to_int64()) : -1;
}

// doc 1..3 ordered by nr; lin: two lines of doc 1, three of doc 2, ordered by doc and line;
// doc drives lin one to many.
class PozTest : public ::testing::Test {
 protected:
  PozTest() {
    EXPECT_TRUE(s.create_cursor("lin", "nr N(3), ln N(2)").is_ok());
    fill_lines({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}});
    EXPECT_TRUE(lin().index_on(tag("str(nr,3)+str(ln,2)", "nrln")).is_ok());
    EXPECT_TRUE(s.create_cursor("doc", "nr N(3)").is_ok());
    for (int nr : {1, 2, 3}) EXPECT_TRUE(s.insert_into("doc", {{"nr", N(nr)}}).is_ok());
    EXPECT_TRUE(doc().index_on(tag("nr", "nr")).is_ok());
    EXPECT_TRUE(doc().set_relation("str(nr,3)", "lin").is_ok());
    doc().set_skip("lin");
    EXPECT_TRUE(s.create_cursor("other", "x N(1)").is_ok());
  }
  void fill_lines(const std::vector<std::pair<int, int>>& rows) {
    for (auto [nr, ln] : rows)
      EXPECT_TRUE(s.insert_into("lin", {{"nr", N(nr)}, {"ln", N(ln)}}).is_ok());
  }
  rt::WorkArea& doc() { return *s.area("doc"); }
  rt::WorkArea& lin() { return *s.area("lin"); }
  // The master on document 2, the slave on its second line.
  void stand_on_doc2_line2() {
    ASSERT_TRUE(doc().seek(N(2)).is_ok());
    ASSERT_TRUE(lin().skip().is_ok());
    ASSERT_EQ(num(lin(), "ln"), 2);
  }
  rt::Session s;
};

TEST_F(PozTest, MasterAloneFindsItsIndexAndTheSlaveOfItsOneToManyList) {
  POZ p(s, "doc");
  EXPECT_TRUE(p.emindex);
  EXPECT_EQ(p.mtag, "NR");
  EXPECT_EQ(p.mkey, "nr");
  EXPECT_TRUE(p.doslave);
  EXPECT_EQ(p.slave, "lin");
  EXPECT_TRUE(p.eslindex);
  EXPECT_EQ(p.sltag, "NRLN");
  EXPECT_EQ(p.targ1(1), "lin");
  EXPECT_EQ(p.targ1(2), "");
}

TEST_F(PozTest, SaveAndGoByRecordNumberPutTheSlaveBackAfterTheMaster) {
  POZ p(s, "doc");
  stand_on_doc2_line2();
  const int32_t line = lin().recno();
  p.save();
  ASSERT_TRUE(doc().seek(N(1)).is_ok());
  ASSERT_TRUE(s.select("other").is_ok());
  EXPECT_TRUE(p.go());
  EXPECT_EQ(num(doc(), "nr"), 2);
  EXPECT_EQ(lin().recno(), line);
  EXPECT_EQ(s.alias(), "OTHER");
}

TEST_F(PozTest, SaveAndGoByKeySurviveARequeryThatRenumbersTheRows) {
  POZ p(s, "doc");
  stand_on_doc2_line2();
  p.save(true);
  // The re-query brings the same rows in another record order.
  ASSERT_TRUE(lin().zap().is_ok());
  fill_lines({{2, 3}, {2, 2}, {1, 1}, {2, 1}, {1, 2}});
  ASSERT_TRUE(doc().go_top().is_ok());
  ASSERT_TRUE(s.select("other").is_ok());
  EXPECT_TRUE(p.go(true));
  EXPECT_EQ(num(doc(), "nr"), 2);
  EXPECT_EQ(num(lin(), "nr"), 2);
  EXPECT_EQ(num(lin(), "ln"), 2);
  EXPECT_EQ(lin().order(), "NRLN");
  EXPECT_EQ(s.alias(), "OTHER");

  // A key no longer present: false, and the slave is not touched.
  ASSERT_TRUE(doc().seek(N(1)).is_ok());
  p.mpz = N(9);
  EXPECT_FALSE(p.go(true));
  EXPECT_TRUE(doc().eof());
}

TEST_F(PozTest, EndsOfFileEmptyMastersAndMissingIndexes) {
  {  // At end of file the master comes back on record 1.
    POZ p(s, "doc", false, false);
    ASSERT_TRUE(doc().set_order("").is_ok());
    ASSERT_TRUE(doc().go_eof().is_ok());
    p.save();
    EXPECT_EQ(p.mrn, 1);
    EXPECT_TRUE(p.go());
    EXPECT_EQ(doc().recno(), 1);
  }
  {  // Without an order, positioning by key still goes by record number.
    POZ p(s, "doc", true, false);
    EXPECT_FALSE(p.emindex);
    ASSERT_TRUE(doc().go(3).is_ok());
    p.save(true);
    ASSERT_TRUE(doc().go(1).is_ok());
    EXPECT_TRUE(p.go(true));
    EXPECT_EQ(doc().recno(), 3);
  }
  {  // An empty master saves 0 and cannot go back.
    ASSERT_TRUE(s.create_cursor("empty", "x N(1)").is_ok());
    POZ p(s, "empty");
    p.save();
    EXPECT_EQ(p.mrn, 0);
    EXPECT_FALSE(p.go());
    EXPECT_FALSE(p.ok);
  }
}

TEST_F(PozTest, ModeOneLeavesTheSlaveAlone) {
  POZ p(s, "doc");
  p.mode = 1;
  stand_on_doc2_line2();
  p.slrn = 77;
  p.save();
  EXPECT_EQ(p.slrn, 77);
  ASSERT_TRUE(doc().seek(N(1)).is_ok());
  EXPECT_TRUE(p.go());
  // The relation put the slave on the master's first line; nothing moved it further.
  EXPECT_EQ(num(lin(), "nr"), 2);
  EXPECT_EQ(num(lin(), "ln"), 1);
}

TEST_F(PozTest, SlaveChoiceFollowsTheArgumentsAndTheOneToManyList) {
  {
    POZ p(s, "doc", true, true, "lin");  // given: positioned by record number
    EXPECT_TRUE(p.doslave);
    EXPECT_FALSE(p.eslindex);
    stand_on_doc2_line2();
    const int32_t line = lin().recno();
    p.save(true);
    ASSERT_TRUE(doc().seek(N(1)).is_ok());
    EXPECT_TRUE(p.go(true));
    EXPECT_EQ(lin().recno(), line);
  }
  {
    POZ p(s, "doc", true, false);
    EXPECT_FALSE(p.doslave);
  }
  {
    doc().set_skip("other");
    POZ p(s, "doc");
    EXPECT_FALSE(p.doslave);
    EXPECT_EQ(p.slave, "");
  }
}

}  // namespace
}  // namespace lib
