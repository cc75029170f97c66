#include "runtime/value/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/value/settings.h"

namespace rt {
namespace {

Decimal d(const char* t) { return *Decimal::parse(t); }

TEST(Str, RoundsAlignsCutsDecimalsAndOverflows) {
  struct Case {
    const char* n;
    int width;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {"123", 10, 0, "       123"},
      {"123.5", 10, 0, "       124"},
      {"-123.5", 10, 0, "      -124"},
      {"1.005", 6, 2, "  1.01"},
      {"-1.005", 6, 2, " -1.01"},
      {"2.5", 3, 0, "  3"},
      {"-0.4", 3, 0, "  0"},  // rounds to zero: no sign
      {"123456", 5, 0, "*****"},
      {"12345", 5, 0, "12345"},
      {"-12345", 5, 0, "*****"},  // the sign counts in the width
      {"-1234", 5, 0, "-1234"},
      {"123.456", 6, 2, "123.46"},
      {"123.456", 5, 2, "123.5"},  // decimals cut down to fit
      {"123.456", 4, 2, " 123"},
      {"999.96", 5, 2, " 1000"},  // each cut rounds from the value itself
      {"0.5", 3, 2, ".50"},
      {"-0.5", 4, 2, "-.50"},
      {"0.5", 4, 2, "0.50"},
      {"7", 1, 0, "7"},
      {"10", 1, 0, "*"},
      {"3.14159", 10, 4, "    3.1416"},
      {"5", 0, 0, ""},
      {"123456789012345678901234.5", 30, 2, "   123456789012345678901234.50"},  // above 64 bits
      {"-123456789012345678901.125", 24, 3, "-123456789012345678901.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(str(d(c.n), c.width, c.decimals), c.expected)
        << "STR(" << c.n << ", " << c.width << ", " << c.decimals << ")";
  }
  EXPECT_EQ(str(d("42")), "        42");
}

// The number written into its positions is the text to_string gives it, right-aligned, for
// every kind of value: whole and fractional, negative, rounded away, with zeros added, above
// 64 bits; too wide for its positions it is refused and the positions are left as they were.
TEST(PutNumberRightAligned, WritesTheNumbersTextOrRefusesWhenItDoesNotFit) {
  struct Row {
    const char* value;
    int width, decimals;
    const char* want;  // nullptr: refused
  };
  const Row rows[] = {
      {"0", 5, 0, "    0"},
      {"7", 8, 3, "   7.000"},
      {"-7", 8, 3, "  -7.000"},
      {"0.05", 8, 4, "  0.0500"},
      {"-0.05", 8, 2, "   -0.05"},
      {"-0.004", 8, 2, "    0.00"},
      {"1.005", 6, 2, "  1.01"},
      {"-1.005", 6, 2, " -1.01"},
      {"2.5", 3, 0, "  3"},
      {"123.4567", 14, 4, "      123.4567"},
      {"0.000001", 10, 4, "    0.0000"},
      {"99999.9", 7, 1, "99999.9"},
      {"99999.95", 7, 1, nullptr},
      {"-9999", 4, 0, nullptr},
      {"12345678", 7, 0, nullptr},
      {"123456789012345678901234", 30, 2, "   123456789012345678901234.00"},
      {"-123456789012345678901.123456", 30, 4, "   -123456789012345678901.1235"},
      {"18446744073709551615", 20, 0, "18446744073709551615"},
      {"18446744073709551616", 22, 1, "18446744073709551616.0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    const Decimal v = d(r.value);
    std::string field(static_cast<size_t>(r.width), '#');
    const bool put = put_number_right_aligned(field.data(), r.width, v, r.decimals);
    if (r.want == nullptr) {
      EXPECT_FALSE(put);
      EXPECT_EQ(field, std::string(static_cast<size_t>(r.width), '#'));
      continue;
    }
    ASSERT_TRUE(put);
    EXPECT_EQ(field, r.want);
    const std::string text = v.to_string(r.decimals);
    EXPECT_EQ(field.substr(field.size() - text.size()), text);
  }
}

TEST(Val, LeadingNumericPart) {
  Settings s;
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"123", "123"},
      {"  -12.50abc", "-12.50"},
      {"+5", "5"},
      {".5", "0.5"},
      {"abc", "0"},
      {"", "0"},
      {"   ", "0"},
      {"-", "0"},
      {"12,5", "12"},
      {"1e3", "1"},
      {"1.2.3", "1.2"},
      {"007", "7"},
      {"1.1234567891", "1.12345679"},  // more decimals than SET DECIMALS
      {"- 5", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(val(c.text, s).to_string(), c.expected) << c.text;
  s.point = ',';
  EXPECT_EQ(val("12,5", s).to_string(), "12.5");
  s.decimals = 2;
  EXPECT_EQ(val("1,005", s).to_string(), "1.01");
}

TEST(Transform, NumberPictures) {
  Settings s;
  s.point = ',';
  s.separator = '.';
  struct Case {
    const char* n;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {"1234567", "@R #,###,###", "1.234.567"},
      {"1234", "@R #,###,###", "    1.234"},
      {"1234.5", "99,999,999.99", "     1.234,50"},
      {"-1234.5", "99,999,999.99", "    -1.234,50"},
      {"-123.5", "99,999,999.99", "      -123,50"},
      {"12345678.994", "99,999,999.99", "12.345.678,99"},
      {"123456789", "99,999,999.99", "*************"},
      {"42", "9999999", "     42"},
      {"0.5", "999,999.99", "      0,50"},
      {"0", "@Z 99,999,999.999", "              "},
      {"0.001", "@Z 99,999,999.999", "         0,001"},
      {"1234.5678", "99 999 999.999", "     1 234,568"},
      {"1.005", "###.##", "  1,01"},
      {"-1.005", "###.##", " -1,01"},
      {"999.999", "###.##", "******"},
      {"0.5", ".99", ",50"},
      {"-5", "9", "*"},
      {"-123", "9,999", " -123"},
      {"-1234", "9,999", "*****"},
      {"123.456789", "999999999.999999999", "      123,456789000"},
      {"5", "$999", "$  5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transform(Value::numeric(d(c.n)), c.picture, s), c.expected)
        << "TRANSFORM(" << c.n << ", \"" << c.picture << "\")";
  }
  EXPECT_EQ(transform(Value::integer(1234), "9,999", s), "1.234");
  EXPECT_EQ(transform(Value::dbl(2.5), "99.99", s), " 2,50");
}

TEST(Transform, WithoutPictureGivesTheDisplayForm) {
  Settings s;
  EXPECT_EQ(transform(Value::numeric(d("1.50")), s), "1.50");
  EXPECT_EQ(transform(Value::numeric(Decimal(10) / Decimal(3)), s), "3.33333333");
  EXPECT_EQ(transform(Value::logical(true), s), ".T.");
  EXPECT_EQ(transform(Value::date(*Date::from_ymd(2026, 1, 2)), s), "02.01.2026");
  EXPECT_EQ(transform(Value::date(Date()), "99.99", s), "  .  .    ");
  EXPECT_EQ(transform(Value::null(Type::Numeric), "999", s), ".NULL.");
  EXPECT_EQ(transform(Value::numeric(0), "@Z", s), " ");
}

TEST(Transform, TextPictures) {
  Settings s;
  struct Case {
    const char* text;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", "@!", "ABC"},
      {"\xE3\xBA", "@!", "\xC3\xAA"},  // ă ş in the firm's code page
      {"1234567890", "@R 99-99-99", "12-34-56"},
      {"ab", "!X", "Ab"},
      {"ab", "XXXX", "ab  "},
      {"abc", "", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transform(Value::character(c.text), c.picture, s), c.expected) << c.picture;
  }
}

// Decimal places beyond the largest scale are zeros, and no width or value makes the text
// rounding overflow.
TEST(Transform, PicturesWithMoreDecimalsThanTheLargestScale) {
  Settings s;
  const std::string thirty(30, '9');
  EXPECT_EQ(transform(Value::numeric(d("1.5")), "9." + thirty, s), "1.5" + std::string(29, '0'));
  EXPECT_EQ(transform(Value::numeric(d("-0.25")), "99." + thirty, s),
            "-0.25" + std::string(28, '0'));
  EXPECT_EQ(transform(Value::numeric(d("-0.0000000000000000001")), "9." + thirty, s),
            "0." + std::string(30, '0'));
  const Value max = Value::numeric(d("170141183460469231731687303715884105727"));
  EXPECT_EQ(transform(max, std::string(39, '9') + ".99", s),
            "170141183460469231731687303715884105727.00");
  EXPECT_EQ(str(max.number(), 60, 18),
            "  170141183460469231731687303715884105727.000000000000000000");
  EXPECT_EQ(str(max.number(), 45, 18), "170141183460469231731687303715884105727.00000");
  EXPECT_EQ(transform(Value::dbl(std::numeric_limits<double>::infinity()), "999", s), "inf");
}

TEST(Val, NumbersTooLargeForADecimal) {
  Settings s;
  const std::string huge(40, '9');
  EXPECT_FALSE(val_if_fits(huge, s));
  EXPECT_FALSE(val_if_fits("-" + huge + "abc", s));
  EXPECT_EQ(val(huge, s).to_string(), "0");
  EXPECT_EQ(val_if_fits("  12.5x", s)->to_string(), "12.5");
  EXPECT_EQ(val_if_fits("abc", s)->to_string(), "0");
}

}  // namespace
}  // namespace rt
