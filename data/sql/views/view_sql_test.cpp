/*
 * Pins the exact text of the key conditions, the queries and the definitions, so a changed blank
 * or bracket fails here. The conditions are checked for each way a name can match, then the
 * assembled statements, then the names that are refused.
 */
#include "data/sql/views/view_sql.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

// tran_tsi and clivr show that tran and cli match whole, lopae and vizite1 that others match by
// their beginning, and ctran that a match inside the name does not count.
TEST(ViewSql, EachTableSelectsTheRowsOfItsKey) {
  const std::string doc = "fetr=(?m.fetr) and fldo=(?m.fldo) and nrdo=(?m.nrdo)";
  const std::string header = "fetr=left(?m.fetr,2) and fldo=(?m.fldo) and nrdo=(?m.nrdo)";
  struct Row {
    const char* table;
    std::string condition;
  } rows[] = {
      {"tran", doc},
      {"TRAN", doc},
      {"fdfc", doc},
      {"tran_tsi", "false"},
      {"tran_rx", "false"},
      {"fisdoc", header},
      {"certific", header},
      {"fisdrx", "nrdo=(?m.nrdo)"},
      {"stoc", "artnr=?m.artnr and tl=?m.tl and lp=?m.lp and prun=?m.prun and lot=?m.lot"},
      {"lopa", "lp=?m.lp"},
      {"lopae", "lp=?m.lp"},
      {"lpk", "tl=?m.tl and lp=?m.lp"},
      {"cli", "codi=?m.codi"},
      {"clivr", "false"},
      {"vizite1", "codi=?m.codi"},
      {"PCONTAC1", "codi=?m.codi"},
      {"codbars", "artnr=?m.artnr"},
      {"notes", "codi=?m.ccod and data=?m.data"},
      {"valuta", "false"},
      {"ctran", "false"},
  };
  for (const Row& r : rows) EXPECT_EQ(key_condition(r.table), r.condition) << r.table;
}

TEST(ViewSql, TheQueryReadsDcualldataFirst) {
  auto tran = view_select("tran");
  ASSERT_TRUE(tran) << tran.error().message;
  EXPECT_EQ(*tran,
            "SELECT * FROM tran WHERE ?dcualldata or (fetr=(?m.fetr) and fldo=(?m.fldo) and "
            "nrdo=(?m.nrdo))");
  auto surub = view_definition("surub");
  ASSERT_TRUE(surub);
  EXPECT_EQ(*surub,
            "CREATE SQL VIEW surub REMOTE CONNECT CN1 SHARE AS SELECT su.* FROM surub su JOIN "
            "tran tr ON tr.artnr=su.artnr WHERE ?dcualldata or (fetr=left(?m.fetr,2) and "
            "fldo=(?m.fldo) and nrdo=(?m.nrdo))");
  // A table without a key row still gets a complete query: just its last part becomes "or
  // (false)".
  EXPECT_EQ(view_select("valuta").value(), "SELECT * FROM valuta WHERE ?dcualldata or (false)");
}

TEST(ViewSql, ANameThatIsNoTableIsRefused) {
  // The empty name is refused as well as those with blanks, a semicolon or a quote.
  for (const char* bad : {"tran; drop table x", "a b", "", "t'"}) {
    auto r = view_select(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().number, rt::err::kSyntax);
  }
}

}  // namespace
}  // namespace sql
