#include "ui/grid/layout/layout_helpers.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

TEST(LayoutHelpers, EdbxWidthsShareWhatTheListLeaves) {
  struct Case {
    int width;
    const char* list;
    int count;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {600, "50", 3, {300, 150, 150}},
      {600, "", 3, {}},
      {600, "10,20", 2, {60, 120}},
      {600, "10,20,30", 2, {60, 120}},
      {1000, " 25 , ,25", 3, {250, 250, 500}},
      {600, "100", 2, {600, 0}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(edbx_widths(k.width, k.list, k.count), k.expected) << k.list << "/" << k.count;
}

TEST(LayoutHelpers, EdbxHeightFromFixedPercentOrFloor) {
  EXPECT_EQ(edbx_height(40, 50, 400, false, true, 20), 40);
  EXPECT_EQ(edbx_height(0, 10, 400, false, true, 20), 40);
  EXPECT_EQ(edbx_height(0, 1, 400, false, false, 20), 18);
  EXPECT_EQ(edbx_height(0, 10, 400, true, true, 20), 54);
  EXPECT_EQ(edbx_height(0, 10, 400, true, false, 20), 40);
}

TEST(LayoutHelpers, EdbxBoxesStandUnderTheGridThatGivesUpTheirHeight) {
  EdbxLayout l;
  l.grid = {10, 30, 600, 400};
  l.relvo = true;
  l.cmdnrg_top = 20;
  edbx_setlayout(l, 50, {}, 3);
  EXPECT_EQ(l.grid, (ui::Rect{10, 30, 600, 350}));
  EXPECT_EQ(l.cmdnrg_top, 0);
  ASSERT_EQ(l.boxes.size(), 3u);
  EXPECT_EQ(l.boxes[0], (ui::Rect{10, 381, 200, 50}));
  EXPECT_EQ(l.boxes[2], (ui::Rect{410, 381, 200, 50}));

  // With widths each box starts one pixel after the ones before it; a visible help box gives
  // up the height instead of the grid.
  EdbxLayout h;
  h.grid = {0, 0, 600, 300};
  h.help = {0, 300, 600, 100};
  h.has_help = h.help_visible = true;
  edbx_setlayout(h, 40, edbx_widths(600, "50", 3), 3);
  EXPECT_EQ(h.grid.height, 300);
  EXPECT_EQ(h.help.height, 60);
  ASSERT_EQ(h.boxes.size(), 3u);
  EXPECT_EQ(h.boxes[0], (ui::Rect{0, 361, 300, 40}));
  EXPECT_EQ(h.boxes[1], (ui::Rect{301, 361, 150, 40}));
  EXPECT_EQ(h.boxes[2], (ui::Rect{452, 361, 150, 40}));

  // A hidden help box goes under the separator under the grid.
  EdbxLayout x;
  x.grid = {0, 0, 600, 300};
  x.help = {0, 0, 600, 80};
  x.shpsep = {0, 0, 600, 4};
  x.has_help = true;
  edbx_setlayout(x, 30, {}, 1);
  EXPECT_EQ(x.grid.height, 270);
  EXPECT_EQ(x.shpsep.top, 270);
  EXPECT_EQ(x.help.top, 274);
}

TEST(LayoutHelpers, TotalBoxesShareTheStripWithEdgeAnchors) {
  const auto four = cntn_tbs_boxes(4, 400);
  std::vector<int> anchors, lefts;
  for (const TbsBox& b : four) {
    anchors.push_back(b.anchor_);
    lefts.push_back(b.left);
    EXPECT_EQ(b.width, 99);
  }
  EXPECT_EQ(anchors, (std::vector<int>{134, 164, 164, 44}));
  EXPECT_EQ(lefts, (std::vector<int>{0, 100, 200, 300}));
  const auto two = cntn_tbs_boxes(2, 100);
  EXPECT_EQ(two[0].anchor_, 134);
  EXPECT_EQ(two[1].anchor_, 44);
  EXPECT_TRUE(cntn_tbs_boxes(0, 100).empty());
}

TEST(LayoutHelpers, TotalStripFitsBetweenItsNeighbours) {
  EXPECT_EQ(cntn_tbs_place(800, {5, 500, 100, 19}, 150, 10, 4, 19), (ui::Rect{110, 500, 532, 19}));
  EXPECT_EQ(cntn_tbs_place(100, {0, 0, 100, 19}, 100, 0, 0, 19).width, 0);
}

TEST(LayoutHelpers, OnlyUnderscoreCaptionsAreEditable) {
  EXPECT_FALSE(edbx_readonly("_nota"));
  EXPECT_TRUE(edbx_readonly("nota"));
  EXPECT_TRUE(edbx_readonly(""));
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST(LayoutHelpers, EdbxBoxesAreTheLongFieldsNotLeftOut) {
  const std::vector<QueryField> fields = {
      {"fismat.denu", "", 'C', 60},       // long: captioned by its name
      {"fismat.cod", "", 'C', 8},         // short
      {"tran.nota", "obs", 'M', 10},      // memo: captioned by its alias
      {"tran.expl", "", 'm', 4},          // memo, left out by its extension
      {"fisdoc.descr", "Lung", 'C', 41},  // left out by its alias
      {"x", "", 'C', 40},                 // exactly cw: not long
      {"y", "", 'N', 80},                 // a number is never a box
  };
  const auto boxes = edbx_boxes(fields, "_into", "lung,expl");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "denu");
  EXPECT_EQ(boxes[0].cs, "_into.denu");
  EXPECT_EQ(boxes[1].caption, "obs");
  EXPECT_EQ(boxes[1].cs, "_into.obs");
  EXPECT_EQ(edbx_boxes(fields, "q", "", 80).size(), 2u);  // memos only
}

}  // namespace
}  // namespace grid
