// The grouping container on screen (offscreen): none selected at first, the selection in the
// list's order gives oby, a reorder puts "grupa" first, the hidden "ok" re-reads the list.
#include "ui/lists/cntn_grupare.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lists/flt/test_filter_container.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

void click_row(QListWidget* l, int row) {
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

TEST(CntnGrupare, TheSelectedRowsInTheListsOrderAreTheGrouping) {
  test::app();
  lists::test::Counting<lists::Flt> o;
  CntnGrupare c(o);
  ASSERT_TRUE(test::show_active(c));
  EXPECT_EQ(o.c_grp, &c);
  QListWidget* l = c.lst1();
  ASSERT_EQ(l->count(), 2);
  EXPECT_EQ(l->item(0)->text(), "loc pastrare");
  EXPECT_EQ(l->item(1)->text(), "grupa");
  EXPECT_TRUE(l->selectedItems().isEmpty());
  EXPECT_EQ(o.oby, "");
  click_row(l, 1);
  EXPECT_EQ(o.oby, "GRUPA");
  click_row(l, 0);
  EXPECT_EQ(o.oby, "lopa,GRUPA");
  // What a drop of "grupa" above "loc pastrare" does to the list's rows.
  ASSERT_TRUE(l->model()->moveRow({}, 1, {}, 0));
  EXPECT_EQ(l->item(0)->text(), "grupa");
  EXPECT_EQ(o.oby, "GRUPA,lopa");
  click_row(l, 0);
  click_row(l, 1);
  EXPECT_TRUE(l->selectedItems().isEmpty());
  EXPECT_EQ(o.oby, "");
  EXPECT_EQ(o.grx->count(), 0);
  EXPECT_FALSE(c.cmd1()->isVisible());
  EXPECT_FALSE(c.cmd1()->isEnabled());
  c.cmd1_click();
  EXPECT_EQ(o.hrefrs, 1);
}

}  // namespace
}  // namespace ui
