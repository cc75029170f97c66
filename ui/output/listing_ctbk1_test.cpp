/*
 * Builds a fresh filter row in each test and drives it through setters, synthetic clicks, a
 * context menu event and key presses, then reads the result back from the tick, the text box and
 * the mode getters. test::app() runs before the first widget is made, because Qt widgets need an
 * application object. The loops record the mode after each step, so a wrong step shows in the
 * whole sequence.
 */
#include "ui/output/listing_ctbk1.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(Ctbk1, TheTickCaptionFollowsSelAndFltMode) {
  test::app();
  struct Case {
    bool sel;
    int flt_mode;
    const char* notsel1;
    const char* text;
    bool bold, italic;
  } cases[] = {
      {true, 1, "", "X", true, true},
      {true, 0, "", "x", false, false},
      {true, 2, "", "X", false, true},
      {false, 1, "", "\u2014", true, true},
      {false, 1, "toti", "TOTI", true, true},
      {false, 0, "toti", "\u2014", false, false},  // mode 0 has its own caption
  };
  // A new row for each case keeps the caption and mode of one case out of the next. The caption
  // "toti" reaches the tick as "TOTI" because mode 1 draws in upper case.
  for (const Case& c : cases) {
    Ctbk1 k;
    k.flt1_caption_notsel = c.notsel1;
    k.set_flt_mode(c.flt_mode);
    k.set_sel(c.sel);
    EXPECT_EQ(k.chk1->text(), QString::fromUtf8(c.text)) << c.sel << c.flt_mode;
    EXPECT_EQ(k.chk1->font().bold(), c.bold) << c.sel << c.flt_mode;
    EXPECT_EQ(k.chk1->font().italic(), c.italic) << c.sel << c.flt_mode;
    EXPECT_EQ(k.chk1->isChecked(), c.sel);
  }
}

TEST(Ctbk1, TheTickColoursAndEnablesTheText) {
  test::app();
  Ctbk1 k;
  EXPECT_EQ(k.flt_mode(), 1);
  EXPECT_EQ(k.chk1->toolTip(), QString::fromUtf8("[\u2014] toti; [x] filtru activ"));
  k.set_notsel_disabled(true);
  EXPECT_FALSE(k.tb1->isEnabled());
  k.chk1->click();
  EXPECT_TRUE(k.sel());
  EXPECT_TRUE(k.tb1->isEnabled());
  EXPECT_EQ(k.tb1->palette().color(QPalette::Text), QColor(255, 0, 0));
  k.chk1->click();
  EXPECT_FALSE(k.sel());
  EXPECT_EQ(k.tb1->palette().color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_FALSE(k.tb1->isEnabled());
}

TEST(Ctbk1, ARightClickOnTheOffTickStepsTheFilterModeDown) {
  test::app();
  Ctbk1 k;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(1, 1), k.chk1->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(k.chk1, &e);
    seen.push_back(k.flt_mode());
  }
  // From 1 the steps give 0, wrap to 2, then 1 and 0. A fifth step would give 2, so the mode still
  // being 0 after set_sel(true) shows that the click was ignored.
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 1, 0}));
  k.set_sel(true);
  k.chk_right_click();
  EXPECT_EQ(k.flt_mode(), 0) << "a tick that is on keeps its mode";
}

TEST(Ctbk1, SearchModesAdvanceByLabelAndByCtrlSpace) {
  test::app();
  Ctbk1 k;
  EXPECT_EQ(k.mode(), 0);
  k.label_click();
  EXPECT_EQ(k.mode(), 0) << "at mode 0 a single click does nothing";
  k.label_dblclick();
  EXPECT_EQ(k.mode(), 1);
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    k.label_click();
    modes.push_back(k.mode());
  }
  // From 1 the clicks give 2, 3 and 0, and the fourth stays at 0. Ctrl+Space does leave 0, so the
  // second loop ends a full cycle where it began.
  EXPECT_EQ(modes, (std::vector<int>{2, 3, 0, 0}));
  modes.clear();
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(k.tb1, Qt::Key_Space, Qt::ControlModifier);
    modes.push_back(k.mode());
  }
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(k.tb1->text(), "") << "Ctrl+Space types nothing";
  k.nolabel = true;
  k.set_mode(2);
  EXPECT_EQ(k.lbl1->text(), "%");
  k.set_mode(0);
  EXPECT_EQ(k.lbl1->text(), QString::fromUtf8("\u00bb"));
}

}  // namespace
}  // namespace ui
