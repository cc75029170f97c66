// The environment guard puts back what a routine changed, also when it leaves early.
#include "runtime/session/env_guard.h"

#include <gtest/gtest.h>

#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

class EnvGuardTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(file("stock.dbf"), {{1, "b", 1}, {2, "a", 2}, {3, "c", 3}});
    test::make_stock(file("parent.dbf"), {{2, "x", 0}, {3, "y", 0}});
    UseOptions o;
    o.mode = dbf::OpenMode::Exclusive;
    Session s;
    auto a = s.use(file("stock.dbf"), o);
    ASSERT_TRUE(a);
    cdx::TagSpec t;
    t.expression = "name";
    t.tag = "name";
    ASSERT_TRUE((*a)->index_on(t));
  }
};

Status routine(Session& s, bool fail) {
  EnvGuard guard(s, {"stock", "parent"});
  WorkArea& st = *s.area("stock");
  WorkArea& par = *s.area("parent");
  if (Status e = st.set_order("name"); !e) return e;
  if (Status e = st.set_filter("qty > 1"); !e) return e;
  par.clear_relations();
  if (Status e = s.select("stock"); !e) return e;
  if (Status e = st.go_bottom(); !e) return e;
  if (fail) return Error(err::kRecordInUse, "left early");
  return par.go_bottom();
}

TEST_F(EnvGuardTest, RestoresAreaOrderFilterRelationsAndPointer) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    Session s;
    ASSERT_TRUE(s.use(file("stock.dbf"), test::as("stock")));
    ASSERT_TRUE(s.use(file("parent.dbf"), test::as("parent")));
    WorkArea& st = *s.area("stock");
    WorkArea& par = *s.area("parent");
    ASSERT_TRUE(par.set_relation("id", "stock"));
    ASSERT_TRUE(par.go_top());
    ASSERT_EQ(st.recno(), 2);
    ASSERT_TRUE(s.select("parent"));

    EXPECT_EQ(routine(s, fail).is_ok(), !fail);

    EXPECT_EQ(s.selected(), par.number());
    EXPECT_EQ(st.order(), "");
    EXPECT_EQ(st.filter(), "");
    ASSERT_EQ(par.relations().size(), 1u);
    EXPECT_EQ(par.recno(), 1);
    EXPECT_EQ(st.recno(), 2);
    ASSERT_TRUE(par.skip());
    EXPECT_EQ(st.recno(), 3);  // the relation works again
  }
}

TEST_F(EnvGuardTest, RestoresEofAndSkipsClosedAreas) {
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("stock")));
  ASSERT_TRUE(s.use(file("parent.dbf"), test::as("parent")));
  ASSERT_TRUE(s.area("stock")->go_bottom());
  ASSERT_TRUE(s.area("stock")->skip());
  {
    EnvGuard guard(s, {"stock", "parent"});
    ASSERT_TRUE(s.area("stock")->go_top());
    ASSERT_TRUE(s.close("parent"));
  }
  EXPECT_TRUE(s.area("stock")->eof());
  EXPECT_FALSE(s.used("parent"));
}

}  // namespace
}  // namespace rt
