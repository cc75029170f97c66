/*
 * Checks the layout and key rules with tables of numbers, and the button bar once more with real
 * buttons in a form. The table tests call lay_out_bar(), text_panes() and edb1_key() on plain
 * values, so only the test with real widgets starts with test::app().
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "ui/base/controls/button_bar.h"
#include "ui/base/controls/text_panes.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(ButtonBarLayout, ButtonsOverlapByOnePixelAndDisabledOnesTakeNoRoom) {
  struct Case {
    std::vector<BarButton> buttons;
    BarPlace before;
    bool align_right;
    std::vector<int> lefts;
    BarPlace after;
  };
  // A placed button moves the next one on by its width less 1; a disabled one gets -1. Widths 60,
  // 80 and 50 give lefts 0, 59 and 138 and a bar of 138 + 49 = 187. With the middle one disabled
  // the third moves to 59 and the bar is 59 + 49 = 108. The height is that of the tallest enabled
  // button. Right-aligned, the new left is 287 - 108 = 179, and on the way back 287 - 187 = 100.
  const std::vector<Case> cases = {
      {{{60, 25, true}, {80, 30, true}, {50, 25, true}},
       {100, 0, 0},
       false,
       {0, 59, 138},
       {100, 187, 30}},
      {{{60, 25, true}, {80, 30, false}, {50, 25, true}},
       {100, 187, 30},
       false,
       {0, -1, 59},
       {100, 108, 25}},
      // Right-aligned: the right edge (287) stays.
      {{{60, 25, true}, {80, 30, false}, {50, 25, true}},
       {100, 187, 30},
       true,
       {0, -1, 59},
       {179, 108, 25}},
      {{{60, 25, true}, {80, 30, true}, {50, 25, true}},
       {179, 108, 25},
       true,
       {0, 59, 138},
       {100, 187, 30}},
      // All disabled: the bar shrinks to nothing.
      {{{60, 25, false}, {80, 30, false}}, {100, 138, 30}, true, {-1, -1}, {238, 0, 0}},
      // Nothing changes: the bar keeps its place.
      {{{40, 20, true}}, {5, 39, 20}, true, {0}, {5, 39, 20}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const BarLayout l = lay_out_bar(c.buttons, c.before, c.align_right);
    EXPECT_EQ(l.lefts, c.lefts) << i;
    EXPECT_EQ(l.bar.left, c.after.left) << i;
    EXPECT_EQ(l.bar.width, c.after.width) << i;
    EXPECT_EQ(l.bar.height, c.after.height) << i;
  }
}

TEST(ButtonBarLayout, TheBarLaysItsButtonsOutInTabOrderAndKeepsItsAnchor) {
  test::app();
  FormEnv env;
  Frm f(env);
  f.resize(400, 100);
  auto* bar = child<CntnCmd>(&f);
  // A bar of no width at 300 has its right edge there too, and align_right keeps that edge: 300 -
  // 68 = 232.
  bar->setGeometry(300, 10, 0, 0);
  bar->align_right = true;
  auto* a = child<QPushButton>("A", bar);
  auto* b = child<QPushButton>("B", bar);
  a->setFixedSize(40, 20);
  b->setFixedSize(30, 24);
  a->setProperty("taborder", 2);
  b->setProperty("taborder", 1);
  bar->ready();
  // b comes first by its taborder of 1, so a starts at 30 - 1 = 29 and the bar is 29 + 39 = 68
  // wide.
  EXPECT_EQ(b->x(), 0);
  EXPECT_EQ(a->x(), 29);
  EXPECT_EQ(bar->width(), 68);
  EXPECT_EQ(bar->x(), 232);  // right edge at 300
  Frm::set_anchor(bar, 8);
  a->setEnabled(false);
  bar->frissit();
  EXPECT_FALSE(a->isVisibleTo(bar));
  EXPECT_EQ(bar->width(), 29);
  EXPECT_EQ(bar->x() + bar->width(), 300);
  // The second layout moves the bar again, and the anchor set before it must survive that.
  EXPECT_EQ(Frm::anchor(bar), 8);
}

TEST(TextPanes, HelpShownSplitsTheWindowHelpHiddenLeavesTheTextPaneAlone) {
  struct Case {
    int height, top;
    bool help;
    PaneLayout want;
  };
  // The numbers fit help_top = top + text_height + 10: 0 + 180 + 10 = 190 and 5 + 130 + 10 = 145.
  // With help shown, an odd height is halved downwards: 301 / 2 - 20 = 130.
  for (const Case& c :
       {Case{400, 0, true, {0, 180, 190, 180, true}}, Case{400, 0, false, {0, 370, 380, 4, false}},
        Case{301, 5, true, {5, 130, 145, 130, true}}}) {
    const PaneLayout l = text_panes(c.height, c.top, c.help);
    EXPECT_EQ(l.text_height, c.want.text_height) << c.height << c.help;
    EXPECT_EQ(l.help_top, c.want.help_top) << c.height << c.help;
    EXPECT_EQ(l.help_height, c.want.help_height) << c.height << c.help;
    EXPECT_EQ(l.help_visible, c.want.help_visible);
  }
}

TEST(Edb1Keys, LineWiseKeysLeaveTheBoxOnlyAtItsEdges) {
  // 20 characters per line, a text of 50 (trimmed).
  struct Case {
    KeyName key;
    bool modifiers;
    int position;
    bool selection;
    Edb1Key want;
  };
  // The pairs sit on both sides of each edge: Up leaves at 20, one line's length, but not at 21;
  // Down leaves only beyond 50 - 20 = 30, so 30 stays and 31 goes.
  for (const Case& c : {Case{KeyName::Enter, false, 10, false, Edb1Key::EnterNext},
                        Case{KeyName::Enter, true, 10, false, Edb1Key::Own},
                        Case{KeyName::Right, false, 10, true, Edb1Key::Deselect},
                        Case{KeyName::Right, false, 10, false, Edb1Key::Own},
                        Case{KeyName::Up, false, 20, false, Edb1Key::UpThenPrevious},
                        Case{KeyName::Up, false, 21, false, Edb1Key::Own},
                        Case{KeyName::Down, false, 30, false, Edb1Key::Own},
                        Case{KeyName::Down, false, 31, false, Edb1Key::DownThenNext},
                        Case{KeyName::Other, false, 0, false, Edb1Key::Own}}) {
    EXPECT_EQ(edb1_key(c.key, c.modifiers, c.position, c.selection, 50, 20), c.want)
        << static_cast<int>(c.key) << " at " << c.position;
  }
  EXPECT_EQ(edb1_chars_per_line(274, 10), 20);
}

}  // namespace
}  // namespace ui
