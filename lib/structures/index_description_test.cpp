#include "lib/structures/index_description.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

// Columns written "name/mark/width" with '-' for no mark, joined by blanks.
std::string columns_of(const DB_INDEX& ix) {
  std::string out;
  for (const auto& c : ix.columns) {
    if (!out.empty()) out += ' ';
    out += c.name + "/" + (c.mark ? std::string(1, c.mark) : "-") + "/" + std::to_string(c.w);
  }
  return out;
}

TEST(IndexDescription, SplitsTagExpressions) {
  struct Row {
    std::string expr;
    std::string columns;
    std::string for_;
    std::string sql;
  };
  const Row rows[] = {
      {"left(fetr,2)+fldo+str(nrdo,7)+str(no,4)", "fetr/C/2 fldo/-/0 nrdo/N/0 no/N/0", "",
       "(fetr(2) ,fldo,nrdo,no)"},
      {"str(codi,5)+dtos(data)", "codi/N/0 data/D/0", "", "(codi,data)"},
      {"uppe(denu) for deal", "denu/C/0", "deal", "(denu)"},
      {"allt(uppe(nume))", "nume/C/0", "", "(nume)"},
      {"LEFT(artnr,4)+STR(lp,2)", "artnr/C/4 lp/N/0", "", "(artnr(4) ,lp)"},
      {"UPPER(nume) FOR !deleted()", "nume/C/0", "!deleted()", "(nume)"},
      // A "+" inside parentheses belongs to its call.
      {"str(a+b,5)+cod", "a+b/N/0 cod/-/0", "", "(a+b,cod)"},
      {"left(x+y,3)", "x+y/C/3", "", "(x+y(3) )"},
      // Wrapping calls come off only when their parenthesis closes the part.
      {"allt(a)+allt(b)", "allt(a)/-/0 allt(b)/-/0", "", "(allt(a),allt(b))"},
      {"uppe(a)+b", "a/C/0 b/-/0", "", "(a,b)"},
      // A field whose name ends in "for" does not open a FOR clause.
      {"codfor+x", "codfor/-/0 x/-/0", "", "(codfor,x)"},
      {"fldo+fldo", "fldo/-/0", "", "(fldo)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expr);
    DB_INDEX ix("t", r.expr);
    EXPECT_EQ(ix.descr, r.expr);
    EXPECT_EQ(columns_of(ix), r.columns);
    EXPECT_EQ(ix.for_, r.for_);
    EXPECT_EQ(ix.descr_sql(), r.sql);
  }
}

TEST(IndexDescription, ColumnsFollowTheAutoIncrementRule) {
  DB_INDEX ix("k", "str(Nrdo,7)+str(No,4)+str(no,4)+str(NO,4)", true);
  ASSERT_EQ(ix.columns.size(), 4u);
  EXPECT_TRUE(ix.columns[0].autoinc);
  EXPECT_TRUE(ix.columns[1].autoinc);
  EXPECT_FALSE(ix.columns[2].autoinc);
  EXPECT_FALSE(ix.columns[3].autoinc);
  EXPECT_TRUE(ix.pkey);
}

}  // namespace
}  // namespace lib
