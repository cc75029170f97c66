/*
 * Checks the price functions with a table of operand pairs and the exact text expected, then with
 * two divisions that would come out wrong if rounded twice. The table covers signs, halves and
 * zero divisors, so a change of scale or rounding mode shows up as a named row.
 */
#include "flows/pgtrd_prices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace flows {
namespace {

// Dereferences the parse result unchecked, so the literals passed in must be valid decimals.
rt::Decimal d(const char* t) { return *rt::Decimal::parse(t); }

struct Case {
  const char* what;
  // The five functions share one signature, which lets a single table hold them; a and b follow
  // each function's own parameter order, so ADAOV takes the lei price first.
  std::function<rt::Decimal(const rt::Decimal&, const rt::Decimal&)> f;
  const char* a;
  const char* b;
  const char* want;  // the exact text, scale included
};

TEST(PgtrdPrices, EachFunctionRoundsHalfAwayFromZeroToItsScale) {
  const std::vector<Case> cases = {
      {"management price 10 raised by 25%", PRETL1, "10.0000", "25", "12.5000"},
      {"a margin of 0 keeps the price", PRETL1, "7.1234", "0", "7.1234"},
      {"a negative margin lowers it", PRETL1, "10", "-12.5", "8.7500"},
      {"raised price rounded up at the fifth decimal", PRETL1, "0.0001", "50", "0.0002"},
      {"negative price rounded away from zero", PRETL1, "-0.0001", "50", "-0.0002"},
      {"lei price of 2.5 at 5.0", PRETL2, "2.5", "5.0", "12.5000"},
      {"rx unit price 1.2345 at 4.97", PRETL2, "1.2345000", "4.97", "6.1355"},
      {"a half at the fifth decimal goes up", PRETL2, "0.00005", "1", "0.0001"},
      {"and a negative half goes down", PRETL2, "-0.00005", "1", "-0.0001"},
      {"12.5 lei at 4.9", PRETVT, "12.5", "4.9", "2.55102"},
      {"12.5 lei at 5.0", PRETVT, "12.5000", "5.0000", "2.50000"},
      {"an empty rate gives 0", PRETVT, "12.5", "0", "0.00000"},
      {"a half of the last decimal goes up once", PRETVT, "0.000025", "2", "0.00001"},
      {"margin of 12.5 over 10", FCADAOS, "12.5", "10", "25.000"},
      {"a lei price of 0 over 8 is -100", FCADAOS, "0", "8", "-100.000"},
      {"an empty management price gives 0", FCADAOS, "12.5", "0", "0.000"},
      {"margin rounded at the third decimal", FCADAOS, "1", "3", "-66.667"},
      {"sale margin of 15 over 12", ADAOV, "12", "15", "25.000"},
      {"an empty lei price gives 0", ADAOV, "0", "15", "0.000"},
      {"sale margin below the lei price", ADAOV, "3", "1", "-66.667"},
  };
  for (const Case& c : cases) {
    const rt::Decimal got = c.f(d(c.a), d(c.b));
    // Comparing text also pins the scale: a result of 12.5 would fail against 12.5000 although the
    // value is equal.
    EXPECT_EQ(got.to_string(), c.want) << c.what;
  }
}

TEST(PgtrdPrices, ADivisionIsRoundedOnceNotFirstAtEightDecimals) {
  // 1.000004999999999 / 1 at 8 decimals would be 1.00000500 and then round up to 1.00001.
  EXPECT_EQ(PRETVT(d("1.000004999999999"), 1).to_string(), "1.00000");
  // A margin of 0.00049999999: at 8 decimals 0.00050000, which would round to 0.001.
  EXPECT_EQ(FCADAOS(d("1.0000049999999"), 1).to_string(), "0.000");
}

}  // namespace
}  // namespace flows
