/*
 * Checks both size formulas against tables of cases worked out by hand. Each case isolates one
 * rule, such as a minimum, an addition or the screen limit.
 */
#include "ui/grid/layout/grid_fit.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// With rows of 12, ten forced rows give 20 + 12 x 12 + 12 = 176. One forced row needs only 56 with
// its title, so four title heights win: 80 + 12 = 92. The scroll bar case is 20 + 5 x 12 + 9 + 24
// + 12 = 125, and the last one stops at 1000 - 100 - 55 = 845.
TEST(FitHeight, ContentTitleScrollBarAndBandWithinTheScreen) {
  // Text 10 pixels high: rows of 12.
  struct Case {
    const char* what;
    HeightFit in;
    int expected;
  } cases[] = {
      {"a taller window keeps its height, one row more",
       {.text_height = 10,
        .title_height = 20,
        .current_height = 400,
        .rows = 3,
        .screen_height = 1000},
       412},
      {"forced: at least four title heights",
       {.text_height = 10,
        .title_height = 20,
        .current_height = 400,
        .rows = 1,
        .screen_height = 1000,
        .forced = true},
       92},
      {"forced: the rows and two more",
       {.text_height = 10,
        .title_height = 20,
        .current_height = 400,
        .rows = 10,
        .screen_height = 1000,
        .forced = true},
       176},
      {"scroll bar and total band",
       {.text_height = 10,
        .title_height = 20,
        .rows = 3,
        .hscroll = true,
        .total_band_height = 24,
        .screen_height = 1000,
        .forced = true},
       125},
      {"field-per-line view counts the columns",
       {.text_height = 10,
        .title_height = 20,
        .rows = 500,
        .columns = 5,
        .row_view = false,
        .screen_height = 1000,
        .forced = true},
       116},
      {"never lower than 55 pixels above the screen's bottom",
       {.text_height = 10,
        .title_height = 20,
        .current_height = 300,
        .rows = 1000,
        .screen_height = 1000,
        .top = 100},
       845},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_height(c.in), c.expected) << c.what;
}

TEST(FitWidth, ColumnsOrTitleWithinTheScreen) {
  struct Case {
    const char* what;
    // The cases fill this by position, so a change in the order of WidthFit's fields would shift
    // their values without an error wherever the types still convert.
    WidthFit in;
    int expected;
  } cases[] = {
      {"the columns", {300, false, 10, 6, 60, 1200}, 334},
      {"the columns and the deletion mark", {300, true, 10, 6, 60, 1200}, 354},
      {"a long title", {300, false, 100, 6, 60, 1200}, 861},
      {"at most the screen less 5", {3000, false, 10, 6, 60, 1200}, 1195},
  };
  // EXPECT lets the remaining cases run after a failure, and the text tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(fit_width(c.in), c.expected) << c.what;
}

}  // namespace
}  // namespace grid
