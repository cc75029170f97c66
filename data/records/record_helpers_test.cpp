/*
 * Runs the key, position and end-of-file helpers on three cursors of one session. Two hold one row
 * each; the third is empty and stays selected, so the keys have to come from the named aliases.
 */
#include "data/records/record_helpers.h"

#include <gtest/gtest.h>

namespace data {
namespace {

using rt::Value;

TEST(RecordHelpers, KeysOfTheCurrentRowAndPositions) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("fisdoc", "fetr C(2), fldo C(2), nrdo N(7)"));
  ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", Value::character("va")},
                                       {"fldo", Value::character("FA")},
                                       {"nrdo", Value::numeric(1234)}}));
  ASSERT_TRUE(s.create_cursor("stoc", "artnr N(8), tl C(2), lp N(5), prun N(14,4)"));
  ASSERT_TRUE(s.create_cursor("empty", "x N(1)"));
  ASSERT_TRUE(s.insert_into("stoc", {{"artnr", Value::numeric(1001)},
                                     {"tl", Value::character("c ")},
                                     {"lp", Value::numeric(42)},
                                     {"prun", Value::numeric(*rt::Decimal::parse("12.5"))}}));
  ASSERT_TRUE(s.select("empty"));
  // STR fills on the left: 1234 in 7 places gets three blanks, so the key is 2 + 2 + 7 = 11
  // characters long.
  EXPECT_EQ(rtk(s, "fisdoc", "fetr+fldo+STR(nrdo,7)").value(), "vaFA   1234");
  EXPECT_EQ(rk(s, "stoc", "STR(artnr,8)+tl+STR(lp,5)+STR(prun,14,4)").value(),
            "    1001c    42       12.5000");
  EXPECT_EQ(s.alias(), "EMPTY");
  EXPECT_FALSE(rtk(s, "nosuch", "fetr"));

  EXPECT_EQ(pz(s, "fisdoc").value(), 1);
  EXPECT_EQ(pz(s).value(), 0);  // the selected, empty cursor
  EXPECT_FALSE(ceof(s, "empty").value());
  EXPECT_TRUE(s.area("empty")->eof());
  ASSERT_TRUE(s.area("fisdoc")->go_eof());
  // The first call finds the end of file and moves to row 1; the second finds a current row and
  // changes nothing.
  EXPECT_FALSE(ceof(s, "fisdoc").value());
  EXPECT_EQ(pz(s, "fisdoc").value(), 1);
  EXPECT_TRUE(ceof(s, "fisdoc").value());
}

}  // namespace
}  // namespace data
