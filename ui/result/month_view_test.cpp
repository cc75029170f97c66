/*
 * Checks the calendar's rules with a fixed today, 15 December 2026, so the results do not depend
 * on the day of the run. Each view gets its size through setup() before counts, captions and
 * refusals are compared.
 */
#include "ui/result/month_view.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Dereferences the optional directly, so it must be given real calendar dates.
rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

TEST(MonthViewTest, RowsColumnsAndCaptionFollowTheDistanceToTheDate) {
  const rt::Date today = ymd(2026, 12, 15);
  struct Case {
    rt::Date date;
    int rows, cols;
    std::string caption;
  };
  // 16 November is 29 days back and worded in days, yet it lies in another month, so two months
  // are shown. 1 December 2024 gives nrm 25, cut to 12 months in the grid but not in the caption.
  // 20 March 2027 is 90 days by month ends, so nrm is 4 and two rows of three are needed.
  const std::vector<Case> cases = {
      {today, 1, 1, "Data (0 ZILE)"},
      {rt::Date(), 1, 1, "Data (0 ZILE)"},  // empty: today
      {ymd(2026, 12, 5), 1, 1, "Data (-10 ZILE)"},
      {ymd(2026, 11, 16), 1, 2, "Data (-29 ZILE)"},  // after the same day of the month before
      {ymd(2026, 11, 15), 1, 2, "Data (-1 LUNA)"},
      {ymd(2026, 7, 10), 2, 3, "Data (-5 LUNI)"},   // 5 months back: 2 rows of 3
      {ymd(2024, 12, 1), 4, 3, "Data (-24 LUNI)"},  // 2 years back: at most 12 months
      {ymd(2027, 1, 24), 1, 2, "Data (1 LUNA)"},    // 40 days ahead, the next month
      {ymd(2027, 1, 14), 1, 2, "Data (30 ZILE)"},
      {ymd(2027, 3, 20), 2, 3, "Data (3 LUNI)"},  // the third month ahead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    MonthView v("Data", c.date, today);
    // Has to precede setup(), which takes it off the cell width: 200 - 18 = 182.
    v.hoffset = 18;
    v.setup(200, 180, 1280, 1000);
    EXPECT_EQ(v.mrows(), c.rows);
    EXPECT_EQ(v.mcols(), c.cols);
    EXPECT_EQ(v.caption(), c.caption);
  }
}

TEST(MonthViewTest, GivenCountsAreKeptAndACountThatLeavesTheMainWindowIsRefused) {
  const rt::Date today = ymd(2026, 12, 15);
  // With rows given, the 0 for columns becomes 1, and the far date does not widen the grid.
  MonthView v("Scadenta", ymd(2025, 1, 1), today, 2, 0);
  v.hoffset = 18;
  v.setup(200, 180, 700, 1000);  // a month cell of 182 x 159
  EXPECT_EQ(v.mrows(), 2);
  EXPECT_EQ(v.mcols(), 1);
  EXPECT_EQ(v.grow_right(), "");
  EXPECT_EQ(v.grow_right(), "");
  EXPECT_EQ(v.width(), 3 * 182 + 18);
  EXPECT_EQ(v.tip_grow_right(), "extindere la 4 coloane");
  EXPECT_EQ(v.tip_shrink_left(), "reducere la 2 coloane");
  EXPECT_EQ(v.grow_right(), std::string(kEnlargeScreen));  // 4 x 182 + 18 >= 700
  EXPECT_EQ(v.mcols(), 3);
  // The refused step left three columns, so the tip still offers the fourth.
  EXPECT_EQ(v.tip_grow_right(), "extindere la 4 coloane");
}

TEST(MonthViewTest, TheButtonsShowBetweenOneAndTwelveMonths) {
  const rt::Date today = ymd(2026, 12, 15);
  MonthView v("Data", today, today, 3, 3);
  v.hoffset = 18;
  v.setup(200, 180, 1280, 1000);
  EXPECT_EQ(v.grow_down(), "");  // 12 months
  EXPECT_EQ(v.mrows(), 4);
  EXPECT_EQ(v.tip_grow_down(), "extindere la 5 randuri");
  EXPECT_EQ(v.grow_down(), std::string(kMonthsRange));
  // 4 x 4 = 16 months: the range message comes first, since the size is looked at after it.
  EXPECT_EQ(v.grow_right(), std::string(kMonthsRange));
  EXPECT_EQ(v.mrows(), 4);
  MonthView one("Data", today, today, 1, 1);
  one.setup(200, 180, 1280, 1000);
  // One row less would leave 0 months, below the lower limit.
  EXPECT_EQ(one.shrink_up(), std::string(kMonthsRange));
  EXPECT_EQ(one.shrink_left(), std::string(kMonthsRange));
}

TEST(MonthViewTest, TheAnswerIsTheLastDateClicked) {
  const rt::Date today = ymd(2026, 12, 15);
  MonthView v("Data", ymd(2026, 12, 1), today);
  EXPECT_EQ(v.dateclicked(), ymd(2026, 12, 1));
  v.click(ymd(2026, 10, 3));
  EXPECT_EQ(v.dateclicked(), ymd(2026, 10, 3));
  // 30 September to 30 November is 61 days, and 61 / 30 + 1 = 3.
  EXPECT_EQ(v.nrm(), 3);
  EXPECT_EQ(v.double_click(ymd(2026, 12, 20)), ymd(2026, 12, 20));
  MonthView empty("Data", rt::Date(), today);
  EXPECT_EQ(empty.dateclicked(), today);
}

}  // namespace
}  // namespace ui
