#include "runtime/mem/name_pattern.h"

#include <gtest/gtest.h>

namespace rt::mem {
namespace {

TEST(NamePattern, WildcardsMatchWithoutCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"ICL_NR", "icl_*", true},
      {"ICL_", "ICL_*", true},
      {"XICL_NR", "ICL_*", false},
      {"LFV_A1", "lfv_??", true},
      {"LFV_A", "lfv_??", false},
      {"LFV_ABC", "lfv_??", false},
      {"vzu_dbnr", "*DBNR", true},
      {"vzu_dbnrx", "*DBNR", false},
      {"abc", "*", true},
      {"", "*", true},
      {"", "?", false},
      {"A_B_C", "*_*_*", true},
      {"AAB", "*AB", true},
      {"ABAB", "*B*B", true},
      {"ABA", "*B*B", false},
      {"rad_x", "RAD_X", true},
      {"rad_x", "RAD_Y", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(name_matches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(NamePattern, SelectionKinds) {
  EXPECT_TRUE(Selection::all().selects("anything"));
  EXPECT_TRUE(Selection::like("op_*").selects("OP_1"));
  EXPECT_FALSE(Selection::like("op_*").selects("LI_1"));
  EXPECT_FALSE(Selection::except("op_*").selects("OP_1"));
  EXPECT_TRUE(Selection::except("op_*").selects("LI_1"));
}

}  // namespace
}  // namespace rt::mem
