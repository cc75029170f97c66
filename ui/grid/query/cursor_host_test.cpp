/*
 * Tests same_params, from whose answer a fill learns whether the statement's bound values changed.
 * Each row of a table holds two parameter lists and the expected answer.
 */
#include "ui/grid/query/cursor_host.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// Whether a statement's bound values changed decides between a refill and a re-query.
TEST(SameParamsTest, OnlyTheSameNamesWithIdenticalValuesAreTheSame) {
  const SqlParams k1{{"k", rt::Value::character("A")}};
  struct Case {
    const char* what;
    SqlParams a, b;
    bool same;
  };
  const Case cases[] = {
      {"both empty", {}, {}, true},
      {"same value", k1, {{"k", rt::Value::character("A")}}, true},
      {"another value", k1, {{"k", rt::Value::character("B")}}, false},
      {"another type", {{"k", rt::Value::integer(1)}}, {{"k", rt::Value::character("1")}}, false},
      {"trailing blank kept", k1, {{"k", rt::Value::character("A ")}}, false},
      {"another name", k1, {{"j", rt::Value::character("A")}}, false},
      {"one more", k1, {{"k", rt::Value::character("A")}, {"m", rt::Value::logical(true)}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_params(c.a, c.b), c.same) << c.what;
    // The swapped call matters for "one more": a loop over the shorter list's names alone would
    // find them matching and overlook the extra one.
    EXPECT_EQ(same_params(c.b, c.a), c.same) << c.what;
  }
}

}  // namespace
}  // namespace grid
