/*
 * Tests the pure text builders: pcode() picks a body by name, stk_key() composes the stock match,
 * and routine_switches() turns a profile into the switches the other two take. The stock match is
 * compared literally, so a change of spacing or column order fails here too.
 */
#include "data/sql/routines/routine_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/routines/test_server_firm.h"

namespace sql {
namespace {

// "fttip_" is the start of a known name and still gives nothing, so neither a prefix nor a near
// match may select a body.
TEST(Pcode, PicksTheBodyByTheWholeNameInAnyCase) {
  RoutineSwitches sw;
  EXPECT_NE(pcode("FTTIP_IN", sw), pcode("fttip", sw));
  EXPECT_EQ(pcode("FTTIP_IN", sw), pcode("fttip_in", sw));
  EXPECT_EQ(pcode("fttip_", sw), "");
  EXPECT_EQ(pcode("nosuch", sw), "");
}

TEST(StkKey, FollowsTheVariantAndTheBatchesSwitch) {
  const std::string base =
      "st.`artnr` = new.`artnr` and st.`tl` = new.`tl` and st.`lp` = new.`lp` and "
      "st.`prun` = new.`prun`";
  struct Row {
    const char* pvar;
    bool islot;
    std::string want;
  };
  // "ik" stands for a variant that adds no column. "IA" shows that letter case does not matter and
  // that prvp comes before lot when both join the key.
  const Row rows[] = {{"", false, base},
                      {"ik", false, base},
                      {"ia", false, base + " and st.`prvp` = new.`prvp`"},
                      {"IA", true, base + " and st.`prvp` = new.`prvp` and st.`lot` = new.`lot`"},
                      {"", true, base + " and st.`lot` = new.`lot`"}};
  for (const Row& r : rows) {
    RoutineSwitches sw;
    sw.pvar = r.pvar;
    sw.islot = r.islot;
    EXPECT_EQ(stk_key(sw, "new"), r.want) << r.pvar << r.islot;
  }
}

TEST(RoutineSwitches, TakeTheLineColumnsAndHeaderBlanksOfTheProfile) {
  Profile full = test::server_profile("ia");
  full.tranuser = full.mobilscan = true;
  auto sw = routine_switches(full, true);
  ASSERT_TRUE(sw) << sw.error().message;
  for (const char* c : {"fetr", "no", "lot", "prvp", "user", "sdrn"}) {
    EXPECT_NE(std::find(sw->tran_columns.begin(), sw->tran_columns.end(), c),
              sw->tran_columns.end())
        << c;
  }
  auto plain = routine_switches(test::server_profile(), false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::find(plain->tran_columns.begin(), plain->tran_columns.end(), "prvp"),
            plain->tran_columns.end());

  auto blank = [&](const char* col) -> std::string {
    for (const auto& [c, b] : sw->header_blanks) {
      if (c == col) return b;
    }
    return "<none>";
  };
  EXPECT_EQ(blank("data"), "'0000-00-00'");
  EXPECT_EQ(blank("nota"), "''");
  EXPECT_EQ(blank("nrdp"), "0");
  EXPECT_EQ(blank("tampon"), "<none>");  // logical columns have a server default
}

TEST(Pcode, HeadersWithoutDatesAreNotStamped) {
  RoutineSwitches sw;
  sw.datacreat = false;
  EXPECT_EQ(pcode("trdel", sw).find("datamodif"), std::string::npos);
  sw.datacreat = true;
  EXPECT_NE(pcode("trdel", sw).find("datamodif"), std::string::npos);
}

}  // namespace
}  // namespace sql
