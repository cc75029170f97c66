/*
 * Exercises both copy directions on a cursor with a character, a numeric and a memo field. The
 * array shapes differ from the field count on purpose, so that ignored columns and blank fields
 * are seen too.
 */
#include "lib/cursors/cursor_arrays.h"

#include <gtest/gtest.h>

namespace lib {
namespace {

rt::Value C(const char* s) { return rt::Value::character(s); }
rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }

// Removes the padding of a C field; an all-blank text becomes empty because npos + 1 is 0.
std::string trimmed(const rt::Value& v) {
  std::string t = v.text();
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

class CursorArraysTest : public ::testing::Test {
 protected:
  CursorArraysTest() {
    EXPECT_TRUE(s.create_cursor("lin", "cod C(4), qty N(6,2), nota M").is_ok());
  }
  rt::Session s;
};

TEST_F(CursorArraysTest, RowsGoInAndComeBackInFieldOrder) {
  rt::Array in(2, 4);
  const rt::Value cells[] = {C("a"), N(3), C("first memo"),  C("extra"),
                             C("b"), N(5), C("second memo"), C("extra")};
  // Fills the 2 by 4 array through linear positions 1 to 8, so cells[4], "b", lands in row 2
  // column 1. The fourth column has no field to go to.
  for (size_t i = 0; i < 8; ++i) in.at(i + 1) = cells[i];
  ASSERT_TRUE(apfaa(s, in).is_ok());
  rt::WorkArea& lin = *s.area("lin");
  ASSERT_EQ(lin.reccount(), 2u);
  ASSERT_TRUE(lin.go(2).is_ok());
  EXPECT_EQ(lin.value("nota")->text(), "second memo");

  // A one-dimensional array is one row; fields beyond its columns stay blank.
  rt::Array one(2);
  one.at(1) = C("c");
  one.at(2) = N(7);
  ASSERT_TRUE(apfaa(s, one).is_ok());
  ASSERT_EQ(lin.reccount(), 3u);
  EXPECT_EQ(lin.value("nota")->text(), "");

  // Filter and order are honoured; the array keeps its size and the pointer stays.
  ASSERT_TRUE(lin.set_filter("qty > 4").is_ok());
  ASSERT_TRUE(lin.go(2).is_ok());
  // The filter lets through the rows with qty 5 and 7, but the array has one row, so just the
  // first of them is copied.
  rt::Array out(1, 3);
  ASSERT_TRUE(cpytoaa(s, out).is_ok());
  EXPECT_EQ(out.rows(), 1u);
  EXPECT_EQ(trimmed(out.at(1, 1)), "b");
  EXPECT_EQ(out.at(1, 2).number(), rt::Decimal(5));
  EXPECT_EQ(out.at(1, 3).text(), "second memo");
  EXPECT_EQ(lin.recno(), 2);
}

TEST_F(CursorArraysTest, AnElementOfTheWrongTypeNamesRowAndField) {
  rt::Array in(2, 2);
  in.at(1, 1) = C("a");
  in.at(1, 2) = N(1);
  in.at(2, 1) = C("b");
  // Row 1 fits and is appended; text for the numeric field fails in row 2, and the message must
  // name both places.
  in.at(2, 2) = C("not a number");
  auto st = apfaa(s, in);
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("row 2"), std::string::npos) << st.error().message;
  EXPECT_NE(st.error().message.find("QTY"), std::string::npos) << st.error().message;
}

}  // namespace
}  // namespace lib
