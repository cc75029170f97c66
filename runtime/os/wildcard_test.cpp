#include "runtime/os/wildcard.h"

#include <gtest/gtest.h>

namespace rt::os {
namespace {

TEST(WildcardTest, MatchesLikeThePlatformWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"AH??????.ZIP", "ah202401.zip", true},
      {"AH??????.ZIP", "ah20240.zip", false},
      {"AH??????.ZIP", "AH2024011.ZIP", false},
      {"*.dbf", "TRAN.DBF", true},
      {"*.dbf", "tran.dbf.bak", false},
      {"*.*", "noext", true},
      {"*", ".", true},
      {"vz0.*", "VZ0.FPT", true},
      {"vz0.*", "vz01.fpt", false},
      {"*a*b", "xxaYYb", true},
      {"*a*b", "xxaYYbc", false},
      {"?", "", false},
      {"?ara.txt", "\305\242ARA.TXT", true},  // ŢARA
      {"*\304\202*", "c\304\203n", true},     // Ă matches ă
      {"??", "\305\243", false},              // ţ is one character
      {"", "", true},
      {"t*.c?x", "tran.cdx", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

TEST(WildcardTest, TargetNamesFollowTheDestinationPattern) {
  struct Case {
    const char* pattern;
    const char* source;
    const char* target;
  } cases[] = {
      {"vz.*", "vz0.dbf", "vz.dbf"},     {"vz.*", "VZ0.FPT", "vz.FPT"},
      {"*.bak", "tran.dbf", "tran.bak"}, {"*.*", "a.b", "a.b"},
      {"x?.txt", "abc.dat", "xb.txt"},   {"copy.dbf", "tran.dbf", "copy.dbf"},
      {"*.", "tran.dbf", "tran"},        {"new*", "tran", "newn"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_pattern(c.pattern, c.source), c.target) << c.pattern << " / " << c.source;
  }
}

}  // namespace
}  // namespace rt::os
