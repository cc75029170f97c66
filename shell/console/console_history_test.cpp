/*
 * Drives the history through scripted keystrokes and compares the prompt and the held lines, then
 * checks the two limits, the number of lines and their width.
 */
#include "shell/console/console_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

// Steps: "+text" enters text, "^" up, "v" down.
struct Case {
  const char* name;
  // An entered text must carry the "+", since the runner drops the first character.
  std::vector<std::string> steps;
  std::string prompt;
  std::vector<std::string> lines;  // oldest first
};

TEST(ConsoleHistory, ArrowsAndEnterFollowTheRing) {
  const std::vector<Case> cases = {
      {"up on an empty history stays on the empty line", {"^", "^"}, "", {}},
      {"up recalls the newest, then older ones, the oldest stays",
       {"+a", "+b", "+c", "^", "^", "^", "^"},
       "a",
       {"a", "b", "c"}},
      {"down walks back to the empty line", {"+a", "+b", "^", "^", "v", "v", "v"}, "", {"a", "b"}},
      {"a recalled line run again replaces its own line",
       {"+a", "+b", "^", "^", "+A2"},
       "",
       {"A2", "b"}},
      {"after a recalled line ran, the prompt is empty and a new line is added after the newest",
       {"+a", "+b", "^", "^", "+A2", "+c"},
       "",
       {"A2", "b", "c"}},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty history, so cases do not affect one another.
    ConsoleHistory h;
    for (const std::string& s : c.steps) {
      if (s == "^")
        h.up();
      else if (s == "v")
        h.down();
      else
        h.enter(s.substr(1));
    }
    EXPECT_EQ(h.prompt(), c.prompt) << c.name;
    std::vector<std::string> lines;
    for (size_t i = 0; i < h.size(); ++i) lines.push_back(h.line(i));
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(ConsoleHistory, PastTwentyFiveLinesTheOldestGoesAndEveryNewLineIsKept) {
  ConsoleHistory h;
  // The last five lines wrap round into slots 0 to 4, which leaves next_ at 5, the slot of cmd6,
  // now the oldest.
  for (int i = 1; i <= 30; ++i) h.enter("cmd" + std::to_string(i));
  ASSERT_EQ(h.size(), 25u);
  EXPECT_EQ(h.line(0), "cmd6");
  EXPECT_EQ(h.line(24), "cmd30");
  // Walking up reaches every one of the 25, newest first, and stops at the oldest.
  for (int i = 30; i >= 6; --i) {
    h.up();
    EXPECT_EQ(h.prompt(), "cmd" + std::to_string(i));
  }
  // recall_ already equals the 25 lines held, so one more step changes nothing.
  h.up();
  EXPECT_EQ(h.prompt(), "cmd6");
}

TEST(ConsoleHistory, ALineIsCutToSeventyCharacters) {
  ConsoleHistory h;
  h.enter(std::string(80, 'x'));
  // After enter the prompt is empty, so the cut line has to be recalled to be seen.
  h.up();
  EXPECT_EQ(h.prompt(), std::string(70, 'x'));
}

}  // namespace
}  // namespace shell
