/*
 * Checks the strip twice: alone, where the anchors are applied by hand through xanchor_(), and on
 * a base form, where adjust() does the placing and the anchoring.
 */
#include "ui/grid/layout/total_strip.h"

#include <gtest/gtest.h>

#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

// n must be at least 1, because front() is used; the first item gets the grey default and the
// others red, so that a mix-up of colours between boxes shows.
std::vector<Tbsi> items(int n) {
  std::vector<Tbsi> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({"m.tot" + std::to_string(i), "Total " + std::to_string(i), 255});
  out.front().fcolor = 128 + 128 * 256 + 128 * 65536;
  return out;
}

TEST(TotalStrip, BoxesShareTheWidthAndTakeTheirAnchorsWhenInPlace) {
  ui::test::app();
  CntnTbs c(items(4), 400);
  ASSERT_EQ(c.count(), 4);
  std::vector<int> lefts, anchors;
  for (int i = 1; i <= 4; ++i) {
    ui::Tbs& b = c.tbs(i);
    EXPECT_EQ(b.objectName().toStdString(), "tbs" + std::to_string(i));
    EXPECT_EQ(b.width(), 99);
    EXPECT_EQ(b.font().pointSize(), 8);
    EXPECT_EQ(b.control_source(), "m.tot" + std::to_string(i));
    EXPECT_EQ(b.toolTip().toStdString(), "Total " + std::to_string(i));
    EXPECT_EQ(ui::Frm::anchor(&b), 0);  // 0 while it is built
    lefts.push_back(b.x());
  }
  // Each box has a step of 400 / 4 = 100 and is 99 wide, which leaves one pixel between
  // neighbours.
  EXPECT_EQ(lefts, (std::vector<int>{0, 100, 200, 300}));
  EXPECT_EQ(c.tbs(1).palette().color(QPalette::Text), QColor(128, 128, 128));
  EXPECT_EQ(c.tbs(2).palette().color(QPalette::Text), QColor(255, 0, 0));
  c.xanchor_();
  for (int i = 1; i <= 4; ++i) anchors.push_back(ui::Frm::anchor(&c.tbs(i)));
  // 134 is 128 + 4 + 2, 164 is 128 + 32 + 4 and 44 is 32 + 8 + 4.
  EXPECT_EQ(anchors, (std::vector<int>{134, 164, 164, 44}));
}

TEST(TotalStrip, AdjustFitsTheStripBetweenItsNeighboursAndKeepsTheirAnchors) {
  ui::test::app();
  ui::FormEnv env;
  ui::Frm form(env);
  form.resize(800, 600);
  auto* left = new QWidget(&form);
  left->setObjectName("left");
  left->setGeometry(5, 500, 100, 19);
  auto* right = new QWidget(&form);
  right->setObjectName("right");
  right->setGeometry(650, 500, 150, 19);
  ui::Frm::set_anchor(left, 6);
  ui::Frm::set_anchor(right, 12);
  auto* strip = new CntnTbs(items(2), 300, &form);
  strip->adjust(*left, *right, 10, 4);
  EXPECT_EQ(strip->geometry(), QRect(110, 500, 532, 19));
  EXPECT_EQ(strip->anchor, 14);
  EXPECT_EQ(ui::Frm::anchor(strip), 14);
  // The neighbours' anchors were cleared for the move, so 6 and 12 show that they were put back.
  EXPECT_EQ(ui::Frm::anchor(left), 6);
  EXPECT_EQ(ui::Frm::anchor(right), 12);
  EXPECT_EQ(ui::Frm::anchor(&strip->tbs(2)), 44);
}

}  // namespace
}  // namespace grid
