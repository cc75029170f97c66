/*
 * Runs gali over a table of inputs: six aliases in mixed case must give upper-case table names,
 * while other texts, the empty one included, must come back unchanged.
 */
#include "data/sql/statement_text/gali.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

TEST(Gali, SecondAliasesGiveTheirTableOthersStayAsGiven) {
  struct Row {
    const char* alias;
    const char* table;
  } rows[] = {
      {"FMDC", "FISMAT"},   {"fma", "FISMAT"}, {"DCLI", "CLI"},
      {"Clid", "CLI"},      {"dfur", "FUR"},   {"FURD", "FUR"},
      {"fismat", "fismat"}, {"FMA0", "FMA0"},  {"FM", "FM"},
      {"dclix", "dclix"},   {"", ""},          {"stoc1", "stoc1"},
  };
  for (const Row& r : rows) EXPECT_EQ(gali(r.alias), r.table) << r.alias;
}

}  // namespace
}  // namespace sql
