/*
 * Checks the stripping of member points on text alone, then whole evaluations on a bag object with
 * a single property.
 */
#include "data/sql/commands/object_expr.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"

namespace sql {
namespace {

TEST(ObjectExpr, MemberPointsGoAndOtherPointsStay) {
  struct Row {
    const char* in;
    const char* out;
  };
  // The points that must stay are those of dotted words, of numbers, inside quotes, and between
  // two names as in `a.b`.
  const Row rows[] = {
      {".rezult", "rezult"},
      {".acinfo[2]", "acinfo[2]"},
      {".tally > 0 .and. .rezult = 1", "tally > 0 .and. rezult = 1"},
      {"iif(.t., .time, 0.5)", "iif(.t., time, 0.5)"},
      {"str(.tally) + '.x'", "str(tally) + '.x'"},
      {"a.b + .c", "a.b + c"},
      {".null. or .f.", ".null. or .f."},
  };
  for (const Row& r : rows) EXPECT_EQ(strip_member_points(r.in), r.out) << r.in;
}

TEST(ObjectExpr, EvaluatesOnTheObjectsMembers) {
  rt::test::BagObject o;
  o.props["tally"] = rt::Value::numeric(rt::Decimal(3));
  auto v = eval_on(o, ".tally * 2");
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(v->number(), rt::Decimal(6));
  // The resolver refuses the unknown name, and its message must carry that name.
  auto bad = eval_on(o, ".nosuch + 1");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("nosuch"), std::string::npos) << bad.error().message;
}

}  // namespace
}  // namespace sql
