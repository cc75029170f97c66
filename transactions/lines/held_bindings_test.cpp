// The right-click and Ctrl+Enter bindings held aside while a line dialog shows.
#include "transactions/lines/held_bindings.h"

#include <gtest/gtest.h>

namespace trans {
namespace {

TEST(HeldBindings, TakesBothKeysAwayAndGivesThemBackAsTheyWere) {
  data::KeyBindings keys{
      {"RIGHTMOUSE", "icksoabl(1)"}, {"CTRL+ENTER", "icksoabl(1)"}, {"F1", "help"}};
  {
    HeldBindings held(&keys);
    EXPECT_EQ(keys, (data::KeyBindings{{"F1", "help"}}));
    keys["RIGHTMOUSE"] = "close";  // something bound while the dialog showed
  }
  EXPECT_EQ(keys,
            (data::KeyBindings{
                {"RIGHTMOUSE", "icksoabl(1)"}, {"CTRL+ENTER", "icksoabl(1)"}, {"F1", "help"}}));
}

TEST(HeldBindings, AKeyThatWasNotBoundStaysUnbound) {
  data::KeyBindings keys{{"CTRL+ENTER", "konkey"}};
  {
    HeldBindings held(&keys);
    EXPECT_TRUE(keys.empty());
    keys["RIGHTMOUSE"] = "close";
  }
  EXPECT_EQ(keys, (data::KeyBindings{{"CTRL+ENTER", "konkey"}}));
  HeldBindings none(nullptr);
}

}  // namespace
}  // namespace trans
