/*
 * Checks MemoCycle without widgets: the order of the cycle, the arrow picture, the marks, the
 * padded descriptions and the help pane's width. Variables are stood in for by a map behind the
 * text_of callback, where an unknown name gives no value.
 */
#include "ui/result/memo_cycle.h"

#include <gtest/gtest.h>

#include <map>

namespace ui {
namespace {

TEST(MemoCycleTest, TheCycleGoesBackAndForthAndTheArrowTurns) {
  struct Case {
    std::string list;
    std::vector<int> shown;  // after each click
  };
  // Two contents alternate, three run to the end and back, and a single one stays at 0 however
  // often it is clicked.
  const std::vector<Case> cases = {
      {"m.nota,m.notam", {1, 0, 1, 0}},
      {"m.nota,m.notam,m.txt2", {1, 2, 1, 0, 1, 2}},
      {"m.nota", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    MemoCycle m(c.list);
    EXPECT_EQ(m.csi(), 0);
    for (int expected : c.shown) {
      m.click();
      EXPECT_EQ(m.csi(), expected);
    }
  }
  MemoCycle two;
  // The default list has two contents, so this click reaches the last one and turns the direction
  // at once; the next click turns it back.
  two.click();
  EXPECT_EQ(two.cs(), "m.notam");
  EXPECT_EQ(two.direction(), -1);
  EXPECT_EQ(two.picture("arrow Forward.png"), "arrow back.png");
  two.click();
  EXPECT_EQ(two.direction(), 1);
  EXPECT_EQ(two.picture("arrow back.png"), "arrow forward.png");
}

TEST(MemoCycleTest, MarksShowWhichContentsHoldText) {
  MemoCycle m("m.nota,m.notam,m.txt2");
  // One text, one of blanks alone and one single character: blanks count as no text, so the second
  // mark stays off.
  std::map<std::string, std::string> vars = {
      {"m.nota", "livrare"}, {"m.notam", "   "}, {"m.txt2", "x"}};
  auto text_of = [&](const std::string& cs) -> std::optional<std::string> {
    auto it = vars.find(cs);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(m.marks(text_of), (std::vector<bool>{true, false, true}));
  // Still three marks for one content; the two without a content are false.
  MemoCycle one("m.nota");
  EXPECT_EQ(one.marks(text_of), (std::vector<bool>{true, false, false}));
}

TEST(MemoCycleTest, ShortDescriptionsArePaddedAndNameEachContent) {
  MemoCycle m("m.nota,m.notam,m.txt2");
  EXPECT_EQ(m.descr_list(), "sir de 69 caractere,text,-");
  EXPECT_EQ(m.button_status_text(), "NOTA: <sir de 69 caractere> | NOTAM: <text> | TXT2: <-> | ");
  m.click();
  EXPECT_EQ(m.caption_tooltip("NOTAM"), "NOTAM (text)");
  EXPECT_TRUE(m.caption_visible());
  EXPECT_TRUE(m.button_visible());
  // A new list starts again at its first content.
  m.set_cs_list("m.nota");
  EXPECT_EQ(m.csi(), 0);
  EXPECT_TRUE(m.caption_visible());
  EXPECT_FALSE(m.button_visible());
  // An empty list leaves no contents, so cs() is empty and click() returns before it would divide
  // by their number.
  m.set_cs_list("");
  EXPECT_FALSE(m.caption_visible());
  EXPECT_EQ(m.cs(), "");
  m.click();  // no contents: nothing
  EXPECT_EQ(m.csi(), 0);
}

TEST(MemoCycleTest, HelpPaneWidensTheWindowOverTheFreeWidth) {
  EXPECT_EQ(help_pane_text_width(1280, 600), 670);
  // 800 - (900 - 10) - 20 is -110, which is raised to 0.
  EXPECT_EQ(help_pane_text_width(800, 900), 0);
}

}  // namespace
}  // namespace ui
