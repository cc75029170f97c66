/*
 * Opens the date picker over two variables and closes it once by a click on a date and once by
 * Escape. The handlers run while kalend() is blocked in the modal window, so they are registered
 * first and copy out what is checked after it returns.
 */
#include "ui/result/calendar_window.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class KalendTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  FormEnv env() {
    FormEnv e;
    e.context = &vars;
    e.messages = &msgs;
    return e;
  }
  static rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }
  Variables vars;
  lib::ScriptedMessages msgs;
};

TEST_F(KalendTest, AClickPutsTheDateIntoDfocusAndClosesTheWindow) {
  vars.set("dtfocus", Value::date(day(2026, 3, 14)));
  vars.set("dfocus", Value::date(rt::Date()));
  std::optional<QDate> start;
  QString title;
  test::when_modal_opens([&](QWidget& m) {
    title = m.windowTitle();
    auto* kal = m.findChild<QCalendarWidget*>("kal");
    ASSERT_NE(kal, nullptr);
    start = kal->selectedDate();
    // The signal is sent by hand and the selection stays on the 14th, so the 20th in dfocus can
    // only come from the date the signal carries.
    Q_EMIT kal->clicked(QDate(2026, 3, 20));
  });
  kalend(env());
  EXPECT_EQ(title, "Data");
  EXPECT_EQ(start, QDate(2026, 3, 14));
  EXPECT_EQ(vars.get("dfocus").date(), day(2026, 3, 20));
  EXPECT_EQ(vars.get("dtfocus").date(), day(2026, 3, 14));
}

TEST_F(KalendTest, AnEmptyStartIsTodayAndClosingWithoutAClickLeavesDfocus) {
  vars.set("dtfocus", Value::date(rt::Date()));
  // An old date is put in beforehand so that an unwanted write, even of today, would be noticed.
  vars.set("dfocus", Value::date(day(2020, 1, 1)));
  std::optional<QDate> start;
  test::when_modal_opens([&](QWidget& m) {
    start = m.findChild<QCalendarWidget*>("kal")->selectedDate();
    QTest::keyClick(&m, Qt::Key_Escape);
  });
  kalend(env());
  EXPECT_EQ(start, QDate::currentDate());
  EXPECT_EQ(vars.get("dfocus").date(), day(2020, 1, 1));
}

}  // namespace
}  // namespace ui
