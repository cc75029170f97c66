/*
 * Checks plan_save on a chain of two suppliers, alfa without an order and beta with one, so that a
 * single call can reach both branches of the plan. The helper chain builds the documents and row
 * pairs the cells in the same order, which makes index 0 of a result alfa and index 1 beta. The
 * cases vary the cells or the order lines and compare the lists that come back.
 */
#include "flows/fccompar/save_plan.h"

#include <gtest/gtest.h>

namespace flows::fccompar {
namespace {

// Dereferences the parse result unchecked, so the text must be a valid number.
rt::Decimal d(const char* text) { return *rt::Decimal::parse(text); }

// Two suppliers offering the articles 1 and 2: alfa at 1.23456 EUR and 2 EUR, beta at 3 and 4
// USD; beta has an order.
std::vector<SupplierDocs> chain(std::vector<OrderLine> beta_order) {
  // An empty beta_order still leaves beta with an order, one that has no lines.
  return {{Link{"fc", "OF", 1}, {{1, d("1.23456"), "EUR"}, {2, d("2"), "EUR"}}, std::nullopt, {}},
          {Link{"fc", "OF", 2},
           {{1, d("3"), "USD"}, {2, d("4"), "USD"}},
           Link{"fc", "CD", 3},
           std::move(beta_order)}};
}

GridRow row(int64_t artnr, GridCell alfa, GridCell beta) { return {artnr, {alfa, beta}}; }

TEST(SavePlan, ASupplierWithoutAnOrderGetsOneOnlyForQuantitiesAboveZero) {
  const auto docs = chain({{1, d("5"), d("3")}, {2, d("6"), d("4")}});
  auto none = plan_save(docs,
                        {row(1, {d("1.23"), "EUR", d("0")}, {d("3"), "USD", d("5")}),
                         row(2, {d("2"), "EUR", d("0")}, {d("4"), "USD", d("6")})},
                        2);
  EXPECT_TRUE(none[0].create.empty()) << "every quantity 0: no order";
  EXPECT_TRUE(none[0].offer.empty()) << "1.23456 shown with 2 decimals is untouched";
  EXPECT_TRUE(none[1].update.empty() && none[1].add.empty() && none[1].remove.empty())
      << "the order holds the grid's quantities already: a second save changes nothing";

  // Beta's order holds 5 of article 1 and the cell now says 0, so that line goes; article 2 stays
  // at 6.
  auto some = plan_save(docs,
                        {row(1, {d("1.23456"), "EUR", d("5")}, {d("3"), "USD", d("0")}),
                         row(2, {d("2"), "EUR", d("0")}, {d("4"), "USD", d("6")})},
                        5);
  EXPECT_EQ(some[0].create, (std::vector<QuantityChange>{{1, d("5"), d("1.23456")}}));
  EXPECT_EQ(some[1].remove, (std::vector<int64_t>{1}));
  EXPECT_FALSE(some[1].remove_header) << "article 2 is left";
}

TEST(SavePlan, AnOrderWhoseQuantitiesAllBecomeZeroLosesItsLinesAndItsHeader) {
  auto all = plan_save(chain({{1, d("5"), d("3")}, {2, d("6"), d("4")}}),
                       {row(1, {d("1.23456"), "EUR", d("5")}, {d("3"), "USD", d("0")}),
                        row(2, {d("2"), "EUR", d("6")}, {d("4"), "USD", d("0")})},
                       5);
  EXPECT_EQ(all[1].remove, (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(all[1].remove_header);

  // Article 2 also has quantity 0 but no order line, so only article 1 is removed.
  auto other = plan_save(chain({{1, d("5"), d("3")}, {9, d("1"), d("1")}}),
                         {row(1, {d("1.23456"), "EUR", d("5")}, {d("3"), "USD", d("0")}),
                          row(2, {d("2"), "EUR", d("6")}, {d("4"), "USD", d("0")})},
                         5);
  EXPECT_EQ(other[1].remove, (std::vector<int64_t>{1}));
  EXPECT_FALSE(other[1].remove_header) << "a line of an article outside the grid stays";
}

TEST(SavePlan, PricesCurrenciesAndQuantitiesChangedInTheGrid) {
  // Beta's order holds article 1 alone, so 7 against 5 is an update while article 2 is an
  // addition. Alfa's article 1 keeps its price and only goes from EUR to USD, which is enough for
  // an offer change.
  auto plan = plan_save(chain({{1, d("5"), d("3")}}),
                        {row(1, {d("1.23456"), "USD", d("0")}, {d("3.5"), "USD", d("7")}),
                         row(2, {d("2.1"), "EUR", d("0")}, {d("4"), "USD", d("2")})},
                        5);
  EXPECT_EQ(plan[0].offer,
            (std::vector<PriceChange>{{1, d("1.23456"), "USD"}, {2, d("2.1"), "EUR"}}));
  EXPECT_EQ(plan[1].offer, (std::vector<PriceChange>{{1, d("3.5"), "USD"}}));
  EXPECT_EQ(plan[1].update, (std::vector<QuantityChange>{{1, d("7"), d("3.5")}}));
  EXPECT_EQ(plan[1].add, (std::vector<QuantityChange>{{2, d("2"), d("4")}}));
  EXPECT_TRUE(plan[1].remove.empty());
}

TEST(SavePlan, AnArticleTheSupplierDidNotOfferGoesIntoNoOrder) {
  std::vector<SupplierDocs> docs = chain({});
  docs[0].offer_lines.pop_back();  // alfa did not offer article 2
  // Both suppliers are now without an order, so alfa's quantity of 4 would start a new one if the
  // plan did not ask for an offer line.
  docs[1].order.reset();
  auto plan = plan_save(docs, {row(2, {d("0"), "", d("4")}, {d("4"), "USD", d("0")})}, 5);
  EXPECT_TRUE(plan[0].create.empty());
  EXPECT_TRUE(plan[0].offer.empty());
}

}  // namespace
}  // namespace flows::fccompar
