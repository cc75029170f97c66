/*
 * Checks the two pure functions from tables of cases, with no session or table open.
 */
#include "transactions/lookups/article_query_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace trans {
namespace {

// Covers upper case, padding and a one-letter name besides the plain endings; "frmgkde" and
// "frmgkdda" end in "de" and "da", which have no branch of their own and so get "dc".
TEST(ArticleQueryIndex, TheLastTwoLettersOfTheLookupChooseItsOrder) {
  struct Case {
    const char* form;
    ArticleIndexKey key;
  };
  const std::vector<Case> cases = {
      {"frmgkdca", {"UPPER(codart)", "ca"}},
      {"FRMGKDCT", {"UPPER(cath)", "ct"}},
      {"frmgkdbc", {"codbar", "bc"}},
      {"frmgkdd1", {"UPPER(dema1)", "d1"}},
      {"frmgkde", {"UPPER(dema)+UPPER(cath)", "dc"}},
      {"frmgkdda", {"UPPER(dema)+UPPER(cath)", "dc"}},
      {"frmgkdct  ", {"UPPER(cath)", "ct"}},  // a padded name
      {"x", {"UPPER(dema)+UPPER(cath)", "dc"}},
  };
  // The defaulted comparison covers both the expression and the tag; the form name is printed to
  // identify a failing case.
  for (const Case& c : cases) EXPECT_EQ(frmgkde_index_key(c.form), c.key) << c.form;
}

// An expression of blanks counts as empty, and the last case shows forcing overriding both a
// non-query mode and an expression already in force.
TEST(ArticleQueryIndex, OnlyAQueryLookupWithoutAnIndexIsIndexedUnlessForced) {
  struct Case {
    bool query, forced;
    const char* ciexpr;
    bool runs;
  };
  for (const Case& c : std::vector<Case>{{true, false, "", true},
                                         {true, false, "   ", true},
                                         {true, false, "UPPER(cath)", false},
                                         {false, false, "", false},
                                         {false, true, "UPPER(cath)", true}}) {
    EXPECT_EQ(frmgkde_index_runs(c.query, c.ciexpr, c.forced), c.runs)
        << c.query << c.forced << c.ciexpr;
  }
}

}  // namespace
}  // namespace trans
