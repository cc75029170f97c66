/*
 * Compares the catalogue built from fixed options with a full table of expected items, then checks
 * what the back end, the scanner tables and `nofill` change, and last the text of the timing log.
 * It opens no tables, and the clock values are passed in as plain numbers, so the results do not
 * depend on timing.
 */
#include "stockreports/card_environment/card_catalogue.h"

#include <gtest/gtest.h>

namespace stock {
namespace {

// The rows stand in opening order and are compared by position, so moving an alias in the list
// fails here just as changing one of its fields does.
TEST(CardCatalogue, EveryAliasHasItsTableOrderViewSideAndRowsOnTheServer) {
  const CardCatalogue c({.issqs = true, .nk = "alp", .tnk = "ffn"});
  const struct {
    const char* alias;
    const char* table;
    const char* od;
    const char* vname;
    int pg;
    bool dupli, nd;
  } rows[] = {
      {"valuta", "valuta", "valuta", "VALUTA", 0, false, false},
      {"intrfac", "intrfac", "", "INTRFAC", 0, false, false},
      {"unma", "unma", "unma", "UNMA", 0, false, false},
      {"lopa", "lopa", "lp", "LOPA", 0, false, false},
      {"lopae", "lopae", "", "LOPAE", 2, false, false},
      {"fmlopa", "lopa", "lp", "LOPA", 0, true, false},
      {"dfur", "fur", "dcod", "FUR02", 0, true, false},
      {"dcli", "cli", "dcod", "CLI02", 0, true, false},
      {"cli", "cli", "codi", "CLI02", 2, false, false},
      {"tdcli", "cli", "dcod", "CLI02", 2, true, false},
      {"lopad", "lopa", "lp", "LOPA", 2, true, false},
      {"lopaed", "lopae", "lp", "LOPAE", 2, true, false},
      {"scoco", "scoco", "codi", "SCOCO", 2, false, false},
      {"fur", "fur", "codi", "FUR02", 2, false, false},
      {"lopas", "lopa", "lp", "LOPA", 2, true, false},
      {"lopaes", "lopae", "lp", "LOPAE", 2, true, false},
      {"fisdoc", "fisdoc", "ffn", "FISDOC02", 2, false, false},
      {"tran", "tran", "alp", "TRAN02", 2, false, false},
      {"kstoc", "kstoc", "alp", "KSTOC02", 1, false, true},
      {"lpk", "lpk", "ci", "LPK", 1, false, false},
      {"stoc", "stoc", "alp", "STOC02", 1, false, true},
      {"grdic", "grdic", "cod", "GRDIC", 1, false, false},
      {"stnoskip", "stoc", "alp", "STOC02", 1, true, true},
      {"fmdc", "fismat", "dc", "FISMAT02", 1, false, false},
  };
  // This has to stop the test: the loop indexes items() by row number and would read past the end
  // of a shorter list.
  ASSERT_EQ(c.items().size(), std::size(rows));
  for (size_t n = 0; n < std::size(rows); ++n) {
    const auto& r = rows[n];
    SCOPED_TRACE(r.alias);
    const CardItem& i = c.items()[n];
    EXPECT_EQ(i.alias, r.alias);
    EXPECT_EQ(i.table, r.table);
    EXPECT_EQ(i.od, r.od);
    EXPECT_EQ(i.vname, r.vname);
    EXPECT_EQ(i.pg, r.pg);
    EXPECT_EQ(i.dupli, r.dupli);
    EXPECT_EQ(i.nd, r.nd);
  }
  // stnoskip is on side 1 but is a second alias of stoc, so it is missing here; valuta is on
  // neither side.
  EXPECT_EQ(c.r1_list(), ",kstoc,lpk,stoc,grdic,fmdc,");
  EXPECT_EQ(c.r2_list(), ",lopae,cli,scoco,fur,fisdoc,tran,");
  // The upper-case alias finds the item too. TRAN02 differs from the table's name and counts as a
  // view, while LPK is just the table's name.
  EXPECT_TRUE(c.get("TRAN")->is_view());
  EXPECT_FALSE(c.get("lpk")->is_view());
}

TEST(CardCatalogue, LocalTablesOpenUnderTheirOwnNamesAndScannerTablesGetNoItem) {
  const CardCatalogue c({.issqs = false, .scanner_tables = {"mscan"}});
  EXPECT_EQ(c.items().size(), 24u);
  EXPECT_EQ(c.get("tran")->vname, "TRAN");
  EXPECT_EQ(c.get("dfur")->vname, "FUR");
  EXPECT_FALSE(c.get("fmdc")->is_view());
  EXPECT_EQ(c.get("mscan"), nullptr);
  EXPECT_TRUE(c.f_list().ends_with(",fmdc,mscan,"));
  const CardCatalogue empty({}, true);
  EXPECT_TRUE(empty.items().empty());
  EXPECT_EQ(empty.r1_list(), ",");
}

TEST(CardTimingLog, EachLineHasTheSecondsSinceTheStartAndTheAliasRightAligned) {
  TimingLog log;
  log.start(100.0);
  log.cww("valuta", 100.0);
  log.cww("fmdc", 100.257);
  // 0.257 seconds round to 0.26, and an alias of eight letters leaves no blank after the "s".
  EXPECT_EQ(log.cww("stnoskip", 112.5), "  0.00s  valuta\r  0.26s    fmdc\r 12.50sstnoskip\r");
}

}  // namespace
}  // namespace stock
