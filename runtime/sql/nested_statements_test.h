// Statements nested n levels deep in each way a statement can nest, for the tests of the
// parser and the translator, with the deepest n that the nesting rule of statement.h accepts
// for each: one level per step, two per subquery (its node and its SELECT), and the outer
// SELECT with its expression two more. They read fisdoc (nrdo C, flag L, total N) and art.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sql/statement.h"

namespace rt::sql::testing {

inline std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

struct NestedShape {
  const char* name;
  std::function<std::string(int)> make;
  int deepest;
};

inline std::vector<NestedShape> nested_shapes() {
  return {
      {"brackets",
       [](int n) { return "SELECT " + repeat("(", n) + "1" + repeat(")", n) + " FROM fisdoc"; },
       kMaxNesting - 2},
      {"a chain of +", [](int n) { return "SELECT 1" + repeat("+1", n) + " FROM fisdoc"; },
       kMaxNesting - 2},
      {"a chain of AND",
       [](int n) { return "SELECT nrdo FROM fisdoc WHERE flag" + repeat(" AND flag", n); },
       kMaxNesting - 2},
      {"a chain of OR in ON",
       [](int n) { return "SELECT nume FROM fisdoc JOIN art ON flag" + repeat(" OR flag", n); },
       kMaxNesting - 2},
      {"NOT after NOT", [](int n) { return "SELECT " + repeat("NOT ", n) + "flag FROM fisdoc"; },
       kMaxNesting - 2},
      {"signs", [](int n) { return "SELECT " + repeat("- ", n) + "1 FROM fisdoc"; },
       kMaxNesting - 2},
      {"powers", [](int n) { return "SELECT 2" + repeat("^2", n) + " FROM fisdoc"; },
       kMaxNesting - 2},
      {"function calls",
       [](int n) { return "SELECT " + repeat("abs(", n) + "1" + repeat(")", n) + " FROM fisdoc"; },
       kMaxNesting - 2},
      {"subqueries",
       [](int n) {
         return "SELECT " + repeat("(SELECT ", n) + "1" + repeat(" FROM fisdoc)", n) +
                " FROM fisdoc";
       },
       (kMaxNesting - 2) / 2},
      {"IN subqueries",
       [](int n) {
         return "SELECT nrdo FROM fisdoc WHERE " +
                repeat("nrdo IN (SELECT nrdo FROM fisdoc WHERE ", n) + "flag" + repeat(")", n);
       },
       (kMaxNesting - 2) / 2},
      {"an UPDATE value",
       [](int n) { return "UPDATE fisdoc SET total = " + repeat("(", n) + "1" + repeat(")", n); },
       kMaxNesting - 1},
  };
}

}  // namespace rt::sql::testing
