#include "ui/result/text_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "ui/base/controls/edb1.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(TextWindowTest, EnterUpAndDownEditTheNoteAndCtrlEnterMovesToOk) {
  vars.set("notam", Value::memo("ab"));
  QString title, status;
  bool nothing_selected = false, ok_focused = false;
  test::when_modal_opens([&](QWidget& m) {
    auto& w = static_cast<NoteWindow&>(m);
    title = w.windowTitle();
    status = w.edit()->statusTip();
    w.edit()->setFocus();
    nothing_selected = !w.edit()->textCursor().hasSelection();
    QTextCursor c = w.edit()->textCursor();
    c.movePosition(QTextCursor::End);
    w.edit()->setTextCursor(c);
    QTest::keyClick(w.edit(), Qt::Key_Return);
    QTest::keyClicks(w.edit(), "cd");
    QTest::keyClick(w.edit(), Qt::Key_Up);
    QTest::keyClick(w.edit(), Qt::Key_Down);
    QTest::keyClick(w.edit(), Qt::Key_Tab);  // tabs are not taken into the text
    w.edit()->setFocus();
    QTest::keyClick(w.edit(), Qt::Key_Return, Qt::ControlModifier);
    ok_focused = w.ok()->hasFocus();
    QTest::keyClick(w.ok(), Qt::Key_Space);
  });
  txt(env());
  EXPECT_EQ(title, "TEXT");
  EXPECT_EQ(status, "ctrl+enter -> <Ok>");
  EXPECT_TRUE(nothing_selected);
  EXPECT_TRUE(ok_focused);
  EXPECT_EQ(vars.get("notam").text(), "ab\ncd");
}

TEST_F(TextWindowTest, TheNoteIsKeptWhenTheWindowIsClosedWithEsc) {
  vars.set("notam", Value::memo(""));
  test::when_modal_opens([&](QWidget& m) {
    auto& w = static_cast<NoteWindow&>(m);
    w.edit()->setFocus();
    QTest::keyClicks(w.edit(), "nota lunga");
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  txt(env());
  EXPECT_EQ(vars.get("notam").text(), "nota lunga");
}

TEST_F(TextWindowTest, Txt14EditsItsSourceAcrossTheMainWindowsBottom) {
  vars.set("obs", Value::memo("x"));
  QWidget main;
  main.setGeometry(100, 50, 1000, 700);
  QRect placed;
  test::when_modal_opens([&](QWidget& m) {
    auto& w = static_cast<NoteWindow&>(m);
    placed = w.geometry();
    w.edit()->setPlainText("y");
    w.ok()->click();
  });
  txt14(env(), "m.obs", "/fullwidth", &main);
  EXPECT_EQ(placed.x(), 100);
  EXPECT_EQ(placed.width(), 990);
  EXPECT_EQ(placed.y() + placed.height(), 50 + 700 - 25);
  EXPECT_EQ(vars.get("obs").text(), "y");
}

}  // namespace
}  // namespace ui
