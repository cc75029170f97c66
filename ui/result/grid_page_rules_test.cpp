/*
 * Pins the interval rule: 5 seconds give 5000 with both flags true, and nothing when either is
 * false.
 */
#include "ui/result/grid_page_rules.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(GridPageRulesTest, Tb1SetsTheAdapterTimerOnlyOnTheServerAfterAChange) {
  EXPECT_EQ(GridPageRules::refresh_interval(5, true, true), 5000);
  EXPECT_EQ(GridPageRules::refresh_interval(5, false, true), std::nullopt);
  EXPECT_EQ(GridPageRules::refresh_interval(5, true, false), std::nullopt);
}

}  // namespace
}  // namespace ui
