#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/base/timing/clock.h"
#include "ui/base/timing/stopwatch.h"
#include "ui/base/timing/tmr.h"

namespace ui {
namespace {

constexpr double kBeforeMidnight = 86400 - 2;  // 23:59:58

TEST(TmrTiming, TxCountsAcrossMidnightAndRestartsOnStartAndReset) {
  FakeTime time(kBeforeMidnight);
  int ticks = 0;
  Tmr t(
      1000, [&] { ++ticks; }, time);
  EXPECT_FALSE(t.enabled());
  t.start();
  EXPECT_FALSE(t.dostop());
  EXPECT_EQ(t.sec0(), kBeforeMidnight);
  struct Step {
    double advance, tx;
  };
  for (const Step& s : {Step{1, 1}, Step{1, 2}, Step{3, 5}, Step{0.5, 5.5}}) {
    time.advance(s.advance);
    t.tick();
    EXPECT_DOUBLE_EQ(t.tx(), s.tx);
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_LT(time.since_midnight(), 10);  // the wall clock went past midnight

  t.stop();
  EXPECT_TRUE(t.dostop());
  EXPECT_FALSE(t.enabled());
  time.advance(10);
  EXPECT_DOUBLE_EQ(t.tx(), 5.5);  // disabling keeps tx
  t.start();
  EXPECT_EQ(t.tx(), 0.0);
  EXPECT_DOUBLE_EQ(t.sec0(), time.since_midnight());
  time.advance(4);
  t.tick();
  EXPECT_DOUBLE_EQ(t.tx(), 4);

  t.reset();  // while running: the count restarts, the timer runs on
  EXPECT_TRUE(t.enabled());
  time.advance(2);
  t.tick();
  EXPECT_DOUBLE_EQ(t.tx(), 2);
}

TEST(ClockTiming, ACountdownOfTenRunsItsActionAfterTenTicksAndStartsAgain) {
  test::app();
  FakeTime time;
  lib::ScriptedMessages shown;
  Clock c(10, &shown, time);
  EXPECT_EQ(c.tb1->text(), "10");
  c.start();
  for (int i = 1; i <= 9; ++i) {
    time.advance(1);
    c.tmr1.tick();
    EXPECT_EQ(c.time, 10 - i);
  }
  EXPECT_TRUE(shown.status_line().empty());
  time.advance(1);
  c.tmr1.tick();
  EXPECT_EQ(c.sec, 10);
  EXPECT_EQ(shown.status_line(), "action");
  EXPECT_EQ(c.time, 10);
  EXPECT_EQ(c.tb1->text(), "10");

  int ran = 0;
  c.action = [&] { ++ran; };  // a window's own action
  for (int i = 0; i < 10; ++i) c.tmr1.tick();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(c.time, 0);
}

TEST(ClockTiming, TheTimerWaitsWhileTheBoxHasTheFocusAndTakesATypedTime) {
  test::app();
  QWidget w;
  Clock c(60, nullptr, system_time(), &w);
  Tb other(&w);
  ASSERT_TRUE(test::show_active(w));
  other.setFocus();
  QApplication::processEvents();
  c.start();
  c.tb1->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(c.tmr1.enabled());
  c.tb1->setText("25");
  other.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(c.tmr1.enabled());
  EXPECT_EQ(c.time, 25);
  c.tb1->setFocus();
  c.tb1->setText("abc");
  other.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(c.time, 25);
}

TEST(StopwatchTiming, CountsRunTimeAcrossMidnightAndStops) {
  test::app();
  FakeTime time(kBeforeMidnight);
  Stopwatch s(time);
  EXPECT_EQ(s.lblSeparator1->text(), ":");
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(122, 122, 122));
  s.start();
  EXPECT_TRUE(s.lblSeconds->font().italic());
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  time.advance(3599);
  s.tmr.tick();
  EXPECT_EQ(s.lblhours->text() + ":" + s.lblMinutes->text() + ":" + s.lblSeconds->text(),
            "00:59:59");
  time.advance(1);
  s.tmr.tick();
  EXPECT_EQ(s.lblhours->text() + ":" + s.lblMinutes->text() + ":" + s.lblSeconds->text(),
            "01:00:00");
  EXPECT_EQ(s.elapsedseconds, 3600);

  // A late tick shows the time that really passed, not one second more.
  time.advance(3.1);
  s.tmr.tick();
  EXPECT_EQ(s.elapsedseconds, 3603);

  s.stop();
  EXPECT_FALSE(s.lblSeconds->font().italic());
  time.advance(100);  // stopped time does not count
  s.start();
  time.advance(2);
  s.tmr.tick();
  EXPECT_EQ(s.elapsedseconds, 3605);

  s.reset();
  EXPECT_TRUE(s.tmr.enabled());
  EXPECT_EQ(s.lblMinutes->text(), "00");
  time.advance(61);
  s.tmr.tick();
  EXPECT_EQ(s.elapsedseconds, 61);
  EXPECT_EQ(s.lblMinutes->text() + ":" + s.lblSeconds->text(), "01:01");
}

TEST(StopwatchTiming, AColourChangeShowsAtOnceOnlyWhenItIsTheShownOne) {
  test::app();
  FakeTime time;
  Stopwatch s(time);
  s.set_start_color(rgb(0, 0, 200));  // stopped: only stored
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(122, 122, 122));
  s.set_stop_color(rgb(188, 188, 188));
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(188, 188, 188));
  s.start();
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(0, 0, 200));
  s.set_stop_color(rgb(1, 1, 1));
  EXPECT_EQ(s.lblSeconds->palette().color(QPalette::WindowText), QColor(0, 0, 200));
}

}  // namespace
}  // namespace ui
