/*
 * Runs grcon over a small cursor with repeated, negative and similar-looking group rows while
 * another area is selected, then checks the text, the selected area and the record pointer.
 */
#include "lib/cursors/grcon.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

using rt::Value;

class GrconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.create_cursor("lin", "grp C(3), val N(5,1)"));
    const struct {
      const char* grp;
      int val;  // tenths
    } rows[] = {{"a", 70}, {"a", 50}, {"ab", 10}, {"b", 90}, {"a", 50}, {"a", -5}};
    // from_units(70, 1) gives 7.0 and from_units(-5, 1) gives -0.5; the 50 stored twice under "a"
    // must come out once.
    for (const auto& r : rows)
      ASSERT_TRUE(
          session.insert_into("lin", {{"grp", Value::character(r.grp)},
                                      {"val", Value::numeric(rt::Decimal::from_units(r.val, 1))}}));
    // Creating alt last leaves it selected, and lin is put on record 3, so the test can see
    // whether a call moves either.
    ASSERT_TRUE(session.create_cursor("alt", "x C(1)"));
    ASSERT_TRUE(session.area("lin")->go(3));
  }
  rt::Session session;
};

TEST_F(GrconTest, TheDistinctValuesOfTheGroupEachEndWithTheSeparator) {
  const struct {
    const char* group;
    const char* separator;
    const char* expected;
  } cases[] = {
      {"a", ",", "-0.5,5.0,7.0,"},  // "ab" is another group
      {"b", "|", "9.0|"},
      {"c", ",", ""},
  };
  for (const auto& c : cases) {
    auto r = grcon(session, "val", "grp", Value::character(c.group), c.separator, "lin");
    ASSERT_TRUE(r) << c.group;
    EXPECT_EQ(*r, c.expected) << c.group;
  }
  EXPECT_EQ(session.alias(), "ALT");
  EXPECT_EQ(session.area("lin")->recno(), 3);
}

TEST_F(GrconTest, AnUnknownAliasOrFieldIsNamed) {
  // The bad name is the value field here, which is looked up before the group field and before any
  // row is read.
  EXPECT_NE(grcon(session, "nosuch", "grp", Value::character("a"), ",", "lin")
                .error()
                .message.find("nosuch"),
            std::string::npos);
  EXPECT_FALSE(grcon(session, "val", "grp", Value::character("a"), ",", "nosuch"));
}

}  // namespace
}  // namespace lib
