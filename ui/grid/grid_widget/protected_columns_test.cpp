/*
 * Pins the protected-column rules with tables of cases: who is entitled, what text a cell shows,
 * how password characters are counted and when typing is allowed. Levels are compared with a
 * threshold of 3 throughout.
 */
#include "ui/grid/grid_widget/protected_columns.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

TEST(ProtectedColumns, EntitledByOwnLevelOrShowAll) {
  struct Case {
    bool showall;
    std::optional<int> user;
    bool expected;
  } cases[] = {{false, 1, true},
               {false, 3, true},
               {false, 4, false},
               {false, 6, false},
               {false, std::nullopt, false},
               {true, 6, true},
               {true, std::nullopt, true}};
  for (const Case& c : cases) {
    // The threshold is inclusive, so level 3 passes and 4 fails; a missing level prints as -1 in
    // the failure text.
    EXPECT_EQ(entitled_to_protected(c.showall, c.user, 3), c.expected)
        << c.showall << " " << (c.user ? *c.user : -1);
  }
}

// The decision table by user level: the window's level after the questions gives `hide`.
TEST(ProtectedColumns, CellTextByUserLevelHideFlagAndRow) {
  struct Case {
    const char* what;
    int user, window;
    bool current;
    const char* expected;
  } cases[] = {
      {"admin shown, other row", 2, 2, false, "12.50"},
      {"admin shown, current row", 2, 2, true, "12.50"},
      {"admin hidden, other row", 2, 4, false, "\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98"},
      {"admin hidden, current row", 2, 4, true, "\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98"},
      {"user hidden, other row", 4, 4, false, "\xC3\x98\xC3\x98\xC3\x98"},
      {"user hidden, current row", 4, 4, true, "\xC3\x98\xC3\x98\xC3\x98\xC3\x98\xC3\x98"},
      {"user after password, other row", 4, 3, false, "\xC3\x98\xC3\x98\xC3\x98"},
      {"user after password, current row", 4, 3, true, "12.50"},
  };
  for (const Case& c : cases) {
    // The window's level sets hide and the user's own level sets entitlement. User 4 with window 3
    // is therefore shown the column without being entitled: the mask on other rows, 12.50 on the
    // current one.
    const bool hide = c.window > 3;
    const bool entitled = entitled_to_protected(false, c.user, 3);
    EXPECT_EQ(protected_cell_text(hide, entitled, c.current, "12.50"), c.expected) << c.what;
  }
}

TEST(ProtectedColumns, PasswordCharactersCountCharactersNotBytes) {
  // The first two bytes form one character, so with the letter a there are three bytes but two
  // password characters.
  EXPECT_EQ(protected_cell_text(true, true, false,
                                "\xC8\x98"
                                "a"),
            "\xC3\x98\xC3\x98");
  EXPECT_EQ(protected_cell_text(true, true, false, ""), "");
}

TEST(ProtectedColumns, HiddenColumnIsReadOnlyShownOneAsDeclared) {
  EXPECT_FALSE(protected_writable(true, true));
  EXPECT_FALSE(protected_writable(false, false));
  EXPECT_TRUE(protected_writable(false, true));
}

}  // namespace
}  // namespace grid
