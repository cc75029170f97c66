#include "runtime/value/wildcard.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Wildcard, StarsAndQuestionMarksMatchTheWholeText) {
  struct Case {
    const char* text;
    const char* pattern;
    bool ignore_case;
    bool match;
  } cases[] = {
      {"abcd", "ab*", false, true},  {"abc", "a?c", false, true}, {"abbc", "a?c", false, false},
      {"abc", "*b", false, false},   {"", "", false, true},       {"a", "", false, false},
      {"*a", "*", false, true},      {"a*b", "a*b", false, true}, {"a?", "??", false, true},
      {"ABC", "abc", false, false},  {"ABC", "abc", true, true},  {"ABC", "a*", true, true},
      {"XABXAB", "*ab", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildcard_match(c.text, c.pattern, c.ignore_case), c.match)
        << c.text << " ~ " << c.pattern << (c.ignore_case ? " (any case)" : "");
  }
}

}  // namespace
}  // namespace rt
