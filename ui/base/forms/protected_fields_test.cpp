#include "ui/base/forms/protected_fields.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ProtectedSource, WholeElementWithOrWithoutM) {
  struct Case {
    std::string cs, list;
    bool expected;
  } cases[] = {
      {"m.prun", ",prun,", true},    {"prun", ",pretgest,adaos,prun,", true},
      {"M.PRUN", ",prun,", true},    {"m.prun", ",m.prun,", true},
      {"prun", ",pretgest,", false}, {"gest", ",pretgest,", false},  // part of an element
      {"pret", ",pretgest,", false}, {"", ",,", false},
      {"prun", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_protected_source(c.cs, c.list), c.expected) << c.cs << " in " << c.list;
  }
}

TEST(FieldsMasked, MissingLevelMasks) {
  EXPECT_TRUE(fields_masked(std::nullopt, 3));
  EXPECT_TRUE(fields_masked(4, 3));
  EXPECT_FALSE(fields_masked(3, 3));
  EXPECT_FALSE(fields_masked(0, 3));
}

TEST(ToggleProtected, PasswordRevealsQuestionHidesRevealedUserHidesWithoutAsking) {
  struct Case {
    const char* what;
    std::optional<int> ulevel;
    std::optional<int> user;
    bool password, hide;
    std::optional<int> expected;
    bool asked_password, asked_hide;
  } cases[] = {
      {"masked, password granted", 5, 5, true, false, 3, true, false},
      {"masked admin, granted", 4, 2, true, false, 2, true, false},
      {"masked, password refused", 5, 5, false, false, 5, true, false},
      {"no level, granted", std::nullopt, std::nullopt, true, false, 3, true, false},
      {"shown, hide confirmed", 2, 2, false, true, 4, false, true},
      {"shown, hide refused", 2, 2, false, false, 2, false, true},
      {"revealed by password", 3, 5, false, false, 5, false, false},
  };
  for (const auto& c : cases) {
    bool asked_password = false, asked_hide = false;
    RevealQuestions ask{[&] {
                          asked_password = true;
                          return c.password;
                        },
                        [&] {
                          asked_hide = true;
                          return c.hide;
                        }};
    EXPECT_EQ(toggle_protected(c.ulevel, 3, c.user, ask), c.expected) << c.what;
    EXPECT_EQ(asked_password, c.asked_password) << c.what;
    EXPECT_EQ(asked_hide, c.asked_hide) << c.what;
  }
}

}  // namespace
}  // namespace ui
