#include "ui/grid/windows/help_pane.h"

#include <gtest/gtest.h>

#include <string>

namespace grid {
namespace {

TEST(HelpPaneTest, TheHeightFollowsTheWrappedLinesUpToAQuarterOfTheGrid) {
  struct Case {
    std::string text;
    int width;
    int grid_height;
    int expected;
  };
  // 10 pixels per character, 100 wide: 10 characters a line; lines x 10 x 1.4.
  const std::vector<Case> cases = {
      {"scurt", 100, 400, 14},
      {std::string(25, 'x'), 100, 400, 42},    // 3 lines
      {"unu\ndoi\r\ntrei", 100, 400, 42},      // 3 lines
      {std::string(200, 'x'), 100, 400, 100},  // 20 lines: a quarter of 400
      {"", 100, 400, 14},                      // an empty text still takes a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(help_pane_height(c.text, c.width, 10.0, 10, c.grid_height), c.expected);
  }
  EXPECT_EQ(maximized_help_height(100), 80);
  EXPECT_EQ(maximized_help_height(500), 200);
}

TEST(HelpPaneTest, TheSplitMovesOnlyBetweenTheMargins) {
  const Span grid{30, 300};  // 30 .. 330
  const Span pane{336, 64};  // 336 .. 400, a bar of 6 between
  struct Case {
    int top;
    bool moves;
  };
  const std::vector<Case> cases = {{89, false}, {90, true}, {250, true}, {370, true}, {371, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    const auto s = split_at(grid, pane, 6, c.top, 60, 30);
    ASSERT_EQ(s.has_value(), c.moves);
    if (!s) continue;
    EXPECT_EQ(s->bar.top, c.top);
    EXPECT_EQ(s->upper.top, 30);
    EXPECT_EQ(s->upper.bottom(), c.top);
    EXPECT_EQ(s->lower.top, c.top + 6);
    EXPECT_EQ(s->lower.bottom(), 400);
  }
  // With no margin below the pane may shrink to nothing, never below.
  const auto flat = split_at(grid, pane, 6, 400, 60, 0);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->lower.height, 0);
}

}  // namespace
}  // namespace grid
