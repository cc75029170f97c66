/*
 * Checks the rules other code leans on: a decimal has one canonical text that reads back as the
 * same number, canonical texts sort as their numbers, and the three fitting functions agree with
 * each other. The tests are tables of cases run through loops. Where possible the expected result
 * comes from a second route, such as Decimal's own ordering or the outcome of fit_to, instead of
 * being written out per case.
 */
#include "runtime/sql/value_codec.h"

#include <gtest/gtest.h>

namespace rt::sql {
namespace {

// The text a decimal crosses into SQLite as: two equal decimals give the same text whatever
// their scale, and every digit is kept.
TEST(CanonicalDecimal, TextOfEachDecimal) {
  // The number under test is units / 10^scale, and text is its expected spelling.
  struct Case {
    Decimal::Int units;
    int scale;
    const char* text;
  };
  // A number of 37 digits, built as a product because C++ has no 128-bit literals. It is past 64
  // bits, so the rows that use it take the 128-bit branch of canonical_decimal_into.
  const Decimal::Int big = static_cast<Decimal::Int>(1234567890123456789LL) * 1000000000000000000LL;
  // Zero comes at several scales and 12.5 at two, to show that the scale leaves no trace. 1000 and
  // 100.1 hold zeros that must stay, and 0.005 needs zeros the units do not have.
  const Case cases[] = {{0, 0, "0"},
                        {0, 3, "0"},
                        {-0, 2, "0"},
                        {5, 0, "5"},
                        {-3, 0, "-3"},
                        {1250, 2, "12.5"},
                        {12500, 3, "12.5"},
                        {100, 2, "1"},
                        {-100, 2, "-1"},
                        {-50, 2, "-0.5"},
                        {5, 3, "0.005"},
                        {-5, 3, "-0.005"},
                        {1000, 0, "1000"},
                        {10010, 2, "100.1"},
                        {1, 18, "0.000000000000000001"},
                        {-1, 18, "-0.000000000000000001"},
                        {big + 7, 0, "1234567890123456789000000000000000007"},
                        {big + 7, 18, "1234567890123456789.000000000000000007"},
                        {-(big + 10), 18, "-1234567890123456789.00000000000000001"}};
  for (const Case& c : cases) {
    const Decimal d = Decimal::from_units(c.units, c.scale);
    EXPECT_EQ(canonical_decimal(d), c.text) << c.text;
    char text[kCanonicalDecimalSize];
    // No end mark is written into the buffer, so the string has to be built from the returned
    // length.
    EXPECT_EQ(std::string(text, canonical_decimal_into(d, text)), c.text);
    // The text reads back as the same number.
    EXPECT_EQ(*Decimal::parse(c.text), d) << c.text;
  }
}

// Canonical texts are ordered by their digits as the numbers they write; any other text is
// left to the reading of numbers.
TEST(CanonicalDecimal, TwoCanonicalTextsCompareAsTheirNumbers) {
  // Strictly ascending, with no number twice: the loops take the expected order from the positions
  // alone, so a new entry must go in its numeric place. A plain text comparison would fail on
  // pairs such as 9 and 10, or -12.5 and -12.
  const char* ordered[] = {"-1234567890123456789.00000000000000001",
                           "-100",
                           "-12.5",
                           "-12",
                           "-9.99",
                           "-1",
                           "-0.5",
                           "-0.05",
                           "-0.005",
                           "0",
                           "0.005",
                           "0.05",
                           "0.5",
                           "0.55",
                           "1",
                           "1.05",
                           "1.5",
                           "9",
                           "10",
                           "10.01",
                           "99",
                           "100",
                           "1234567890123456789000000000000000007"};
  const size_t n = std::size(ordered);
  // Runs over both orders of each pair and each text against itself, so -1, 1 and 0 are all
  // expected.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      const int want = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(compare_canonical_decimals(ordered[i], ordered[j]), want)
          << ordered[i] << " against " << ordered[j];
      // As the numbers they read as.
      const auto c = *Decimal::parse(ordered[i]) <=> *Decimal::parse(ordered[j]);
      // Holding the parsed decimals to the same expectation ties the comparison by digits to the
      // numeric one.
      EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), want) << ordered[i] << " against " << ordered[j];
    }
  // Some of these do write a number, such as 1.50, 01 or 1e3, yet must be refused: only the one
  // canonical spelling may be compared by its digits.
  for (const char* other : {"", "-", "-0", "01", "-01", "1.", ".5", "1.50", "+1", " 1", "1 ", "1e3",
                            "1,5", "12a", "-0.0", "0.0"}) {
    // Tried on either side, since each operand is taken apart by its own call.
    EXPECT_EQ(compare_canonical_decimals(other, "1"), std::nullopt) << "'" << other << "'";
    EXPECT_EQ(compare_canonical_decimals("1", other), std::nullopt) << "'" << other << "'";
  }
}

// Fitting in place gives what fit_to gives, whether the value fits already or not, and a value
// fits exactly when fit_to gives it back as it is.
TEST(FitToColumn, InPlaceGivesWhatFitToGives) {
  // c3 is three bytes wide, and n2 and f2 keep two decimals; the rows below match or miss these on
  // purpose.
  const ColumnType c3 = ColumnType::of('C', 3), n2 = ColumnType::of('N', 8, 2),
                   i = ColumnType::of('I', 4), m = ColumnType::of('M', 4),
                   f2 = ColumnType::of('F', 8, 2), y = ColumnType::of('Y', 8, 4),
                   b = ColumnType::of('B', 8), d = ColumnType::of('D', 8),
                   l = ColumnType::of('L', 1);
  // Both answers of fits come up. In c3, "abc" fits, while "ab" and "abcd" miss the width and the
  // memo "abc" misses the type. A text in the date column fits, because fit_to leaves other kinds
  // alone.
  const struct Case {
    Value v;
    ColumnType t;
  } cases[] = {
      {Value::character("abc"), c3},
      {Value::character("ab"), c3},
      {Value::character("abcd"), c3},
      {Value::memo("abc"), c3},
      {Value::null(Type::Character), c3},
      {Value::null(Type::Numeric), c3},
      {Value::numeric(Decimal::from_units(125, 2)), n2},
      {Value::numeric(Decimal::from_units(125, 1)), n2},
      {Value::numeric(Decimal::from_units(12345, 3)), n2},
      {Value::floating(Decimal::from_units(125, 2)), n2},
      {Value::currency(Decimal::from_units(125, 2)), n2},
      {Value::numeric(Decimal::from_units(7, 0)), i},
      {Value::character("abc"), m},
      {Value::null(Type::Numeric), n2},
      {Value::floating(Decimal::from_units(125, 2)), f2},
      {Value::floating(Decimal::from_units(125, 3)), f2},
      {Value::numeric(Decimal::from_units(125, 2)), f2},
      {Value::currency(Decimal::from_units(125, 2)), y},
      {Value::numeric(Decimal::from_units(12500, 4)), y},
      {Value::integer(7), i},
      {Value::dbl(1.5), i},
      {Value::dbl(1.5), b},
      {Value::integer(7), b},
      {Value::memo("abc"), m},
      {Value::null(Type::Memo), m},
      {Value::date(Date()), d},
      {Value::character("abc"), d},
      {Value::logical(true), l},
      {Value::null(Type::Logical), l},
      {Value::null(Type::Date), l},
      {Value::logical(true), n2},
  };
  // k, counted from 0, goes into each message to tell which row failed.
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    // fit_to does not call fits, so its result can judge both fits and fit_in_place.
    const Value want = fit_to(c.v, c.t);
    Value got = c.v;
    fit_in_place(got, c.t);
    // Tells from fit_to's result alone whether the value changed. Type and nullness come first, as
    // only values that are not null are compared further. Scales are compared for decimals only:
    // 12.5 fitted to n2 becomes 12.50, equal in value but at scale 2 instead of 1, so it does not
    // count as the same.
    const bool same = want.type() == c.v.type() && want.is_null() == c.v.is_null() &&
                      (want.is_null() ||
                       (want.identical(c.v) && (!want.is_number() || want.type() == Type::Double ||
                                                want.type() == Type::Integer ||
                                                want.number().scale() == c.v.number().scale())));
    EXPECT_EQ(fits(c.v, c.t), same) << "case " << k;
    EXPECT_EQ(got.type(), want.type()) << "case " << k;
    EXPECT_EQ(got.is_null(), want.is_null()) << "case " << k;
    // For nulls, type and nullness are all there is to compare.
    if (!want.is_null()) {
      EXPECT_TRUE(got.identical(want)) << "case " << k;
      // identical() compares numbers by value: the decimals kept must agree too.
      if (want.is_number() && want.type() != Type::Double && want.type() != Type::Integer) {
        EXPECT_EQ(got.number().scale(), want.number().scale()) << "case " << k;
      }
    }
  }
}

}  // namespace
}  // namespace rt::sql
