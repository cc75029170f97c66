#include "runtime/value/date.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime/value/settings.h"

namespace rt {
namespace {

Date ymd(int y, int m, int d) {
  auto r = Date::from_ymd(y, m, d);
  EXPECT_TRUE(r) << y << '-' << m << '-' << d;
  return r.value_or(Date());
}

Settings with_order(DateOrder o, bool century = true, char mark = 0) {
  Settings s;
  s.date_order = o;
  s.century = century;
  s.mark = mark;
  return s;
}

TEST(Date, JulianNumbersMatchTheStoredOnes) {
  EXPECT_EQ(ymd(2000, 1, 1).julian(), 2451545);
  EXPECT_EQ(ymd(1970, 1, 1).julian(), 2440588);
  EXPECT_EQ(Date::from_julian(2451545).year(), 2000);
  const Date d = ymd(2026, 12, 31);
  EXPECT_EQ(d.year(), 2026);
  EXPECT_EQ(d.month(), 12);
  EXPECT_EQ(d.day(), 31);
  EXPECT_EQ(d.day_of_week(), 5);                // a Thursday
  EXPECT_EQ(ymd(2026, 1, 4).day_of_week(), 1);  // a Sunday
}

TEST(Date, ImpossibleDaysAreRefused) {
  const int bad[][3] = {{2026, 2, 29}, {2100, 2, 29}, {2026, 4, 31}, {2026, 13, 1},
                        {2026, 0, 1},  {2026, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& b : bad) EXPECT_FALSE(Date::from_ymd(b[0], b[1], b[2])) << b[0] << b[1] << b[2];
  EXPECT_TRUE(Date::from_ymd(2024, 2, 29));
  EXPECT_TRUE(Date::from_ymd(2000, 2, 29));
}

TEST(Date, EmptyDateHasNoPartsAndStaysEmpty) {
  const Date e;
  EXPECT_TRUE(e.is_empty());
  EXPECT_EQ(e.year(), 0);
  EXPECT_EQ(e.month(), 0);
  EXPECT_EQ(e.day(), 0);
  EXPECT_EQ(e.day_of_week(), 0);
  EXPECT_TRUE(e.plus_days(5).is_empty());
  EXPECT_TRUE(e.plus_months(1).is_empty());
  EXPECT_EQ(e.dtos(), "        ");
  EXPECT_LT(e, ymd(1, 1, 1));  // empties sort first
}

TEST(Date, ArithmeticAcrossMonthsAndLeapYears) {
  EXPECT_EQ(ymd(2024, 2, 28).plus_days(1), ymd(2024, 2, 29));
  EXPECT_EQ(ymd(2026, 2, 28).plus_days(1), ymd(2026, 3, 1));
  EXPECT_EQ(ymd(2026, 1, 1).plus_days(-1), ymd(2025, 12, 31));
  EXPECT_EQ(ymd(2026, 3, 1).minus(ymd(2024, 3, 1)), 730);
  EXPECT_EQ(ymd(2024, 3, 1).minus(ymd(2024, 2, 1)), 29);
  EXPECT_TRUE(ymd(9999, 12, 31).plus_days(1).is_empty());
  EXPECT_TRUE(ymd(1, 1, 1).plus_days(-1).is_empty());
  EXPECT_TRUE(ymd(2026, 1, 1).plus_days(LLONG_MAX).is_empty());
  EXPECT_TRUE(DateTime(ymd(2026, 1, 1), 0).plus_seconds(LLONG_MIN).is_empty());
}

TEST(Date, GomonthClampsToTheMonthEnd) {
  struct Case {
    Date from;
    int months;
    Date expected;
  };
  const Case cases[] = {
      {ymd(2026, 1, 31), 1, ymd(2026, 2, 28)},
      {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)},
      {ymd(2026, 3, 31), -1, ymd(2026, 2, 28)},
      {ymd(2026, 5, 31), 1, ymd(2026, 6, 30)},
      {ymd(2026, 1, 15), 12, ymd(2027, 1, 15)},
      {ymd(2026, 1, 15), -13, ymd(2024, 12, 15)},
      {ymd(2026, 12, 31), 2, ymd(2027, 2, 28)},
      {ymd(2026, 8, 31), 0, ymd(2026, 8, 31)},
      {ymd(9999, 12, 1), 1, Date()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.from.plus_months(c.months), c.expected) << c.from.dtos() << " + " << c.months;
  }
}

TEST(Date, DtosAndItsInverse) {
  EXPECT_EQ(ymd(2026, 3, 7).dtos(), "20260307");
  EXPECT_EQ(Date::from_dtos("20260307"), ymd(2026, 3, 7));
  EXPECT_EQ(Date::from_dtos("        "), Date());
  EXPECT_EQ(Date::from_dtos(""), Date());
  EXPECT_FALSE(Date::from_dtos("20260230"));
  EXPECT_FALSE(Date::from_dtos("2026030"));
  EXPECT_FALSE(Date::from_dtos("2026-3-7"));
}

TEST(Date, DtocAndCtodPerOrderCenturyAndMark) {
  struct Case {
    DateOrder order;
    bool century;
    char mark;
    const char* text;
    const char* empty;
  };
  const Date d = ymd(2026, 3, 7);
  const Case cases[] = {
      {DateOrder::German, true, 0, "07.03.2026", "  .  .    "},
      {DateOrder::German, false, 0, "07.03.26", "  .  .  "},
      {DateOrder::British, true, 0, "07/03/2026", "  /  /    "},
      {DateOrder::French, true, 0, "07/03/2026", "  /  /    "},
      {DateOrder::Italian, true, 0, "07-03-2026", "  -  -    "},
      {DateOrder::American, true, 0, "03/07/2026", "  /  /    "},
      {DateOrder::Usa, false, 0, "03-07-26", "  -  -  "},
      {DateOrder::Mdy, true, 0, "03/07/2026", "  /  /    "},
      {DateOrder::Dmy, true, 0, "07/03/2026", "  /  /    "},
      {DateOrder::Ansi, true, 0, "2026.03.07", "    .  .  "},
      {DateOrder::Japan, false, 0, "26/03/07", "  /  /  "},
      {DateOrder::Ymd, true, 0, "2026/03/07", "    /  /  "},
      {DateOrder::Ymd, true, '-', "2026-03-07", "    -  -  "},
      {DateOrder::German, true, '/', "07/03/2026", "  /  /    "},
  };
  for (const auto& c : cases) {
    const Settings s = with_order(c.order, c.century, c.mark);
    EXPECT_EQ(d.dtoc(s), c.text) << c.text;
    EXPECT_EQ(Date().dtoc(s), c.empty) << c.text;
    EXPECT_EQ(Date::ctod(c.text, s), d) << c.text;
    EXPECT_EQ(Date::ctod(c.empty, s), Date()) << c.text;
  }
}

TEST(Date, CtodIsLenientOnSeparatorsAndStrictOnDays) {
  const Settings s;  // German, century on
  struct Case {
    const char* text;
    Date expected;
  };
  const Case cases[] = {
      {"7.3.2026", ymd(2026, 3, 7)},
      {" 07/03/2026 ", ymd(2026, 3, 7)},
      {"07-03-2026", ymd(2026, 3, 7)},
      {"07.03.26", ymd(2026, 3, 7)},
      {"01.01.99", ymd(1999, 1, 1)},
      {"31.02.2026", Date()},
      {"32.01.2026", Date()},
      {"07.13.2026", Date()},
      {"07.03", Date()},
      {"abc", Date()},
      {"07.03.2026x", Date()},
      {"", Date()},
  };
  for (const auto& c : cases) EXPECT_EQ(Date::ctod(c.text, s), c.expected) << c.text;
}

TEST(DateTime, PartsArithmeticAndText) {
  const Settings s;
  auto t = DateTime::from_parts(2026, 12, 31, 23, 59, 30);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour(), 23);
  EXPECT_EQ(t->minute(), 59);
  EXPECT_EQ(t->second(), 30);
  EXPECT_EQ(t->ttoc(s), "31.12.2026 23:59:30");
  EXPECT_EQ(t->ttoc(s, true), "20261231235930");
  const DateTime next = t->plus_seconds(45);
  EXPECT_EQ(next.ttoc(s), "01.01.2027 00:00:15");
  EXPECT_EQ(next.minus(*t), 45);
  EXPECT_EQ(t->plus_seconds(-86400).ttoc(s), "30.12.2026 23:59:30");
  EXPECT_EQ(DateTime().ttoc(s), "  .  .       :  :  ");
  EXPECT_TRUE(DateTime().plus_seconds(10).is_empty());
  EXPECT_FALSE(DateTime::from_parts(2026, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::from_parts(2026, 1, 1, 0, 60, 0));
}

TEST(DateTime, CtotReadsDateAndOptionalTime) {
  const Settings s;
  struct Case {
    const char* text;
    const char* expected;  // ttoc, or "" for the empty value
  };
  const Case cases[] = {
      {"31.12.2026 14:05:09", "31.12.2026 14:05:09"},
      {"31.12.2026 14:05", "31.12.2026 14:05:00"},
      {"31.12.2026", "31.12.2026 00:00:00"},
      {"31.12.2026 2:05 pm", "31.12.2026 14:05:00"},
      {"31.12.2026 12:00am", "31.12.2026 00:00:00"},
      {"31.12.2026 25:00", ""},
      {"31.12.2026 14:65", ""},
      {"31.02.2026 10:00", ""},
      {"31.12.2026x", ""},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTime::ctot(c.text, s);
    EXPECT_EQ(t.is_empty() ? std::string() : t.ttoc(s), c.expected) << c.text;
  }
}

TEST(DateLiteral, StrictAndSettingsFormsAndEmpties) {
  Settings s;
  struct Case {
    const char* text;
    bool ok;
    bool has_time;
    const char* expected;  // ttoc of the value; "" for the empty value
  };
  const Case cases[] = {
      {"{^2026-01-31}", true, false, "31.01.2026 00:00:00"},
      {"{^2026/1/31}", true, false, "31.01.2026 00:00:00"},
      {"{^2026-01-31 14:05:00}", true, true, "31.01.2026 14:05:00"},
      {"{^2026-01-31,2:05p}", true, true, "31.01.2026 14:05:00"},
      {"{^0026-01-31}", true, false, "31.01.0026 00:00:00"},
      {"{31.01.2026}", true, false, "31.01.2026 00:00:00"},
      {"{31.01.2026 08:00}", true, true, "31.01.2026 08:00:00"},
      {"{}", true, false, ""},
      {"{//}", true, false, ""},
      {"{  .  .    }", true, false, ""},
      {"{/:}", true, true, ""},
      {"{:}", true, true, ""},
      {"{^2026-02-30}", false, false, ""},
      {"{^2026-01-31 24:00}", false, false, ""},
      {"{^20260131}", false, false, ""},
      {"^2026-01-31", false, false, ""},
      {"{x}", false, false, ""},
  };
  for (const auto& c : cases) {
    auto r = parse_date_literal(c.text, s);
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->has_time, c.has_time) << c.text;
    EXPECT_EQ(r->value.is_empty() ? std::string() : r->value.ttoc(s), c.expected) << c.text;
  }
  s.date_order = DateOrder::Ymd;
  EXPECT_EQ(parse_date_literal("{2026/01/31}", s)->date(), ymd(2026, 1, 31));
  EXPECT_EQ(parse_date_literal("{^2026-01-31}", s)->date(), ymd(2026, 1, 31));
}

// A day number read from a damaged field may be anything: the parts stay in their ranges.
TEST(Date, DayNumbersOutsideTheCalendarKeepTheirPartsInRange) {
  for (int32_t jd : {INT32_MAX, INT32_MIN, -1, -5, 1, 6, 7}) {
    const Date d = Date::from_julian(jd);
    EXPECT_GE(d.day_of_week(), 1) << jd;
    EXPECT_LE(d.day_of_week(), 7) << jd;
    EXPECT_GE(d.month(), 1) << jd;
    EXPECT_LE(d.month(), 12) << jd;
  }
  EXPECT_EQ(Date::from_julian(-5).day_of_week(), Date::from_julian(2).day_of_week());
}

}  // namespace
}  // namespace rt
