/*
 * Checks the price functions, the currency lookup and the chains that keep the fields of a detail
 * row in step. The price functions are compared with fixed results, the lookup runs on a small
 * indexed currencies table, and the chains take single edits with known results and then long
 * random sequences held to a tolerance. Rates for the chains come from a plain function, so those
 * tests need no session.
 */
#include "flows/of2f/prices.h"

#include <gtest/gtest.h>

#include <random>

#include "flows/of2f/row_chains.h"
#include "runtime/cdx/table_indexes.h"
#include "testing/temp_dir.h"

namespace flows::of2f {
namespace {

using rt::Decimal;
using rt::Value;

// Dereferences the parse result unchecked, so the text must be a valid number.
Decimal d(const char* v) { return *Decimal::parse(v); }

TEST(Of2fPrices, EachFunctionRoundsHalfAwayFromZeroToItsDecimals) {
  struct Case {
    const char* what;
    Decimal got;
    const char* want;
  };
  // The halves are chosen to lie exactly between two results: 100 x (1 - 8.76545 / 10) = 12.3455
  // becomes 12.346, and 125 / 100 = 1.25 becomes 1.3. The negative case shows that rounding goes
  // away from zero and not upwards.
  const Case cases[] = {
      // lei to 4: 10 x (1 - 12.345 / 100) = 8.7655
      {"PRETLEI2 margin", PRETLEI2(d("10"), d("12.345")), "8.7655"},
      // 3.33335 x 0.5 = 1.666675 -> half away from zero
      {"PRETLEI2 half up", PRETLEI2(d("3.33335"), d("50")), "1.6667"},
      {"PRETLEI2 negative half", PRETLEI2(d("-3.33335"), d("50")), "-1.6667"},
      {"PRETLEI2 no margin", PRETLEI2(d("7.5"), d("0")), "7.5000"},
      {"PRETLEI1", PRETLEI1(d("1.23456"), d("4.9770")), "6.1444"},
      {"PRETLEI1 half", PRETLEI1(d("0.00005"), d("1")), "0.0001"},
      {"PRETLEI1 rate 0 is 1", PRETLEI1(d("2.5"), d("0")), "2.5000"},
      // currency to 5: 10 / 3 = 3.333333..
      {"PFTVA1", PFTVA1(d("10"), d("3")), "3.33333"},
      {"PFTVA1 half", PFTVA1(d("0.000025"), d("1")), "0.00003"},
      {"PFTVA1 rate 0 is 1", PFTVA1(d("6.1444"), d("0")), "6.14440"},
      {"PFTVA1 EUR", PFTVA1(d("6.1444"), d("4.9770")), "1.23456"},
      // margin to 3: 100 x (1 - 2 / 3) = 33.3333..
      {"ADAOS1", ADAOS1(d("2"), d("3")), "33.333"},
      {"ADAOS1 above the sale price", ADAOS1(d("12"), d("10")), "-20.000"},
      {"ADAOS1 half", ADAOS1(d("8.76545"), d("10")), "12.346"},
      {"ADAOS1 sale price 0", ADAOS1(d("5"), d("0")), "0.000"},
      {"CANTIT1", CANTIT1(d("12.3"), d("100"), d("1234")), "1230"},
      {"CANTIT1 half", CANTIT1(d("2.5"), d("1"), d("7")), "3"},
      {"CANTIT1 pallet size 0", CANTIT1(d("12.3"), d("0"), d("1234")), "1234"},
      {"CPALET1", CPALET1(d("1234"), d("100"), d("0")), "12.3"},
      {"CPALET1 half", CPALET1(d("125"), d("100"), d("0")), "1.3"},
      // 4999999 / 100000000 is below half a tenth: a first rounding to 8 decimals would lift it
      {"CPALET1 once rounded", CPALET1(d("0.04999999996"), d("1"), d("0")), "0.0"},
      {"CPALET1 pallet size 0", CPALET1(d("1234"), d("0"), d("12.34")), "12.3"},
  };
  // Compared as text, so the number of decimals counts too: 7.5 would not pass for 7.5000.
  for (const Case& c : cases) EXPECT_EQ(c.got.to_string(), c.want) << c.what;
}

// The currencies table of the firm: EUR, USD, a currency with an empty rate.
class Of2fCurrency : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.create_table(dir_.file("valuta.dbf"), {{"vta", 'C', 3, 0}, {"curs", 'N', 10, 4}},
                                "valuta"));
    // The lookup seeks an upper-cased code through this tag, so the key is upper-cased as well.
    rt::cdx::TagSpec t;
    t.expression = "uppe(vta)";
    t.tag = "valuta";
    ASSERT_TRUE(s_.area("valuta")->index_on(t));
  }
  void rate(const char* vta, const char* curs) {
    ASSERT_TRUE(s_.insert_into(
        "valuta", {{"vta", Value::character(vta)}, {"curs", Value::numeric(d(curs))}}));
  }
  tst::TempDir dir_;
  rt::Session s_;
};

TEST_F(Of2fCurrency, TheComboGivesTheCodeUsdStandsInAndAnUnknownCodeIsBlankAtRate1) {
  rate("EUR", "4.9770");
  rate("USD", "4.3000");
  // GBP is in the table with an empty rate and keeps its code at the rate 1; CHF, which is not
  // there, loses its code as well.
  rate("GBP", "0");
  struct Case {
    const char* what;
    std::optional<std::string> combo;
    const char* code;
    const char* rate;
  };
  const Case cases[] = {
      {"the combo's currency", "EUR", "EUR", "4.9770"},
      {"typed in lower case", "eur", "EUR", "4.9770"},
      {"no combo on the page", std::nullopt, "USD", "4.3000"},
      {"an empty combo", "   ", "USD", "4.3000"},
      {"a rate of 0", "GBP", "GBP", "1"},
      {"not in the table", "CHF", "   ", "1"},
  };
  for (const Case& c : cases) {
    auto got = run_currency(s_, c.combo);
    ASSERT_TRUE(got) << c.what << ": " << got.error().message;
    EXPECT_EQ(got->code, c.code) << c.what;
    // Compared as numbers here, so 4.977 and 4.9770 would be equal.
    EXPECT_EQ(got->rate, d(c.rate)) << c.what;
  }
}

TEST_F(Of2fCurrency, WithoutUsdInTheTableNoComboWorksInBlanksAtRate1) {
  rate("EUR", "4.9770");
  auto got = run_currency(s_, std::nullopt);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, "   ");
  EXPECT_EQ(got->rate, Decimal(1));
  auto row = rate_of(s_, "eur");
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, d("4.9770"));
  EXPECT_EQ(*rate_of(s_, ""), Decimal(1));
}

TEST_F(Of2fCurrency, ACurrenciesTableThatIsNotOpenIsAnError) {
  // The table is closed, not empty: an unknown code in an open table is a good result, whereas a
  // table that cannot be read has to give an error.
  s_.close_all();
  EXPECT_FALSE(run_currency(s_, "EUR"));
}

// Rates of the chains' tests.
Decimal test_rate(const std::string& code) {
  if (code == "EUR") return d("4.9770");
  if (code == "USD") return d("4.3");
  if (code == "XAU") return d("257.125");
  // Any other code, the empty one included, has the rate 0, which the price functions take as 1.
  return Decimal(0);
}

TEST(Of2fChains, PalletModeRoundsTheQuantityToWholeTenthsOfPalletsFreeModeKeepsIt) {
  struct Case {
    const char* what;
    bool cant_free;
    Linked typed;
    const char* value;
    const char* palet;
    const char* cantit;
    const char* cpalet;
  };
  // In pallet mode 1234 pieces at 100 become 12.3 pallets and then 1230 pieces; in free mode the
  // 1234 stay. Typing 12.34 pallets gives 1234 pieces, and the pallets are then rounded to 12.3.
  // Without a pallet size the quantity stands as typed, and the old 2.46 pallets are only rounded
  // to 2.5.
  const Case cases[] = {
      {"pallets: a quantity", false, Linked::Cantit, "1234", "100", "1230", "12.3"},
      {"free: a quantity", true, Linked::Cantit, "1234", "100", "1234", "12.3"},
      {"pallets: pallets", false, Linked::Cpalet, "12.34", "100", "1234", "12.3"},
      {"free: pallets", true, Linked::Cpalet, "12.34", "100", "7", "12.34"},
      {"no pallet size: a quantity", false, Linked::Cantit, "1234", "0", "1234", "2.5"},
      {"no pallet size: pallets", false, Linked::Cpalet, "3.77", "0", "7", "3.77"},
  };
  for (const Case& c : cases) {
    RowChains chains(true, test_rate);
    chains.cant_free = c.cant_free;
    // The starting quantity 7 and pallets 2.46 fit none of the typed values, so a field that the
    // chain leaves alone can be told from one it works out.
    LinkedRow row{.cantit = 7, .cpalet = d("2.46"), .palet = d(c.palet)};
    chains.typed(row, c.typed, d(c.value));
    EXPECT_EQ(row.cantit, d(c.cantit)) << c.what;
    EXPECT_EQ(row.cpalet, d(c.cpalet)) << c.what;
  }
}

TEST(Of2fChains, OtherFormsLeaveTheLeiPriceAloneACurrencyChangeInOcKeepsIt) {
  RowChains cd(false, test_rate);
  LinkedRow row{.pftva = 1, .pretlei = d("9.9"), .prva = 10, .adaos = 1, .valuta = "EUR"};
  // Were the link active here, the price in lei would become 2.5 x 4.9770 = 12.4425 instead of
  // staying at 9.9.
  cd.typed(row, Linked::Pftva, d("2.5"));
  EXPECT_EQ(row.pftva, d("2.5"));
  EXPECT_EQ(row.pretlei, d("9.9"));

  RowChains oc(true, test_rate);
  LinkedRow r{.prva = d("12.5"), .valuta = "EUR"};
  oc.typed(r, Linked::Adaos, d("20"));  // 12.5 x 0.8 = 10 lei = 2.00924 EUR
  EXPECT_EQ(r.pretlei, d("10.0000"));
  EXPECT_EQ(r.pftva, d("2.00924"));
  EXPECT_EQ(r.adaos, d("20.000"));
  // The price in lei is the fixed side of a currency change: the price in currency is worked out
  // from it at the new rate, and the lei are not taken back from the rounded result.
  oc.change_currency(r, "USD");  // 10 / 4.3 = 2.32558
  EXPECT_EQ(r.pftva, d("2.32558"));
  EXPECT_EQ(r.pretlei, d("10.0000"));
  EXPECT_EQ(r.valuta, "USD");
  oc.change_currency(r, "");  // no currency: rate 1
  EXPECT_EQ(r.pftva, d("10.00000"));
  EXPECT_EQ(r.pretlei, d("10.0000"));
}

// After any sequence of edits of an OC row both links of its prices hold within what the
// roundings allow: half a unit of each rounded value passed through the link.
TEST(Of2fChains, OcPricesStayLinkedThroughSeededRandomEdits) {
  const char* const currencies[] = {"EUR", "USD", "XAU", ""};
  // Half a unit of the last decimal kept: 5 decimals for currency, 4 for lei, 3 for the margin.
  // That is the most a single rounding can move a value.
  const Decimal half_cur = d("0.000005"), half_lei = d("0.00005"), half_margin = d("0.0005");
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Each seed gives its own sequence of edits. The seed and the step in the failure text lead
    // back to the edit that broke a link.
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // Starts at one unit, so a typed number is not 0: number(500000, 2) lies between 0.01 and
    // 5000.00. The sale price therefore stays above 0 and the margin can be divided by it.
    auto number = [&](int max_units, int scale) {
      return Decimal::from_units(pick(1, max_units), scale);
    };
    RowChains chains(true, test_rate);
    LinkedRow row{.prva = number(500000, 2), .valuta = "EUR"};
    // Entering a margin of 0 first fills both prices from the sale price, so the row is consistent
    // before the random edits begin.
    chains.assign(row, Linked::Adaos, Decimal(0));
    for (int step = 0; step < 60; ++step) {
      std::string what;
      switch (pick(0, 4)) {
        case 0:
          what = "pftva";
          chains.typed(row, Linked::Pftva, number(9999999, 5));
          break;
        case 1:
          what = "pretlei";
          chains.typed(row, Linked::Pretlei, number(9999999, 4));
          break;
        case 2:
          what = "prva";
          chains.typed(row, Linked::Prva, number(500000, 2));
          break;
        case 3:
          what = "adaos";
          // Margins run from -50.000 to 90.000; staying below 100 keeps the price in lei above
          // zero.
          chains.typed(row, Linked::Adaos, Decimal::from_units(pick(-50000, 90000), 3));
          break;
        default:
          what = "valuta";
          chains.change_currency(row, currencies[pick(0, 3)]);
      }
      // Read after the edit, because the step may have changed the currency; the empty code counts
      // as 1.
      const Decimal rate = usable_rate(test_rate(row.valuta));
      // The rounding of the currency price is multiplied by the rate: at 257.125 it may be off by
      // 257.125 x 0.000005 = 0.001285625 lei. Added to that are two roundings in lei and the
      // margin's half unit applied to the sale price, which for 100 lei is 0.0005.
      const Decimal tol_rate = rate * half_cur + half_lei * 2 + row.prva.abs() * half_margin / 100;
      // The rate plays no part between sale price, margin and lei, so one rounding in lei and the
      // margin's half unit are enough.
      const Decimal tol_sale = half_lei + row.prva.abs() * half_margin / 100;
      const Decimal off_rate = (row.pretlei - row.pftva * rate).abs();
      // Uses the stored, rounded margin, as a reader of the row would, and not the value it had
      // before rounding.
      const Decimal off_sale = (row.pretlei - row.prva * (Decimal(1) - row.adaos / 100)).abs();
      ASSERT_LE(off_rate, tol_rate) << "seed " << seed << " step " << step << " " << what
                                    << ": lei " << row.pretlei.to_string() << " currency "
                                    << row.pftva.to_string() << " rate " << rate.to_string();
      ASSERT_LE(off_sale, tol_sale) << "seed " << seed << " step " << step << " " << what
                                    << ": lei " << row.pretlei.to_string() << " sale "
                                    << row.prva.to_string() << " margin " << row.adaos.to_string();
    }
  }
}

}  // namespace
}  // namespace flows::of2f
