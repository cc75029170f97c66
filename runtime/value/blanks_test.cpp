#include "runtime/value/blanks.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Blanks, OnlyBlanksAtTheEndsGo) {
  struct Case {
    std::string_view text;
    std::string_view both;
    std::string_view right;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  ab c  ", "ab c", "  ab c"},
      {"x", "x", "x"},
      {"\tx\t ", "\tx\t", "\tx\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_blanks(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(trim_right_blanks(c.text), c.right) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace rt
