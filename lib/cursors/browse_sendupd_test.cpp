/*
 * Runs sendupd_props over a table of cases and compares the lists and the joined update names.
 */
#include "lib/cursors/browse_sendupd.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

TEST(SendupdTest, UpdatableFieldsThenKeysAreNamedInTheTargetTable) {
  struct Case {
    const char* fields;
    std::vector<std::string> keys;
    const char* updatable;  // joined by "|"
    const char* names;
  };
  const Case cases[] = {
      {"proc,cant",
       {"codcl", "grupa"},
       "proc|cant",
       "proc discg.proc,cant discg.cant,codcl discg.codcl,grupa discg.grupa"},
      {" proc , ,", {"id"}, "proc", "proc discg.proc,id discg.id"},
      {"", {"id"}, "", "id discg.id"},
  };
  // Each case needs at least one key, because the last check calls back() on the keys. The second
  // case has blank entries: " proc , ,." must leave just "proc".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const SendUpdates s = sendupd_props("discg", c.fields, c.keys);
    EXPECT_EQ(s.tables, "discg");
    std::string updatable;
    for (const std::string& f : s.updatable) updatable += (updatable.empty() ? "" : "|") + f;
    EXPECT_EQ(updatable, c.updatable);
    EXPECT_EQ(s.keys, c.keys);
    EXPECT_EQ(s.update_name_list, c.names);
    // One pair per updatable field and per key, with the keys last.
    ASSERT_EQ(s.update_names.size(), s.updatable.size() + s.keys.size());
    EXPECT_EQ(s.update_names.back().second, "discg." + c.keys.back());
  }
}

}  // namespace
}  // namespace lib
