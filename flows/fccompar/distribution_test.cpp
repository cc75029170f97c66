/*
 * Checks the comparison rules on literal values, without tables or a session. Small helpers turn
 * text into decimals and cells, and the table-driven tests run each case through one function and
 * compare the whole result. The distribution cases check both the cells left behind and the
 * returned total, because distribute changes its argument as well as returning a value.
 */
#include "flows/fccompar/distribution.h"

#include <gtest/gtest.h>

namespace flows::fccompar {
namespace {

// Dereferences the parse result unchecked, so the text must be a valid decimal literal.
rt::Decimal d(const char* text) { return *rt::Decimal::parse(text); }

SupplierCell cell(const char* prefix, const char* lei, const char* qty = "0", bool marked = false) {
  return {column(prefix, 'p'), d(lei), d(qty), marked};
}

std::vector<std::string> quantities(const std::vector<SupplierCell>& cells) {
  std::vector<std::string> out;
  for (const SupplierCell& c : cells) out.push_back(c.quantity.to_string(0));
  return out;
}

TEST(ColumnPrefixes, AreFiveLowerCaseLettersOfTheNameAndMadeUniqueWhenTheyCollide) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> prefixes;
  };
  // The names of a case are resolved in order, so earlier ones decide what is free. "-Delta" and
  // "+Delta" both come to "f_del"; the second keeps "f_de" and takes digit 2. In the last case
  // "gama2" is a supplier's own prefix, so the collision moves on to 3.
  const std::vector<Case> cases = {
      {{"Alfa Trading SRL"}, {"alfat"}},
      {{"S.C. Beta"}, {"s_c_b"}},
      {{"Metal Nord", "Metal Sud", "METALURGICA"}, {"metal", "meta2", "meta3"}},
      {{"3M Romania"}, {"f3mro"}},
      {{"-Delta", "+Delta"}, {"f_del", "f_de2"}},
      {{""}, {"f"}},
      {{"Ab", "ab", "AB"}, {"ab", "ab2", "ab3"}},
      {{"Gama2 srl", "Gama SRL", "Gama Prim"}, {"gama2", "gamas", "gamap"}},
      {{"Gama2", "Gamax", "Gama X"}, {"gama2", "gamax", "gama3"}},
  };
  for (const Case& c : cases) {
    auto p = column_prefixes(c.names);
    ASSERT_TRUE(p) << c.names.front();
    EXPECT_EQ(*p, c.prefixes) << c.names.front();
  }
}

TEST(ColumnPrefixes, RefuseATenthSupplierOfOnePrefix) {
  // Nine is the most that fit here: the first keeps "furni" and the other eight use up "furn2" to
  // "furn9".
  std::vector<std::string> names(9, "Furnizor");
  auto nine = column_prefixes(names);
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->back(), "furn9");
  names.emplace_back("furnizor");
  EXPECT_FALSE(column_prefixes(names));
}

TEST(Ranking, CheapestFirstEqualPricesByColumnNameWithoutRegardToCase) {
  const std::vector<SupplierCell> cells = {cell("zeta", "10.5"), cell("Beta", "10.50000"),
                                           cell("alfa", "10.50001"), cell("gama", "9.99999"),
                                           cell("omega", "100")};
  // Beta and zeta tie at 10.50000 and fall back to the column name; alfa is dearer by the fifth
  // decimal, so its earlier name does not help. 100 comes last although its text begins with a 1,
  // thanks to the padding.
  EXPECT_EQ(ranking(cells), (std::vector<size_t>{3, 1, 0, 2, 4}));
  EXPECT_EQ(sort_text(d("4.2"), "x_p"), "        4.20000x_p");
}

TEST(Distribution, GivesTheWholeQuantityToTheCheapestUnmarkedSupplier) {
  struct Case {
    const char* what;
    const char* cant;
    std::vector<SupplierCell> cells;
    std::vector<std::string> after;
    const char* tcant;
  };
  const std::vector<Case> cases = {
      {"one offer", "7", {cell("alfa", "12", "3")}, {"7"}, "7"},
      {"equal prices: the name sorting first",
       "5",
       {cell("beta", "4", "5"), cell("alfa", "4")},
       {"0", "5"},
       "5"},
      {"an article the supplier did not offer ranks first",
       "6",
       {cell("alfa", "3"), cell("beta", "0")},
       {"0", "6"},
       "6"},
      {"unless that supplier is marked",
       "6",
       {cell("alfa", "3"), cell("beta", "0", "0", true)},
       {"6", "0"},
       "6"},
      {"the rest after a mark",
       "10",
       {cell("alfa", "3", "4", true), cell("beta", "5", "9"), cell("gama", "4", "1")},
       {"4", "0", "6"},
       "10"},
      {"marks above the quantity: no further distribution",
       "10",
       {cell("alfa", "3", "12", true), cell("beta", "5", "2")},
       {"12", "0"},
       "12"},
      {"every cell marked freezes the row",
       "10",
       {cell("alfa", "3", "2", true), cell("beta", "5", "3", true)},
       {"2", "3"},
       "5"},
  };
  // Each case is copied, since distribute rewrites the cells and the table is const.
  for (Case c : cases) {
    const rt::Decimal tcant = distribute(d(c.cant), c.cells);
    EXPECT_EQ(quantities(c.cells), c.after) << c.what;
    EXPECT_EQ(tcant, d(c.tcant)) << c.what;
  }
}

TEST(Quantities, AreWholeNumbersHalfAwayFromZero) {
  EXPECT_EQ(whole_quantity(d("2.5")), d("3"));
  EXPECT_EQ(whole_quantity(d("2.49")), d("2"));
  EXPECT_EQ(whole_quantity(d("-2.5")), d("-3"));
  std::vector<SupplierCell> cells = {cell("alfa", "1")};
  EXPECT_EQ(distribute(whole_quantity(d("2.5")), cells), d("3"));
}

TEST(Prices, InLeiAtTheColumnsDecimalsAndZeroForAnUnknownCurrency) {
  // The exact product is 6.14378784, rounded once to the decimals asked for: 6.14379 at five, 6.14
  // at two.
  EXPECT_EQ(price_in_lei(d("1.23456"), d("4.9765"), 5).to_string(), "6.14379");
  EXPECT_EQ(price_in_lei(d("1.23456"), d("4.9765"), 2).to_string(), "6.14");
  EXPECT_EQ(price_in_lei(d("1.23456"), std::nullopt, 5), d("0"));
}

TEST(Prices, ASaveWritesOnlyAPriceThatDiffersAtTheDecimalsShown) {
  // After the decimals dropped to 2 the grid shows 1.23 for a stored 1.23456: untouched.
  EXPECT_EQ(price_to_write(d("1.23456"), d("1.23"), 2), std::nullopt);
  EXPECT_EQ(price_to_write(d("1.23456"), d("1.24"), 2), d("1.24"));
  EXPECT_EQ(price_to_write(d("1.23456"), d("1.23456"), 5), std::nullopt);
  EXPECT_EQ(price_to_write(d("1.23456"), d("1.23457"), 5), d("1.23457"));
  // At 0 decimals 0.4 rounds to 0, the same as the stored price, so nothing is written.
  EXPECT_EQ(price_to_write(d("0"), d("0.4"), 0), std::nullopt);
}

TEST(Decimals, CycleFiveTwoThreeZeroOne) {
  std::vector<int> seen;
  int dec = 5;
  // Each result is fed back as the next input; from 5 the cycle drops to 2 and never returns to 5.
  for (int i = 0; i < 6; ++i) seen.push_back(dec = next_decimals(dec));
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(xx("alfa_p", 'c'), "alfa_c");
}

}  // namespace
}  // namespace flows::fccompar
