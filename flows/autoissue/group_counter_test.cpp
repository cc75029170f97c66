#include "flows/autoissue/group_counter.h"

#include <gtest/gtest.h>

namespace flows {
namespace {

TEST(GroupCounter, NumbersRunsOfEqualValuesInTheCurrentOrderAndFilter) {
  rt::Session s;
  auto w = s.create_cursor("t", "grp C(1), v N(3), n N(3)");
  ASSERT_TRUE(w);
  rt::WorkArea& t = **w;
  const char* groups = "aabab";
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(s.insert_into("t", {{"grp", rt::Value::character(std::string(1, groups[i]))},
                                    {"v", rt::Value::numeric(i)}}));
  auto numbers = [&t] {
    std::string out;
    for (int32_t r = 1; r <= static_cast<int32_t>(t.reccount()); ++r) {
      EXPECT_TRUE(t.go(r));
      out += t.value("n")->number().to_string();
    }
    return out;
  };
  struct Case {
    const char* order;
    const char* filter;
    const char* want;  // n of records 1 to 5
  };
  const Case cases[] = {
      {"", "", "12111"},          // record order: a a b a b
      {"grp", "", "12132"},       // records 1, 2 and 4, then 3 and 5
      {"grp", "v > 0", "01122"},  // the record filtered out keeps its number
  };
  rt::cdx::TagSpec tag;
  tag.expression = "grp";
  tag.tag = "grp";
  ASSERT_TRUE(t.index_on(tag));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    ASSERT_TRUE(t.replace({{"n", rt::Value::numeric(0)}}, rt::Scope::all()));
    ASSERT_TRUE(t.set_order(c.order));
    ASSERT_TRUE(t.set_filter(c.filter));
    ASSERT_TRUE(t.go(2));
    ASSERT_TRUE(g_c(s, t, "grp", "n"));
    EXPECT_EQ(t.recno(), 2);
    ASSERT_TRUE(t.set_filter(""));
    EXPECT_EQ(numbers(), c.want);
  }
  // At the end it stays at the end.
  ASSERT_TRUE(t.go_eof());
  ASSERT_TRUE(g_c(s, t, "grp", "n"));
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(g_c(s, t, "nosuchfield", "n").is_ok());
}

}  // namespace
}  // namespace flows
