#include "runtime/odbc/column_types.h"

#include <gtest/gtest.h>

namespace rt::odbc {
namespace {

TEST(OdbcColumnTypes, DecimalColumnsKeepTheirScaleUpToTheLargestDecimal) {
  struct Case {
    SQLULEN precision;
    SQLSMALLINT scale;
    int width;
    int decimals;
  } cases[] = {
      {10, 2, 12, 2},
      {12, 0, 13, 0},
      {30, 20, 32, 18},
  };
  for (const auto& c : cases) {
    ServerColumn sc;
    sc.sql_type = SQL_DECIMAL;
    sc.size = c.precision;
    sc.digits = c.scale;
    const Column col = map_column(sc, false);
    EXPECT_EQ(col.type, Type::Numeric) << c.precision << "," << c.scale;
    EXPECT_EQ(col.width, c.width) << c.precision << "," << c.scale;
    EXPECT_EQ(col.decimals, c.decimals) << c.precision << "," << c.scale;
  }
}

}  // namespace
}  // namespace rt::odbc
