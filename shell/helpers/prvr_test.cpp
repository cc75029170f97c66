/*
 * Checks that the price group selects the price and currency handed to the conversion, and that no
 * conversion gives no result.
 */
#include "shell/helpers/prvr.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using rt::Decimal;

TEST(Prvr, ThePriceGroupChoosesWhichPriceIsConverted) {
  const PriceInCurrency first{Decimal::from_units(1000, 2), "EUR"};
  const PriceInCurrency second{Decimal::from_units(4550, 2), "RON"};
  const Decimal vat = Decimal::from_units(19, 0);
  struct Case {
    int group;
    const char* currency;
    Decimal price;
  };
  // Only group 1 takes the second price; 0, 2 and -1 show that other values, even negative ones,
  // fall back to the first.
  const Case cases[] = {{1, "RON", second.price},
                        {0, "EUR", first.price},
                        {2, "EUR", first.price},
                        {-1, "EUR", first.price}};
  for (const Case& c : cases) {
    std::string asked;
    Decimal asked_vat;
    const auto lei = prvr(first, second, vat, c.group,
                          [&](const Decimal& p, std::string_view currency, const Decimal& v) {
                            asked = std::string(currency);
                            asked_vat = v;
                            return p * Decimal::from_units(2, 0);
                          });
    EXPECT_EQ(asked, c.currency) << c.group;
    EXPECT_EQ(asked_vat, vat) << c.group;
    ASSERT_TRUE(lei) << c.group;
    EXPECT_EQ(*lei, c.price * Decimal::from_units(2, 0)) << c.group;
  }
  EXPECT_FALSE(prvr(first, second, vat, 1, nullptr)) << "no conversion, no price in lei";
}

}  // namespace
}  // namespace shell
