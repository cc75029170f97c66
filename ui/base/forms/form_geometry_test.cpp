/*
 * Checks the form arithmetic on fixed numbers, with no window or screen. The tables cover limits,
 * snapping, button rows and anchors, including the rounding and the cases where nothing should
 * move.
 */
#include "ui/base/forms/form_geometry.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(SizeLimits, EightyToHundredSeventyFivePercentByDefault) {
  EXPECT_EQ(size_limits({400, 300}), (SizeLimits{{320, 240}, {700, 525}}));
  EXPECT_EQ(size_limits({400, 300}, 50, 100), (SizeLimits{{200, 150}, {800, 600}}));
  // Odd sizes show that fractions are dropped: 401 gives 320.8 and 701.75, stored as 320 and 701.
  EXPECT_EQ(size_limits({401, 299}), (SizeLimits{{320, 239}, {701, 523}}));
}

TEST(SnapSide, OnlyAMovedNormalSizableWindowAtAnEdge) {
  SnapState base;
  base.screen_width = 1000;
  base.frame = 4;
  struct Case {
    const char* what;
    SnapState s;
    Snap expected;
  };
  // Changes a copy of the base state, so each row differs from it only in the fields it sets.
  auto with = [&](auto f) {
    SnapState s = base;
    f(s);
    return s;
  };
  Case cases[] = {
      {"pointer at the left edge", with([](SnapState& s) {
         // The pointer stands at -10 + 10 = 0 on the screen, the last position that still snaps
         // left.
         s.left = -10;
         s.pointer_x = 10;
       }),
       Snap::Left},
      {"in the middle", with([](SnapState& s) {
         s.left = 300;
         s.pointer_x = 50;
       }),
       Snap::None},
      {"at the right edge", with([](SnapState& s) {
         s.left = 900;
         // 900 + 2 * 4 + 92 = 1000 reaches the screen width exactly; the next row, one pixel less,
         // does not.
         s.pointer_x = 92;
       }),
       Snap::Right},
      {"just short of the right edge", with([](SnapState& s) {
         s.left = 900;
         s.pointer_x = 91;
       }),
       Snap::None},
      {"maximised", with([](SnapState& s) {
         // With pointer_x left at 0 the edge test alone would snap this window, so the result
         // depends on the normal flag. The rows below do the same for their own flags.
         s.left = -10;
         s.normal = false;
       }),
       Snap::None},
      {"fixed border", with([](SnapState& s) {
         s.left = -10;
         s.sizable = false;
       }),
       Snap::None},
      {"inside a snap", with([](SnapState& s) {
         s.left = -10;
         s.moving = true;
       }),
       Snap::None},
      {"pointer elsewhere", with([](SnapState& s) {
         s.left = -10;
         s.pointer_over = false;
       }),
       Snap::None},
  };
  for (const auto& c : cases) EXPECT_EQ(snap_side(c.s), c.expected) << c.what;
}

TEST(SnapHalves, LeftTakesMainHeightRightKeepsItsHeightWhenItFits) {
  SnapMetrics m{1920, 1040, 4, 900, 0, 0};
  EXPECT_EQ(left_half(m), (Rect{0, 0, 952, 900}));
  EXPECT_EQ(right_half(m, 500), (Rect{1920 - 952 - 8, 0, 952, 500}));
  // A height of 1200 does not fit: 1040 less two frames of 4 leaves 1032.
  EXPECT_EQ(right_half(m, 1200), (Rect{960, 0, 952, 1032}));
  m.vscroll_width = 17;
  m.hscroll_height = 17;
  // The scroll bars take 17 more from each direction: left is 1920 - 952 - 8 - 17 = 943 and height
  // 1040 - 8 - 17 = 1015.
  EXPECT_EQ(right_half(m, 1200), (Rect{943, 0, 952, 1015}));
}

TEST(SpreadButtons, EqualGapsBeforeBetweenAndAfter) {
  struct Case {
    std::vector<int> widths;
    int row;
    std::vector<int> lefts;
  } cases[] = {
      {{80, 80}, 400, {80, 240}},
      {{80, 80, 80}, 400, {40, 160, 280}},
      {{100, 50}, 200, {16, 132}},
      {{150, 150}, 200, {0, 150}},  // too narrow: no gaps
  };
  // In the first row 400 - 160 = 240 is split into three gaps of 80, so the second button starts
  // at 80 + 80 + 80 = 240.
  for (const auto& c : cases) EXPECT_EQ(spread_buttons(c.widths, c.row), c.lefts);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(Anchored, EdgesKeepTheirDistances) {
  Rect r{10, 20, 100, 30};
  // The container grows by 100 across and 50 down, so a right anchor moves left from 10 to 110,
  // while left and right together widen 100 to 200.
  Size base{400, 300}, now{500, 350};
  struct Case {
    int anchor;
    Rect expected;
  } cases[] = {
      {0, {10, 20, 100, 30}},
      {kAnchorTop | kAnchorLeft, {10, 20, 100, 30}},
      {kAnchorRight, {110, 20, 100, 30}},
      {kAnchorLeft | kAnchorRight, {10, 20, 200, 30}},
      {kAnchorBottom, {10, 70, 100, 30}},
      {kAnchorTop | kAnchorBottom | kAnchorLeft | kAnchorRight, {10, 20, 200, 80}},
  };
  for (const auto& c : cases) EXPECT_EQ(anchored(c.anchor, r, base, now), c.expected) << c.anchor;
}

}  // namespace
}  // namespace ui
