/*
 * Checks splitting and shifting of colours, above all the clamping at both ends: 5 - 20 stays at 0
 * and 250 + 20 at 255.
 */
#include "ui/base/display/colour.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(Colour, SplitsAndShiftsComponentsWithinRange) {
  struct Case {
    Colour c;
    int offset;
    Colour expected;
  } cases[] = {
      {rgb(10, 5, 30), -20, rgb(0, 0, 10)}, {rgb(250, 240, 100), 20, rgb(255, 255, 120)},
      {rgb(0, 0, 0), 65, rgb(65, 65, 65)},  {rgb(255, 255, 255), -15, rgb(240, 240, 240)},
      {rgb(1, 2, 3), 0, rgb(1, 2, 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(col_add(c.c, c.offset), c.expected) << c.c;
  EXPECT_EQ(nc2rgb(rgb(12, 34, 56), 1), 12);
  EXPECT_EQ(nc2rgb(rgb(12, 34, 56), 2), 34);
  EXPECT_EQ(nc2rgb(rgb(12, 34, 56), 3), 56);
  // 200 + 65 would be 265, so red stops at 255 while the others reach 65.
  EXPECT_EQ(unfocused_text(rgb(200, 0, 0)), rgb(255, 65, 65));
  EXPECT_EQ(unfocused_back(rgb(10, 255, 255)), rgb(0, 240, 240));
}

}  // namespace
}  // namespace ui
