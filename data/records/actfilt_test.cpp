#include "data/records/actfilt.h"

#include <gtest/gtest.h>

namespace data {
namespace {

using rt::Value;

void rows(rt::Session& s, const char* alias, std::vector<int> values) {
  ASSERT_TRUE(s.create_cursor(alias, "n N(3)"));
  for (int v : values) {
    ASSERT_TRUE(s.current()->append_blank());
    ASSERT_TRUE(s.current()->replace({{"n", Value::numeric(v)}}));
  }
  ASSERT_TRUE(s.current()->go_top());
}

int n(rt::Session& s, const char* alias) {
  return static_cast<int>(s.area(alias)->value("n")->number().to_int64());
}

TEST(Actfilt, ANewFilterAppliesToTheCurrentRow) {
  rt::Session s;
  rows(s, "a", {1, 2, 3, 4});
  ASSERT_TRUE(s.current()->go(2));
  ASSERT_TRUE(s.current()->set_filter("n > 2"));
  ASSERT_TRUE(actfilt(s, "a"));
  EXPECT_EQ(n(s, "a"), 3);
  // At the end of file it steps back to the last row.
  ASSERT_TRUE(s.current()->go_eof());
  ASSERT_TRUE(actfilt(s));
  EXPECT_EQ(n(s, "a"), 4);
}

TEST(Actfilt, WithAOneToManyListTheFirstChildMoves) {
  rt::Session s;
  rows(s, "stoc", {1, 2, 3});
  rows(s, "surub", {1});
  rows(s, "fmdc", {5, 6});
  ASSERT_TRUE(s.current()->go(2));
  s.current()->set_skip("stoc,surub");
  ASSERT_TRUE(s.area("stoc")->go(1));
  ASSERT_TRUE(s.area("stoc")->set_filter("n > 1"));
  ASSERT_TRUE(s.select("surub"));
  ASSERT_TRUE(actfilt(s, "fmdc"));
  EXPECT_EQ(n(s, "stoc"), 2);
  EXPECT_EQ(n(s, "fmdc"), 6);
  EXPECT_EQ(s.alias(), "SURUB");
}

TEST(Actfilt, AnEmptyTableIsLeftAlone) {
  rt::Session s;
  rows(s, "gol", {});
  ASSERT_TRUE(s.current()->set_filter("n > 1"));
  const bool eof = s.current()->eof();
  ASSERT_TRUE(actfilt(s, "gol"));
  EXPECT_EQ(s.current()->eof(), eof);
  EXPECT_FALSE(actfilt(s, "lipsa").is_ok());
}

}  // namespace
}  // namespace data
