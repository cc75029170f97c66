/*
 * Drives the console window with simulated keys over a real table: SetUp writes art.dbf with two
 * rows through a session of its own, and the tests open that file from the console by path. They
 * then read back the log, the prompt and the console session's tables. The refusal of a user who
 * is not root goes through comfd, which returns at once with one message.
 */
#include "ui/shell/console_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class ConsoleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    rt::Session s;
    ASSERT_TRUE(
        s.create_table(dir_.file("art.dbf"), {{"code", 'C', 4}, {"qty", 'N', 5, 0}}, "art"));
    ASSERT_TRUE(s.insert_into(
        "art", {{"code", rt::Value::character("A1")}, {"qty", rt::Value::numeric(5)}}));
    ASSERT_TRUE(s.insert_into(
        "art", {{"code", rt::Value::character("B2")}, {"qty", rt::Value::numeric(12)}}));
  }

  // Clears first, since text left in the prompt would otherwise join the new line.
  void type(QLineEdit& prompt, const std::string& line) {
    prompt.clear();
    QTest::keyClicks(&prompt, to_q(line));
    QTest::keyClick(&prompt, Qt::Key_Return);
  }

  tst::TempDir dir_;
  lib::ScriptedMessages messages_;
};

TEST_F(ConsoleWindowTest, ANonRootUserGetsNoConsoleWindow) {
  EXPECT_FALSE(comfd({messages_, 2}));
  EXPECT_EQ(messages_.texts("ww").size(), 1u);
}

TEST_F(ConsoleWindowTest, RootRunsASelectAndRecallsItWithTheUpArrow) {
  ConsoleWindow w(shell::Console::open({messages_, 1}));
  EXPECT_EQ(from_q(w.windowTitle()), shell::kConsoleTitle);
  ASSERT_TRUE(test::show_active(w));
  auto* prompt = w.findChild<QLineEdit*>("prompt");
  auto* log = w.findChild<QPlainTextEdit*>("log");
  ASSERT_TRUE(prompt && log);

  const std::string select = "select code from ('" + dir_.file("art.dbf") + "') art where qty > 6";
  type(*prompt, select);
  const std::string shown = from_q(log->toPlainText());
  EXPECT_NE(shown.find(">" + select), std::string::npos);
  // Of the quantities 5 and 12, qty > 6 keeps 12, so B2 is the single row under the heading and
  // _TALLY is 1.
  EXPECT_NE(shown.find("CODE\nB2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("_TALLY = 1"), std::string::npos);
  EXPECT_TRUE(prompt->text().isEmpty());

  type(*prompt, "run ls");
  EXPECT_NE(from_q(log->toPlainText()).find(std::string(shell::kConsoleNoShell)),
            std::string::npos);

  // The history holds the select and then run ls. Up gives the newer line, then the older; Down
  // returns to run ls, and once more goes past the newest to an empty prompt.
  QTest::keyClick(prompt, Qt::Key_Up);
  EXPECT_EQ(from_q(prompt->text()), "run ls");
  QTest::keyClick(prompt, Qt::Key_Up);
  EXPECT_EQ(from_q(prompt->text()), select);
  QTest::keyClick(prompt, Qt::Key_Down);
  QTest::keyClick(prompt, Qt::Key_Down);
  EXPECT_TRUE(prompt->text().isEmpty());
}

TEST_F(ConsoleWindowTest, EscClosesWithoutRunningTheLineAndClosesTheConsolesTables) {
  ConsoleWindow w(shell::Console::open({messages_, 1}));
  ASSERT_TRUE(test::show_active(w));
  auto* prompt = w.findChild<QLineEdit*>("prompt");
  auto* log = w.findChild<QPlainTextEdit*>("log");
  type(*prompt, "use " + dir_.file("art.dbf") + " exclusive");
  ASSERT_TRUE(w.console().session().used("art"));
  // Typed without Return, so the text must reach neither the log nor the history, whose one entry
  // is the use line.
  QTest::keyClicks(prompt, "close all");
  QTest::keyClick(prompt, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(from_q(log->toPlainText()).find("close all"), std::string::npos);
  // The table is closed although close all did not run, so the closing comes from the window
  // itself.
  EXPECT_FALSE(w.console().session().used("art"));
  EXPECT_EQ(w.console().history().size(), 1u);
}

}  // namespace
}  // namespace ui
