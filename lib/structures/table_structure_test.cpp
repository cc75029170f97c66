#include "lib/structures/table_structure.h"

#include <gtest/gtest.h>

#include "runtime/cdx/table_indexes.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

class TableStructureTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    rt::Session s;
    auto a = s.create_table(file("stoc.dbf"), {{"ARTNR", 'N', 8, 0},
                                               {"CANT", 'N', 11, 3},
                                               {"DENU", 'C', 30, 0},
                                               {"NOTA", 'M', 0, 0},
                                               {"NO", 'I', 0, 0},
                                               {"VAL", 'F', 10, 2}});
    ASSERT_TRUE(a) << a.error().message;
    rt::cdx::TagSpec t1;
    t1.expression = "STR(ARTNR,8)";
    t1.tag = "ARTNR";
    rt::cdx::TagSpec t2;
    t2.expression = "UPPER(DENU)";
    t2.tag = "Denu";
    ASSERT_TRUE((*a)->index_on(t1));
    ASSERT_TRUE((*a)->index_on(t2));
    s.close_all();
  }
  std::string folder() const { return dir().string() + "/"; }
};

TEST_F(TableStructureTest, FieldDescriptionsOfAnOpenAlias) {
  rt::Session s;
  ASSERT_TRUE(s.use(file("stoc.dbf")));
  struct Row {
    std::string field;
    std::string descr;
    int dplaces;
  };
  const Row rows[] = {
      {"artnr", "artnr N(8.0)", 0}, {"CANT", "CANT N(11.3)", 3}, {"denu", "denu C(30.0)", 0},
      {"nota", "nota M(4.0)", 0},   {"No", "No I(4.0)", 0},      {"val", "val F(10.2)", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.field);
    auto d = fld_descr(s, r.field, "stoc");
    ASSERT_TRUE(d) << d.error().message;
    EXPECT_EQ(*d, r.descr);
    EXPECT_EQ(dplaces(s, r.field), r.dplaces);
  }
  EXPECT_EQ(dplaces(s, "missing", "stoc"), 0);
  EXPECT_FALSE(fld_descr(s, "missing", "stoc"));
  auto no = field_of(s, "No", "stoc");
  ASSERT_TRUE(no);
  EXPECT_TRUE(no->autoinc);
  EXPECT_EQ(no->name, "NO");
}

TEST_F(TableStructureTest, GetstruReadsAFileAndClosesItKeepingTheSelection) {
  rt::Session s;
  rt::UseOptions o;
  o.alias = "other";
  ASSERT_TRUE(s.use(file("stoc.dbf"), o));
  const int selected = s.selected();
  auto g = GETSTRU::read(s, folder(), "STOC");
  ASSERT_TRUE(g) << g.error().message;
  EXPECT_EQ(g->list, ",ARTNR,CANT,DENU,NOTA,NO,VAL,");
  EXPECT_EQ(g->fields.size(), 6u);
  EXPECT_EQ(g->fields.find("cant")->descr, "CANT N(11.3)");
  EXPECT_EQ(g->fields.find("denu")->descr, "DENU C(30)");
  EXPECT_EQ(g->afields.size(), 6u);
  EXPECT_EQ(s.selected(), selected);
  EXPECT_EQ(s.aused().size(), 1u);

  auto open = GETSTRU::read(s, "", "other");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->list, g->list);
  EXPECT_TRUE(s.used("other"));

  auto missing = GETSTRU::read(s, folder(), "nosuch");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("nosuch"), std::string::npos);
}

TEST_F(TableStructureTest, DbStruLeavesAnOpenAliasOpenAndClosesOneItOpened) {
  rt::Session s;
  auto d = DB_STRU::read(s, "stoc", folder());
  ASSERT_TRUE(d) << d.error().message;
  EXPECT_FALSE(s.used("stoc"));
  ASSERT_EQ(d->tags.size(), 2u);
  EXPECT_EQ(d->tags[0], (std::pair<std::string, std::string>("artnr", "str(artnr,8)")));
  EXPECT_EQ(d->tags[1], (std::pair<std::string, std::string>("denu", "upper(denu)")));
  EXPECT_EQ(d->flds.flist(), "ARTNR,CANT,DENU,NOTA,NO,VAL");
  EXPECT_EQ(d->flds.find("cant")->fdecim, 3);

  ASSERT_TRUE(s.use(file("stoc.dbf")));
  auto again = DB_STRU::read(s, "stoc");
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_TRUE(s.used("stoc"));
  EXPECT_EQ(again->tags, d->tags);
}

}  // namespace
}  // namespace lib
