/*
 * Checks rounding, spreading and equality with tables of decimal strings, parsed by D so that no
 * binary fraction enters the expected values. The spreading test plays the caller's part: it
 * visits the rows in order and passes the same running sum each time.
 */
#include "lib/values/value_helpers.h"

#include <gtest/gtest.h>

#include "runtime/value/settings.h"

namespace lib {
namespace {

// Meant for well-formed literals only, since the parse result is unwrapped without a check.
rt::Decimal D(const char* s) { return rt::Decimal::parse(s).value(); }

TEST(ValueHelpersTest, Eroun) {
  struct Case {
    const char* value;
    const char* step;
    const char* expected;
  };
  // The cases sit on both sides of the half step: 12.49 goes down to 10 and 12.5 up to 15. For
  // 1.23449 with step 0.05, the value becomes 1.2345, which is 24 steps and a rest of 0.0345; that
  // is over half a step, so 1.25 results.
  const Case cases[] = {
      {"17.3", "5", "15"},
      {"17.5", "5", "20"},
      {"12.5", "5", "15"},
      {"12.49", "5", "10"},
      {"2.34567", "0", "2.3457"},
      {"3", "5", "5"},
      {"2.4", "5", "0"},
      {"0.37", "1", "0"},
      {"0.5", "1", "1"},
      {"-8", "5", "-10"},
      {"-7", "5", "-5"},
      {"-12.5", "5", "-15"},
      {"8", "-5", "10"},
      {"1.23449", "0.05", "1.25"},
      {"9.97", "0.1", "10.0"},
      {"1.234449", "0.001", "1.234"},  // rounded to 4 decimals first: 1.2344
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eroun(D(c.value), D(c.step)), D(c.expected)) << c.value << " step " << c.step;
  }
}

TEST(ValueHelpersTest, DistrCantSpreadsOverRows) {
  struct Case {
    const char* total;
    std::vector<const char*> stocks;
    std::vector<const char*> shares;
  };
  // In the first case the last row gets 2 though its stock is 1. In the second the first row uses
  // up the total and the others get 0.
  const Case cases[] = {
      {"10", {"4", "4", "1"}, {"4", "4", "2"}},
      {"3", {"4", "4", "1"}, {"3", "0", "0"}},
      {"5", {"1"}, {"5"}},
      {"2.5", {"1.5", "9"}, {"1.5", "1.0"}},
  };
  for (const Case& c : cases) {
    rt::Decimal done = D("99");  // stale from an earlier spread: row 1 resets it
    int rows = static_cast<int>(c.stocks.size());
    // Rows count from 1, the vectors from 0.
    for (int r = 1; r <= rows; ++r) {
      EXPECT_EQ(distr_cant(D(c.total), r, rows, D(c.stocks[r - 1]), done), D(c.shares[r - 1]))
          << c.total << " row " << r;
    }
    // After the last row the running sum must equal the total, whatever the stocks were.
    EXPECT_EQ(done, D(c.total));
  }
  // Zero rows: the share is zero and the running sum keeps its 7, even though row 1 would
  // otherwise reset it.
  rt::Decimal done = D("7");
  EXPECT_EQ(distr_cant(D("10"), 1, 0, D("4"), done), rt::Decimal());
  EXPECT_EQ(done, D("7"));
}

TEST(ValueHelpersTest, EmptinessAndEquality) {
  using V = rt::Value;
  EXPECT_TRUE(empt1(V::null(rt::Type::Character)));
  EXPECT_TRUE(empt1(V::character("  ")));
  EXPECT_TRUE(empt1(V::date(rt::Date())));
  EXPECT_FALSE(empt1(V::numeric(1)));

  struct Case {
    V a, b;
    const char* expected;  // ".T.", ".F.", "null"
  };
  // Leading blanks and letter case count, trailing blanks do not. Number types mix freely, as do
  // memo and character, but the number 1 never equals the text "1".
  const Case cases[] = {
      {V::character("ab "), V::character("ab"), ".T."},
      {V::character(" ab"), V::character("ab"), ".F."},
      {V::character("Ab"), V::character("ab"), ".F."},
      {V::numeric(1), V::character("1"), ".F."},
      {V::numeric(D("1.50")), V::integer(1), ".F."},
      {V::numeric(D("1.50")), V::numeric(D("1.5")), ".T."},
      {V::integer(2), V::numeric(2), ".T."},
      {V::memo("x  "), V::character("x"), ".T."},
      {V::null(rt::Type::Numeric), V::null(rt::Type::Numeric), "null"},
      {V::null(rt::Type::Numeric), V::numeric(0), ".F."},
      {V::date(*rt::Date::from_ymd(2024, 1, 2)), V::date(*rt::Date::from_ymd(2024, 1, 2)), ".T."},
  };
  for (const Case& c : cases) {
    V r = eq(c.a, c.b);
    // Null is tested first because the result for two nulls has no logical value to read.
    std::string got = r.is_null() ? "null" : (r.logical() ? ".T." : ".F.");
    EXPECT_EQ(got, c.expected) << c.a.display(rt::Settings()) << " vs "
                               << c.b.display(rt::Settings());
  }
}

}  // namespace
}  // namespace lib
