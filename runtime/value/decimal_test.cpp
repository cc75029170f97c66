/*
 * Checks rt::Decimal mostly through printed text, because the text shows the scale as well as the
 * value: 2.5 and 2.50 compare equal but print differently. d() turns literals into operands, so
 * most tests also lean on parse and to_string, which have cases of their own. Typical tests walk a
 * table and stream the inputs into the failure message, so a bad row is named and, with EXPECT,
 * does not hide the rest. Where an operation may throw, a local lambda turns the exception into
 * its number or a text that can be compared like a result.
 */
#include "runtime/value/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "runtime/base/error.h"

namespace rt {
namespace {

// A text that does not parse is reported as a failure and replaced by zero, so the calling test
// goes on. EXPECT is used since ASSERT needs a function returning void.
Decimal d(const char* text) {
  auto r = Decimal::parse(text);
  EXPECT_TRUE(r.has_value()) << text;
  return r.value_or(Decimal());
}

TEST(Decimal, ParseKeepsWrittenScaleAndPrintsBack) {
  struct Case {
    const char* text;
    const char* printed;
    int scale;
  };
  // Scale counts the digits written after the point, so "5." has 0 and "000123.10" has 2 while its
  // leading zeros vanish. 18446744073709551617 is 2^64 + 1 and would come back as 1 if it were
  // read in 64 bits alone. The row with 19 decimals ending in 5 rounds up to one unit at scale 18.
  // Zero has no sign, hence "-0" prints as "0".
  const Case cases[] = {
      {"-12.340", "-12.340", 3},
      {"+5", "5", 0},
      {".5", "0.5", 1},
      {"  7  ", "7", 0},
      {"0.05", "0.05", 2},
      {"-0.001", "-0.001", 3},
      {"5.", "5", 0},
      {"000123.10", "123.10", 2},
      {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727", 0},
      // Around the 18 digits that are read in 64 bits.
      {"999999999999999999", "999999999999999999", 0},
      {"-9999999999999999999", "-9999999999999999999", 0},
      {"18446744073709551617", "18446744073709551617", 0},
      {"-0.999999999999999999", "-0.999999999999999999", 18},
      {"0.0000000000000000005", "0.000000000000000001", 18},
      {"-0", "0", 0},
      {"-.5", "-0.5", 1},
      {"+12.", "12", 0},
  };
  for (const auto& c : cases) {
    auto v = Decimal::parse(c.text);
    // ASSERT leaves the test here, because the next lines dereference the optional.
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->to_string(), c.printed) << c.text;
    EXPECT_EQ(v->scale(), c.scale) << c.text;
  }
}

// At least one digit is required, a sign may stand only in front, and blanks may not split the
// number. The long integer is 2^127, one more than the largest units. Refusal is an empty
// optional, not an exception.
TEST(Decimal, ParseRefusesWhatIsNoNumber) {
  for (const char* text : {"", " ", "-", ".", "-.", "+", "1-", "1e3", "1.2.3", "12a", "1 2", "--1",
                           "170141183460469231731687303715884105728",
                           // The largest units, rounded up past them by a 19th decimal.
                           "170141183460469231731.6873037158841057275"}) {
    EXPECT_FALSE(Decimal::parse(text)) << text;
  }
}

// The 19th decimal alone decides: a 5 moves the last kept digit from 8 to 9, a 4 leaves it, and
// the sign plays no part.
TEST(Decimal, ParseRoundsDigitsBeyondTheLargestScale) {
  EXPECT_EQ(d("0.1234567890123456785").to_string(), "0.123456789012345679");
  EXPECT_EQ(d("-0.1234567890123456784").to_string(), "-0.123456789012345678");
}

TEST(Decimal, ArithmeticResultScales) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* expected;
  };
  // A zero result keeps its scale, so -1.5 - -1.5 prints "0.0". Products keep their trailing zeros
  // too: scale 1 times scale 0 gives "0.30". A quotient has 8 decimals unless an operand has more,
  // as 1.123456789 / 1 shows with its 9.
  const Case cases[] = {
      {"1.5", '+', "2.25", "3.75"},         {"1.50", '+', "1", "2.50"},
      {"1", '-', "0.001", "0.999"},         {"-1.5", '-', "-1.5", "0.0"},
      {"1.5", '*', "2.25", "3.375"},        {"0.10", '*', "3", "0.30"},
      {"-2.5", '*', "4", "-10.0"},          {"10", '/', "4", "2.50000000"},
      {"1", '/', "3", "0.33333333"},        {"2", '/', "3", "0.66666667"},
      {"-2", '/', "3", "-0.66666667"},      {"1.123456789", '/', "1", "1.123456789"},
      {"100", '/', "0.25", "400.00000000"},
  };
  for (const auto& c : cases) {
    const Decimal a = d(c.a), b = d(c.b);
    Decimal r;
    switch (c.op) {
      case '+':
        r = a + b;
        break;
      case '-':
        r = a - b;
        break;
      case '*':
        r = a * b;
        break;
      default:
        r = a / b;
        break;
    }
    EXPECT_EQ(r.to_string(), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

TEST(Decimal, MultiplicationBeyondTheLargestScaleRoundsHalfAway) {
  // 18 + 18 decimals are rounded back to 18, through a 256-bit product.
  const Decimal a = d("123456.123456789012345678");
  // The last decimal of b is what fills the end of the product: 123456.123... * 10^-18 adds the
  // digits 123456 at decimals 13 to 18. The units multiply to about 1.2 * 10^47, far over the 1.7
  // * 10^38 that 128 bits hold, although the rounded result fits. In the two small products 5 *
  // 10^-19 is an exact half at scale 18, so it becomes one unit away from zero.
  const Decimal b = d("1000000.000000000000000001");
  EXPECT_EQ((a * b).to_string(), "123456123456.789012345678123456");
  EXPECT_EQ((d("0.000000000000000005") * d("0.1")).to_string(), "0.000000000000000001");
  EXPECT_EQ((d("-0.000000000000000005") * d("0.1")).to_string(), "-0.000000000000000001");
}

TEST(Decimal, DivisionUsesTheGivenScaleAndTheOperandsScale) {
  // 1 / 8 is 0.125, an exact half at two decimals, so both signs move away from zero.
  EXPECT_EQ(d("1").divide(d("8"), 2).to_string(), "0.13");
  EXPECT_EQ(d("-1").divide(d("8"), 2).to_string(), "-0.13");
  // The dividend's four decimals win over the requested two, so nothing is rounded here.
  EXPECT_EQ(d("1.0000").divide(d("8"), 2).to_string(), "0.1250");
  // A dividend that needs the full 256-bit scaled value.
  EXPECT_EQ(d("100000000000000000000").divide(d("3.000000000000000000"), 0).to_string(),
            "33333333333333333333.333333333333333333");
}

TEST(Decimal, OverflowAndDivisionByZeroThrowWithTheirNumbers) {
  const Decimal big = d("170141183460469231731687303715884105727");
  // Runs f and gives the number of the rt::Exception it threw, or 0 when it returned normally.
  // Other exception types are not caught and fail the test by themselves.
  auto number_of = [](auto f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.error().number;
    }
    return 0;
  };
  EXPECT_EQ(number_of([&] { (void)(big + Decimal(1)); }), err::kNumericOverflow);
  // The result would be -2^127, which __int128 itself can hold, yet overflow is expected: the
  // range is symmetric here, from -(2^127 - 1) to 2^127 - 1.
  EXPECT_EQ(number_of([&] { (void)(-big - Decimal(1)); }), err::kNumericOverflow);
  EXPECT_EQ(number_of([&] { (void)(big * Decimal(2)); }), err::kNumericOverflow);
  EXPECT_EQ(number_of([&] { (void)(big / d("0.5")); }), err::kNumericOverflow);
  // One more decimal needs ten times the units, so even a rescale that keeps the value can
  // overflow.
  EXPECT_EQ(number_of([&] { (void)big.rescale(1); }), err::kNumericOverflow);
  EXPECT_EQ(number_of([&] { (void)(Decimal(1) / Decimal(0)); }), err::kDivisionByZero);
  // A zero divisor is recognised by its value, whatever its scale.
  EXPECT_EQ(number_of([&] { (void)Decimal(1).mod(d("0.00")); }), err::kDivisionByZero);
  // 2^63 is one past the largest int64.
  EXPECT_EQ(number_of([&] { (void)d("9223372036854775808").to_int64(); }), err::kNumericOverflow);
}

TEST(Decimal, RoundHalfAwayFromZeroIncludingNegativeDigits) {
  struct Case {
    const char* value;
    int digits;
    const char* expected;
  };
  // Rounding has to happen in one step from the full value. Going through whole numbers first
  // would turn -1249.99 into -1250 and then -1300, and 49.9 into 50 and then 100, instead of the
  // expected -1200 and 0. Asking for more decimals than there are pads with zeros, as 1.5 at 3
  // digits gives "1.500".
  const Case cases[] = {
      {"2.5", 0, "3"},        {"-2.5", 0, "-3"},         {"2.4999", 0, "2"},
      {"1.005", 2, "1.01"},   {"-1.005", 2, "-1.01"},    {"1.004", 2, "1.00"},
      {"1.5", 3, "1.500"},    {"1234.5", -2, "1200"},    {"1250", -2, "1300"},
      {"-1250", -2, "-1300"}, {"-1249.99", -2, "-1200"}, {"49.9", -2, "0"},
      {"50", -2, "100"},      {"0.5", 0, "1"},           {"-0.5", 0, "-1"},
      {"123.456", -40, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d(c.value).round(c.digits).to_string(), c.expected)
        << "ROUND(" << c.value << ", " << c.digits << ")";
  }
}

TEST(Decimal, IntFloorCeilingMod) {
  struct Case {
    const char* value;
    const char* trunc;
    const char* floor;
    const char* ceiling;
  };
  // Negative values tell the three apart: -2.7 truncates to -2, floors to -3 and has the ceiling
  // -2. Whole values must not move, and results drop their decimals, so -5.00 gives "-5". The
  // ceiling of -0.1 is a plain "0" without a sign.
  const Case cases[] = {
      {"2.7", "2", "2", "3"},      {"-2.7", "-2", "-3", "-2"}, {"5", "5", "5", "5"},
      {"-5.00", "-5", "-5", "-5"}, {"0.1", "0", "0", "1"},     {"-0.1", "0", "-1", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d(c.value).trunc().to_string(), c.trunc) << c.value;
    EXPECT_EQ(d(c.value).floor().to_string(), c.floor) << c.value;
    EXPECT_EQ(d(c.value).ceiling().to_string(), c.ceiling) << c.value;
  }
  struct ModCase {
    const char* a;
    const char* b;
    const char* expected;
  };
  // When the truncated remainder and the divisor differ in sign, the divisor is added once: -7
  // leaves -1, and -1 + 3 = 2; 7 by -3 leaves 1, and 1 - 3 = -2. A zero remainder must stay zero,
  // which -6 by 3 checks, since adding there would give 3. Fractions follow the same rule: 10 - 33
  // * 0.3 = 0.1.
  const ModCase mods[] = {
      {"7", "3", "1"},      {"-7", "3", "2"},   {"7", "-3", "-2"},   {"-7", "-3", "-1"},
      {"6", "3", "0"},      {"-6", "3", "0"},   {"5.5", "2", "1.5"}, {"-5.5", "2", "0.5"},
      {"10", "0.3", "0.1"}, {"110", "11", "0"},
  };
  for (const auto& m : mods) {
    EXPECT_EQ(d(m.a).mod(d(m.b)).to_string(), m.expected) << "MOD(" << m.a << ", " << m.b << ")";
  }
}

// operator== is defined through <=>, so the EQ, LT and GT checks all exercise the same comparison.
TEST(Decimal, ComparesValuesNotRepresentations) {
  EXPECT_EQ(d("1.50"), d("1.5"));
  EXPECT_LT(d("-2"), d("-1.99"));
  EXPECT_GT(d("0.001"), d("0"));
  EXPECT_LT(d("-0.001"), d("0"));
  EXPECT_EQ(d("0.000"), Decimal(0));
  // Bringing the larger one to the other's scale would overflow 128 bits.
  EXPECT_GT(d("170141183460469231731687303715884105727"), d("0.000000000000000001"));
  EXPECT_LT(d("-170141183460469231731687303715884105727"), d("-0.000000000000000001"));
}

TEST(Decimal, ToStringWithDecimalsAndIntegerDigits) {
  EXPECT_EQ(d("1.005").to_string(2), "1.01");
  EXPECT_EQ(d("-3").to_string(2), "-3.00");
  EXPECT_EQ(d("0.004").to_string(2), "0.00");
  // The zero before the point counts as a digit; the sign and the decimals do not.
  EXPECT_EQ(d("0.5").integer_digits(), 1);
  EXPECT_EQ(d("-123.45").integer_digits(), 3);
  EXPECT_EQ(d("99999").integer_digits(), 5);
}

TEST(Decimal, FromDoubleUsesTheExactBinaryValue) {
  struct Case {
    double value;
    int scale;
    const char* expected;
  };
  // 2.5 and 0.125 are exact in binary, so they are true halves and move away from zero. 1e20 is
  // also exact and needs more than 64 bits. Zero still takes the requested scale.
  const Case cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.00"},  // 1.005 is 1.00499999999999989... in binary
      {1234.5678, 2, "1234.57"},
      {0.0, 3, "0.000"},
      {1e20, 0, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    auto r = Decimal::from_double(c.value, c.scale);
    ASSERT_TRUE(r) << c.value;
    EXPECT_EQ(r->to_string(), c.expected) << c.value;
  }
  EXPECT_FALSE(Decimal::from_double(NAN, 2));
  EXPECT_FALSE(Decimal::from_double(INFINITY));
  // A finite double gives no value either when it lies outside the 128-bit range.
  EXPECT_FALSE(Decimal::from_double(1e300, 0));
}

TEST(Decimal, ShortestFromDoubleKeepsFifteenDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 significant digits the tail disappears and
  // "0.3" is left. Trailing zeros are not kept, so 100.0 has scale 0, and small values print in
  // plain notation, never with an exponent.
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},
      {19.99, "19.99"},
      {-0.5, "-0.5"},
      {100.0, "100"},
      {1.0 / 3.0, "0.333333333333333"},
      {1e-7, "0.0000001"},
      {123456789012.5, "123456789012.5"},
  };
  for (const auto& c : cases) {
    auto r = Decimal::from_double(c.value);
    ASSERT_TRUE(r) << c.value;
    EXPECT_EQ(r->to_string(), c.expected) << c.value;
  }
  EXPECT_DOUBLE_EQ(d("19.99").to_double(), 19.99);
}

TEST(Decimal, PowerWithIntegerAndOtherExponents) {
  // Whole exponents multiply exactly, so 1.1 squared has scale 2. A negative one gives the
  // reciprocal with the 8 decimals of a division. The exponent 0.5 goes through double, and the
  // result comes back as "3" without decimals.
  EXPECT_EQ(d("1.1").power(Decimal(2)).to_string(), "1.21");
  EXPECT_EQ(Decimal(2).power(Decimal(10)).to_string(), "1024");
  EXPECT_EQ(Decimal(2).power(Decimal(-2)).to_string(), "0.25000000");
  EXPECT_EQ(Decimal(5).power(Decimal(0)).to_string(), "1");
  EXPECT_EQ(Decimal(9).power(d("0.5")).to_string(), "3");
}

// Near the ends of the 128-bit range every operation gives the exact value or reports the
// overflow; none wraps (the sanitizer build checks that no signed overflow happens).
TEST(Decimal, OperationsNearTheLimitGiveTheValueOrReportOverflow) {
  const Decimal max = d("170141183460469231731687303715884105727");
  // The same units as max but at scale 18, so the two reach the limit with different scales.
  const Decimal max18 = d("170141183460469231731.687303715884105727");
  const Decimal tiny = d("0.000000000000000001");
  // Folds a value or an error into one string, so a single table can expect either.
  auto text_of = [](auto f) -> std::string {
    try {
      return f().to_string();
    } catch (const Exception& e) {
      return "error " + std::to_string(e.error().number);
    }
  };
  struct Case {
    std::function<Decimal()> op;
    const char* expected;
  };
  // Must outlive cases, which keep pointers into it through c_str().
  const std::string overflow = "error " + std::to_string(err::kNumericOverflow);
  // An operation can overflow although its value fits, because the result scale asks for more
  // units: max * 1.0 needs one decimal, max / 1 at scale 8 needs eight. 13043817825332782212 is
  // the largest integer whose square fits. Rounding max to -38 digits gives 2 * 10^38, which is
  // too large, while at -39 it is below half and gives 0. The int limits check that extreme digit
  // counts are handled, where negating the smallest int would itself overflow.
  const Case cases[] = {
      {[&] { return max * Decimal(1); }, "170141183460469231731687303715884105727"},
      {[&] { return max * Decimal(-1); }, "-170141183460469231731687303715884105727"},
      {[&] { return -max * Decimal(-1); }, "170141183460469231731687303715884105727"},
      {[&] { return max * max; }, overflow.c_str()},
      {[&] { return max * -max; }, overflow.c_str()},
      {[&] { return max * d("1.0"); }, overflow.c_str()},
      {[&] { return max18 * max18; }, overflow.c_str()},
      {[&] { return max18 * d("1.000000000000000001"); }, overflow.c_str()},
      {[&] { return max18 * d("0.999999999999999999"); },
       "170141183460469231561.546120255414873995"},
      {[&] { return tiny * tiny; }, "0.000000000000000000"},
      {[&] { return d("13043817825332782212") * d("13043817825332782212"); },
       "170141183460469231722567801800623612944"},
      {[&] { return d("13043817825332782213") * d("13043817825332782213"); }, overflow.c_str()},
      {[&] { return max.divide(Decimal(1), 0); }, "170141183460469231731687303715884105727"},
      {[&] { return max.divide(Decimal(-1), 0); }, "-170141183460469231731687303715884105727"},
      {[&] { return (-max).divide(Decimal(-1), 0); }, "170141183460469231731687303715884105727"},
      {[&] { return max.divide(Decimal(3), 0); }, "56713727820156410577229101238628035242"},
      {[&] { return max.divide(d("0.5"), 0); }, overflow.c_str()},
      {[&] { return max.divide(tiny, 0); }, overflow.c_str()},
      {[&] { return max.divide(Decimal(1), 8); }, overflow.c_str()},
      {[&] { return tiny.divide(max, 18); }, "0.000000000000000000"},
      {[&] { return max.divide(max, 18); }, "1.000000000000000000"},
      {[&] { return max.mod(Decimal(7)); }, "1"},
      {[&] { return (-max).mod(Decimal(10)); }, "3"},
      {[&] { return max.mod(-max); }, "0"},
      {[&] { return max.mod(tiny); }, overflow.c_str()},
      {[&] { return max + (-max); }, "0"},
      {[&] { return max + tiny; }, overflow.c_str()},
      {[&] { return Decimal(2).power(Decimal(126)); }, "85070591730234615865843651857942052864"},
      {[&] { return Decimal(2).power(Decimal(127)); }, overflow.c_str()},
      {[&] { return Decimal(-2).power(Decimal(127)); }, overflow.c_str()},
      {[&] { return Decimal(10).power(Decimal(39)); }, overflow.c_str()},
      {[&] { return max.round(-38); }, overflow.c_str()},
      {[&] { return max.round(-39); }, "0"},
      {[&] { return max.round(std::numeric_limits<int>::min()); }, "0"},
      {[&] { return max.round(std::numeric_limits<int>::max()); }, overflow.c_str()},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(text_of(cases[i].op), cases[i].expected) << "case " << i;
  }
}

TEST(Decimal, WholeNumbersAndTextNeverThrow) {
  const Decimal max = d("170141183460469231731687303715884105727");
  auto whole = [](const Decimal& x) -> std::optional<long long> {
    // A marker value: it must still be there when the conversion reports false.
    long long out = 42;
    if (x.try_int64(out)) return out;
    EXPECT_EQ(out, 42);  // untouched when it does not fit
    return std::nullopt;
  };
  EXPECT_FALSE(whole(max));
  EXPECT_FALSE(whole(d("-9223372036854775809")));
  // The fraction is cut before the range check, so .9 above the largest int64 and .5 below the
  // smallest still convert.
  EXPECT_EQ(whole(d("9223372036854775807.9")), 9223372036854775807LL);
  EXPECT_EQ(whole(d("-9223372036854775808.5")), std::numeric_limits<long long>::min());
  EXPECT_EQ(whole(d("-0.5")), 0);
  // More decimals than fit the units are written, not computed.
  EXPECT_EQ(max.to_string(3), "170141183460469231731687303715884105727.000");
  EXPECT_EQ(d("-1.5").to_string(18), "-1.500000000000000000");
  // Decimal counts outside 0..18 are clamped, 40 to 18 here and -3 to 0 in the next check.
  EXPECT_EQ(d("1.5").to_string(40), "1.500000000000000000");
  EXPECT_EQ(d("2.345").to_string(-3), "2");
}

}  // namespace
}  // namespace rt
