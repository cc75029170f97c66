#include "lib/values/date_helpers.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

TEST(DateHelpersTest, TextForms) {
  EXPECT_EQ(toymd(ymd(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(toymd(ymd(987, 12, 31)), "987-12-31");
  EXPECT_EQ(toymd(rt::Date()), "0-00-00");
  EXPECT_EQ(ctod1("2024-03-05"), ymd(2024, 3, 5));
  EXPECT_EQ(ctod1(toymd(ymd(2026, 12, 31))), ymd(2026, 12, 31));
  EXPECT_TRUE(ctod1("0-00-00").is_empty());
  EXPECT_TRUE(ctod1("2024-02-30").is_empty());
  EXPECT_TRUE(ctod1("").is_empty());
  EXPECT_EQ(dtoc1(ymd(2024, 3, 5)), "20240305");
}

TEST(DateHelpersTest, YearsAndMonthEnds) {
  EXPECT_EQ(goyear(ymd(2024, 3, 5), 2), ymd(2026, 3, 5));
  EXPECT_EQ(goyear(ymd(2024, 3, 5), -1), ymd(2023, 3, 5));
  EXPECT_EQ(goyear(ymd(2024, 2, 29), 1), ymd(2025, 2, 28));
  struct Case {
    int n;
    rt::Date first, last;
  };
  const rt::Date today = ymd(2026, 5, 15);
  const Case cases[] = {
      {0, ymd(2026, 5, 1), ymd(2026, 5, 31)},  {1, ymd(2026, 6, 1), ymd(2026, 6, 30)},
      {-1, ymd(2026, 4, 1), ymd(2026, 4, 30)}, {-3, ymd(2026, 2, 1), ymd(2026, 2, 28)},
      {8, ymd(2027, 1, 1), ymd(2027, 1, 31)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ho01(c.n, today), c.first) << c.n;
    EXPECT_EQ(ho31(c.n, today), c.last) << c.n;
  }
  EXPECT_EQ(ho31(0, ymd(2024, 2, 10)), ymd(2024, 2, 29));
}

}  // namespace
}  // namespace lib
