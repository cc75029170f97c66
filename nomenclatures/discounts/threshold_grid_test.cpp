/*
 * Checks the choice of a discount on grids held in memory, then the reading of a grid from a real
 * table. The first part needs no files; the second writes the table through the test firm and
 * opens it in a session of its own.
 */
#include "nomenclatures/discounts/threshold_grid.h"

#include <gtest/gtest.h>

#include "nomenclatures/discounts/test_discount_firm.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using test::dec;

const Thresholds kGrid = {{0, 0}, {1000, 2}, {5000, 5}};
// A threshold on either side of 2000, for the comparison in the currency.
const Thresholds kAround2000 = {{0, 0}, {1999, dec("3")}, {2000, dec("4")}};

// The rounding cases lie on both sides of 2000.5: 9002 / 4.5 = 2000.44 becomes 2000 and gets 3,
// while 9003 / 4.5 = 2000.67 becomes 2001 and gets 4.
TEST(ThresholdGridTest, TheDiscountIsThatOfTheHighestThresholdTheSalesExceedStrictly) {
  struct Case {
    const char* what;
    const Thresholds* grid;
    const char* v;
    const char* c;
    const char* expected;
  };
  const Thresholds empty;
  const Thresholds zeros = zero_thresholds();
  const Case cases[] = {
      {"between two thresholds", &kGrid, "3000", "1", "2"},
      {"equal to a threshold: not reached", &kGrid, "1000", "1", "0"},
      {"one above the highest", &kGrid, "5001", "1", "5"},
      {"no sales", &kGrid, "0", "1", "0"},
      {"rate 0 counts as 1", &kGrid, "3000", "0", "2"},
      {"9000 lei at 4.5 are 2000", &kGrid, "9000", "4.5", "2"},
      {"2000 in the currency exceed 1999, not 2000", &kAround2000, "9000", "4.5", "3"},
      {"2000.44 rounds to 2000", &kAround2000, "9002", "4.5", "3"},
      {"2000.67 rounds to 2001", &kAround2000, "9003", "4.5", "4"},
      {"a grid without rows", &empty, "1000000", "1", "0"},
      {"the starting row of zeros", &zeros, "1000000", "1", "0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(disc(*k.grid, dec(k.v), dec(k.c)), dec(k.expected));
  }
}

// Sales of 0 exceed -1 but not 1000, so the result is 1.5: a client without sales goes through the
// same comparison as the others.
TEST(ThresholdGridTest, ANegativeThresholdGivesItsDiscountToNoSales) {
  const Thresholds g = {{-1, dec("1.5")}, {1000, 2}};
  EXPECT_EQ(disc(g, 0, 1), dec("1.5"));
}

class LoadThresholdsTest : public tst::TempDirTest {};

TEST_F(LoadThresholdsTest, RowsComeAscendingWithoutTheMarkedOnes) {
  test::DiscountFirm firm(dir().string());
  // Written out of order on purpose: the records are 5000, 0, 1000 and 3000, so the sorted result
  // cannot come from the table's order.
  firm.grid({{5000, "5"}, {0, "0"}, {1000, "2"}, {3000, "9"}});
  rt::Session s;
  auto a = s.use(firm.folder() + "grila_d.dbf");
  ASSERT_TRUE(a);
  ASSERT_TRUE((*a)->go(4));
  ASSERT_TRUE((*a)->delete_records());
  // Record 2 is neither the first nor the last, so a pointer left at either end of the scan would
  // be noticed.
  ASSERT_TRUE((*a)->go(2));
  auto loaded = load_thresholds(**a);
  ASSERT_TRUE(loaded) << loaded.error().message;
  ASSERT_EQ(loaded->size(), 3u);
  EXPECT_EQ((*loaded)[0].pana_la, dec("0"));
  EXPECT_EQ((*loaded)[1].pana_la, dec("1000"));
  EXPECT_EQ((*loaded)[2].pana_la, dec("5000"));
  EXPECT_EQ((*loaded)[2].disc, dec("5"));
  EXPECT_EQ((*a)->recno(), 2) << "the pointer is put back";
}

TEST_F(LoadThresholdsTest, AnEmptyTableGivesTheRowOfZeros) {
  test::DiscountFirm firm(dir().string());
  // An empty list still creates the table, so this tests a grid without rows, not a missing file.
  firm.grid({});
  rt::Session s;
  auto a = s.use(firm.folder() + "grila_d.dbf");
  ASSERT_TRUE(a);
  auto loaded = load_thresholds(**a);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_TRUE((*loaded)[0].pana_la.is_zero());
  EXPECT_TRUE((*loaded)[0].disc.is_zero());
}

}  // namespace
}  // namespace nom
