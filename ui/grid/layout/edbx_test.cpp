/*
 * Checks the boxes on a real form with plain widgets standing in for the named controls. Each test
 * fills from a fixed field list, without a table or session, and most go on to compare exact
 * positions after setlayout and the heights after cl_ex.
 */
#include "ui/grid/layout/edbx.h"

#include <gtest/gtest.h>

#include "ui/base/controls/edb.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

// A form with its grid grd1 (600 x 400 at 0,30) and the row-numbering button above it.
class EdbxTest : public ::testing::Test {
 protected:
  EdbxTest() : form(env) {
    form.resize(600, 500);
    grd1 = new QWidget(&form);
    grd1->setObjectName("grd1");
    grd1->setGeometry(0, 30, 600, 400);
    cmdnrg = new QWidget(&form);
    cmdnrg->setObjectName("cmdnrg");
    cmdnrg->setGeometry(0, 20, 20, 20);
    ui::Frm::set_anchor(grd1, 15);
  }
  bool app_ = (ui::test::app(), true);  // before any widget
  // env comes before form, which is built from it, and app_ before both; members are made in the
  // order they are declared.
  ui::FormEnv env;
  ui::Frm form;
  QWidget* grd1;
  QWidget* cmdnrg;
  const std::vector<QueryField> fields = {
      {"tran.nota", "", 'M', 10}, {"tran.cod", "", 'C', 8}, {"fismat.denu", "_denu", 'C', 80}};
};

TEST_F(EdbxTest, FillMakesABoxPerLongFieldAndLayoutPutsThemUnderTheGrid) {
  Edbx e(true, 50, 0);
  e.w_list = "50";
  e.fill(form, fields, "_into");
  ASSERT_EQ(e.ex.size(), 2u);
  EXPECT_EQ(e.ex[0]->objectName(), "cedb1");
  EXPECT_EQ(e.ex[0]->tb1->text(), "nota");
  EXPECT_EQ(e.ex[0]->cs(), "_into.nota");
  EXPECT_TRUE(e.ex[0]->edb1->isReadOnly());
  EXPECT_FALSE(e.ex[1]->edb1->isReadOnly());  // "_" captions are editable
  e.setlayout();
  // The boxes take 50 from the grid, 400 - 50 = 350. It then ends at 30 + 350 = 380 and the boxes
  // start one pixel lower, at 381; the second also stands one pixel right of the first.
  EXPECT_EQ(grd1->geometry(), QRect(0, 30, 600, 350));
  EXPECT_EQ(cmdnrg->y(), 0);
  EXPECT_EQ(e.ex[0]->geometry(), QRect(0, 381, 300, 50));
  EXPECT_EQ(e.ex[1]->geometry(), QRect(301, 381, 300, 50));
  EXPECT_EQ(ui::Frm::anchor(grd1), 15);  // the anchors come back

  // Removing them gives the grid its height back.
  EXPECT_EQ(e.cl_ex(), 2);
  EXPECT_TRUE(e.ex.empty());
  EXPECT_EQ(grd1->height(), 400);
  EXPECT_TRUE(form.findChildren<ui::Cedb*>().isEmpty());
}

TEST_F(EdbxTest, WithoutAHeightNothingIsMadeAndResetClearsTheForm) {
  Edbx e;
  e.fill(form, fields, "_into");
  EXPECT_TRUE(e.ex.empty());
  EXPECT_TRUE(e.hform.isNull());
  // A positive exhp is enough by itself, with exh still 0. Naming denu in loop_list leaves one of
  // the two boxes.
  e.exhp = 10;
  e.loop_list = "denu";
  e.fill(form, fields, "_into");
  ASSERT_EQ(e.ex.size(), 1u);
  e.reset();
  EXPECT_TRUE(e.ex.empty());
  EXPECT_TRUE(e.hform.isNull());
  EXPECT_EQ(e.cw, 40);
}

TEST_F(EdbxTest, AVisibleHelpBoxGivesUpTheHeightInsteadOfTheGrid) {
  auto* help = new QWidget(&form);
  help->setObjectName("edb1");
  help->setGeometry(0, 430, 600, 60);
  form.setProperty("help_visible", true);
  Edbx e(false, 20);
  e.fill(form, fields, "_into");
  e.ali = "q";
  e.setlayout();
  EXPECT_EQ(grd1->height(), 400);
  // The help box gives the 20 pixels, 60 - 20 = 40. It ends at 430 + 40 = 470, so the boxes start
  // at 471.
  EXPECT_EQ(help->height(), 40);
  EXPECT_EQ(e.ex[0]->geometry(), QRect(0, 471, 300, 20));
  EXPECT_EQ(cmdnrg->y(), 20);  // not moved outside relvo mode
  EXPECT_EQ(e.cl_ex(), 2);
  EXPECT_EQ(help->height(), 60);
}

}  // namespace
}  // namespace grid
