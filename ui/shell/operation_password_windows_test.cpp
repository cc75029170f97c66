/*
 * Drives both password windows with real key and focus events while they run modally. Each test
 * hands test::when_modal_opens a callback that types and closes the window; the blocking call then
 * returns the value to compare. One test walks a table of levels, texts and ways of closing, the
 * other fills some of the start screen's boxes.
 */
#include "ui/shell/operation_password_windows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

TEST(PasswWindow, ShowsWhoMayAnswerAndGivesTheTextOnlyOnOk) {
  test::app();
  QtPasswWindow window;
  struct Case {
    int level;
    bool remember;
    const char* detail;
    const char* typed;
    bool ok;
    const char* who;
    const char* title_after;
    const char* gives;
  };
  // The check passed to passw() accepts only "BUN", so " (stergere)" joins the title where the row
  // has a detail and "BUN" was typed. "RAU" still comes back through Ok: the window hands over the
  // text without judging it.
  const Case cases[] = {
      {1, false, "stergere", "BUN", true, "(root)", "Anulare (stergere)", "BUN"},
      {2, true, "", "BUN", true, "(root/admin)", "Anulare", "BUN"},
      {2, false, "stergere", "RAU", true, "(root/admin)", "Anulare", "RAU"},
      {1, false, "stergere", "BUN", false, "(root)", "Anulare (stergere)", ""},  // Escape
      {0, false, "", "X", true, "", "Anulare", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + std::to_string(c.level));
    shell::PasswRequest r;
    r.title = "Anulare";
    r.detail = c.detail;
    r.level = c.level;
    r.remember = c.remember;
    // Registered before passw(), which does not return until the window closes.
    test::when_modal_opens([&c](QWidget& w) {
      EXPECT_EQ(w.objectName(), "passw");
      EXPECT_EQ(w.findChild<QLineEdit*>("passw_who")->text(), c.who);
      auto* label = w.findChild<QLabel*>("passw_label");
      EXPECT_EQ(label->toolTip(), c.remember ? "Parola va fi salvata.. " : "");
      auto* box = w.findChild<QLineEdit*>("passw_box");
      EXPECT_EQ(box->text(), "");  // nothing pre-filled
      EXPECT_EQ(box->echoMode(), QLineEdit::Password);
      ASSERT_TRUE(test::show_active(w));
      box->setFocus();
      QTest::keyClicks(box, c.typed);
      QTest::keyClick(box, Qt::Key_Tab);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Tab);  // left twice: the detail is added once
      EXPECT_EQ(w.windowTitle(), c.title_after);
      if (c.ok) {
        w.findChild<QPushButton*>("passw_ok")->click();
      } else {
        QTest::keyClick(&w, Qt::Key_Escape);
      }
    });
    EXPECT_EQ(window.passw(r, [](std::string_view t) { return t == "BUN"; }), c.gives);
  }
}

TEST(Passwfs, TheEightBoxesGiveTheKeptLettersInCapitals) {
  test::app();
  QtPasswfs screen("SC TEST SRL", {"Linia 1"});
  test::when_modal_opens([](QWidget& w) {
    EXPECT_EQ(w.objectName(), "passwfs");
    EXPECT_EQ(w.findChild<QLineEdit*>("passwfs_firm")->text().trimmed(), "SC TEST SRL");
    EXPECT_EQ(w.findChild<QLineEdit*>("passwfs_firm")->text().size(), 35);
    ASSERT_TRUE(test::show_active(w));
    auto box = [&](int n) { return w.findChild<QLineEdit*>(QString("passwfs_%1").arg(n)); };
    box(1)->setFocus();
    QTest::keyClicks(box(1), "a");
    EXPECT_EQ(box(1)->text(), "A");
    box(2)->setFocus();
    // Taking the focus to box 2 is what masks box 1; until then its letter stays readable.
    EXPECT_EQ(box(1)->text(), "#");
    box(3)->setFocus();  // box 2 left empty: a blank inside
    QTest::keyClicks(box(3), "b");
    w.findChild<QPushButton*>("passwfs_ok")->setFocus();
    w.findChild<QPushButton*>("passwfs_ok")->click();
  });
  // "A", a blank for box 2 and "B" join to "A B"; the blanks of boxes 4 to 8 are trimmed off.
  EXPECT_EQ(screen.ask(), "A B");
}

}  // namespace
}  // namespace ui
