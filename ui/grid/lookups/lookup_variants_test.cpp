/*
 * Checks the HAVING text made from quick-filter conditions, then the set-up, header clicks and
 * filtering of the two lookup forms. The form tests share a fixture that builds a four-row table
 * "art" in a temporary folder and leaves it on record 1. Where a test declares columns itself,
 * denu comes first and cant second, so index 1 in clicks and filters means cant.
 */
#include "ui/grid/lookups/lookup_variants.h"

#include <gtest/gtest.h>

#include <QHeaderView>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

rt::Value txt(const std::string& s) { return rt::Value::character(s); }
rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }

TEST(LookupVariants, HavingTakesTheFilterConditionsWithoutTheQualifierOnTheServer) {
  struct Case {
    const char* chaving;
    const char* conditions;
    bool server;
    const char* expected;
  };
  // No conditions means no clause at all, even on the server. The double blank after ".T." is
  // expected: the default clause ends in a blank and the conditions begin with one. The last case
  // shows an existing clause kept as it is and only extended.
  const std::vector<Case> cases = {
      {"", "", true, ""},
      {"", " and art.cant > 1 ", false, "HAVING .T.  and art.cant > 1 "},
      {"", " and ART.cant > 1  and xart.b = 2 ", true, "HAVING .T.  and cant > 1  and xart.b = 2 "},
      {"having sum(x)>0 ", " and art.denu = ?qp_flt1 ", true,
       "having sum(x)>0  and denu = ?qp_flt1 "},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(having_with_filters(k.chaving, k.conditions, "art", k.server), k.expected)
        << k.conditions;
  }
}

class LookupVariantsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    session.set_outer(&vars);
    auto t =
        session.create_table(file("art.dbf"), {{"denu", 'C', 20, 0}, {"cant", 'N', 8, 2}}, "art");
    ASSERT_TRUE(t) << t.error().message;
    const std::vector<std::pair<std::string, int>> rows = {
        {"Apa", 5}, {"Bere", 0}, {"Cafea", 12}, {"Dulceata", 0}};
    for (const auto& [d, c] : rows)
      ASSERT_TRUE(session.insert_into("art", {{"denu", txt(d)}, {"cant", num(c)}}));
    // Starts the tests from a known record, whatever row the inserts left the table on.
    ASSERT_TRUE(session.area("art")->go(1));
    env.messages = &msgs;
    env.user_level = 2;
  }
  rt::Session session;
  rt::test::MapResolver vars;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
};

TEST_F(LookupVariantsTest, K3MakesOneColumnPerSchemaFieldOnceAndPicksQuickly) {
  FrmgK3 f(env, session, hosts, "frmgk3");
  EXPECT_EQ(f.keres_, 1);
  EXPECT_EQ(f.rstype_, 3);
  EXPECT_TRUE(f.userfont);
  EXPECT_EQ(f.hostproc, "");
  EXPECT_TRUE(f.grd1().verticalHeader()->isHidden());  // no record marks
  EXPECT_TRUE(f.grd1().optimize);
  // The other variant serves as the contrast: optimize is on because FrmgK3's constructor sets it,
  // not because the grid starts that way.
  EXPECT_FALSE(FrmgK1(env, session, hosts, "frmgk1").grd1().optimize);
  f.schema = "cod C(5), denu c(20), cant n(10,3)";
  f.load();
  // The second load has to remove the three rows of the first before declaring them again;
  // otherwise a would hold six.
  f.load();
  EXPECT_EQ(f.fld_list, "cod,denu,cant");
  ASSERT_EQ(f.a.size(), 3u);
  EXPECT_EQ(f.a[1].source, "denu");
  EXPECT_EQ(f.a[1].caption, "denu");
  EXPECT_EQ(f.a[1].width, 30);
}

TEST_F(LookupVariantsTest, K3OrdersOnAnyHeaderClickWhileHclickorderIsOn) {
  FrmgK3 f(env, session, hosts, "frmgk3");
  f.query().set_folder(dir());
  f.rstype_ = 1;
  f.resize(400, 300);
  f.grsource = "art";
  f.fillarray("art", "denu", "Denumire", 120);
  f.fillarray("art", "cant", "Cant", 60);
  ASSERT_TRUE(ui::test::show_active(f));
  // With the column's own flag off, the arrow seen later can come only from hclickorder.
  ASSERT_FALSE(f.columns()[1].hclick);
  f.hclickorder = false;
  f.hclickm(1);
  EXPECT_EQ(f.arrow(1), HeaderArrow::None);
  f.hclickorder = true;
  f.hclickm(1);
  EXPECT_EQ(f.arrow(1), HeaderArrow::Up);
  EXPECT_EQ(session.area("art")->order(), "CANT");
  // A second click on the same header turns the direction round.
  f.hclickm(1);
  EXPECT_EQ(f.arrow(1), HeaderArrow::Down);
}

TEST_F(LookupVariantsTest, K1FiltersItsCursorByTheQuickFiltersOnEachActivation) {
  FrmgK1 f(env, session, hosts, "frmgk1");
  EXPECT_EQ(f.keres_, 2);
  EXPECT_TRUE(f.upperk && f.fullwidth && f.noenvirestore && f.hclick_quickorder);
  EXPECT_TRUE(f.refreshicon_force && f.doqfl_brow);
  // hobjmode is an optional whose value here is 0, so the test asks whether it is set, not whether
  // it is nonzero.
  ASSERT_TRUE(f.hobjmode.has_value());
  f.resize(400, 300);
  f.grsource = "art";
  f.fillarray("art", "denu", "Denumire", 120);
  f.fillarray("art", "cant", "Cant", 60);
  ASSERT_TRUE(ui::test::show_active(f));
  // cant is 5, 0, 12 and 0 in records 1 to 4, so "> 1" leaves records 1 and 3.
  ASSERT_TRUE(f.flt_set(1, ">", num(1)));
  ASSERT_TRUE(f.activate_filter());
  auto recs = session.area("art")->visible_records();
  ASSERT_TRUE(recs);
  EXPECT_EQ(std::vector<int32_t>(recs->begin(), recs->end()), (std::vector<int32_t>{1, 3}));
  // With arqry the cursor is read again and the record it stood on kept.
  f.arqry = true;
  // Record 3 passes the filter, so it can still be found once the filter is set again.
  ASSERT_TRUE(session.area("art")->go(3));
  ASSERT_TRUE(f.requery_filtered());
  EXPECT_EQ(session.area("art")->recno(), 3);
  // Without the column's condition flt_flds has nothing to give, and activate_filter sets an empty
  // filter, which removes the old one.
  f.flt_reset(1);
  ASSERT_TRUE(f.activate_filter());
  EXPECT_EQ(session.area("art")->filter(), "");
}

}  // namespace
}  // namespace grid
