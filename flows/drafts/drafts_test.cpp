/*
 * Checks replace_table on plain strings, without a server: the name is matched in either case and
 * with or without backticks.
 */
#include "flows/drafts/drafts.h"

#include <gtest/gtest.h>

namespace flows::drafts {
namespace {

// A longer name such as NRCTRAN, a column after a dot (o.ctran) and quoted text must stay; a plain
// search would change them too.
TEST(DraftsCloneView, OnlyTheTableNameAsAWholeIdentifierIsReplaced) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"select * from CTRAN c", "select * from tran c"},
      {"select * from `ctran` c", "select * from `tran` c"},
      {"join ctran o on o.artnr = s.artnr", "join tran o on o.artnr = s.artnr"},
      {"select NRCTRAN, ctran_no, xctran from ctran", "select NRCTRAN, ctran_no, xctran from tran"},
      {"select o.ctran, o.`ctran` from ctran o", "select o.ctran, o.`ctran` from tran o"},
      {"select 'ctran' as k, \"CTRAN\" from ctran", "select 'ctran' as k, \"CTRAN\" from tran"},
      {"(select * from ctran)", "(select * from tran)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_table(c.in, "CTRAN", "tran"), c.out) << c.in;
}

}  // namespace
}  // namespace flows::drafts
