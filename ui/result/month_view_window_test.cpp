/*
 * Runs the calendar window against a large main window and a fixed today, pressing its real
 * buttons and emitting the calendars' signals. Refusals are read from the scripted messages,
 * counts from the rules, and the answer from the window after exec() has returned.
 */
#include "ui/result/month_view_window.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

rt::Date ymd(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

// The main window is 5000 x 4000, so the size limit stays out of the way until a test shrinks it.
// The calendar window keeps a plain pointer to main, so it must go first; the tests hold it in
// locals, which end before the fixture does.
class MonthViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::app();
    main = std::make_unique<QWidget>();
    main->resize(5000, 4000);
  }
  FormEnv env() {
    FormEnv e;
    e.messages = &msgs;
    return e;
  }
  std::unique_ptr<MonthViewWindow> open(rt::Date date, std::optional<int> rows = {},
                                        std::optional<int> cols = {}) {
    return std::make_unique<MonthViewWindow>(env(), "Data", date, rows, cols, main.get(), today);
  }
  // Reduces the page to the first of its month, so it compares as a plain date.
  static QDate page(const QCalendarWidget* c) { return QDate(c->yearShown(), c->monthShown(), 1); }

  const rt::Date today = ymd(2026, 12, 15);
  std::unique_ptr<QWidget> main;
  lib::ScriptedMessages msgs;
};

TEST_F(MonthViewWindowTest, WithoutCountsTheMonthsReachFromTheDateToToday) {
  auto w = open(ymd(2026, 7, 10));
  EXPECT_EQ(w->windowTitle(), "Data (-5 LUNI)");
  EXPECT_EQ(w->rules().mrows(), 2);
  EXPECT_EQ(w->rules().mcols(), 3);
  // From July to December 2026 is six months, laid out as two rows of three.
  ASSERT_EQ(w->calendars().size(), 6u);
  EXPECT_EQ(page(w->calendars().front()), QDate(2026, 7, 1));
  EXPECT_EQ(page(w->calendars().back()), QDate(2026, 12, 1));
  EXPECT_EQ(w->button("CmdLefele")->toolTip(), "extindere la 3 randuri");
  EXPECT_EQ(w->button("CmdBalra")->toolTip(), "reducere la 2 coloane");
  EXPECT_EQ(w->button("CmdClose")->toolTip(), "se alege data cu dublu click");
  EXPECT_EQ(open(ymd(2026, 12, 1))->calendars().size(), 1u);
}

TEST_F(MonthViewWindowTest, GrowAndShrinkStayWithinTwelveMonthsAndTheMainWindow) {
  auto w = open(today, 3, 4);
  // 3 x 4 is already the limit of 12, so a fourth row is refused and the grid stays.
  w->button("CmdLefele")->click();  // 16 months
  EXPECT_EQ(w->rules().mrows(), 3);
  ASSERT_EQ(msgs.texts("ww"), (std::vector<std::string>{"Se afiseaza intre 1 si 12 luni."}));
  w->button("CmdFelfele")->click();
  EXPECT_EQ(w->rules().mrows(), 2);
  EXPECT_EQ(w->calendars().size(), 8u);
  EXPECT_EQ(w->button("CmdFelfele")->toolTip(), "reducere la 1 randuri");
  EXPECT_EQ(w->size(), QSize(w->rules().width(), w->rules().height()));

  // Fits the four columns of w with 10 pixels to spare, so a view of four opens, while a fifth
  // column is refused by its size and not by the number of months.
  main->resize(w->rules().width() + 10, 4000);  // no room for another column
  auto narrow = open(today, 1, 4);
  narrow->button("CmdJobbra")->click();
  EXPECT_EQ(narrow->rules().mcols(), 4);
  EXPECT_EQ(msgs.texts("ww").back(), "Mariti ecranul pt afisare corecta");
  EXPECT_EQ(narrow->button("CmdJobbra")->toolTip(), "extindere la 5 coloane");
}

TEST_F(MonthViewWindowTest, TheAnswerIsTheLastDateClickedOrTheStartDate) {
  struct Case {
    rt::Date start;
    std::vector<QDate> clicks;
    bool double_click;
    rt::Date answer;
  };
  const std::vector<Case> cases = {
      {ymd(2026, 12, 3), {}, false, ymd(2026, 12, 3)},
      {rt::Date(), {}, false, today},
      {today, {QDate(2026, 12, 20), QDate(2026, 12, 22)}, false, ymd(2026, 12, 22)},
      {today, {QDate(2026, 12, 5)}, true, ymd(2026, 12, 5)},
  };
  for (const Case& c : cases) {
    auto w = open(c.start);
    bool closed_by_click = false;
    // Registered before exec(), which blocks until the window closes; the callback has to end it
    // in each case.
    test::when_modal_opens([&](QWidget& m) {
      auto& mv = static_cast<MonthViewWindow&>(m);
      QCalendarWidget* cal = mv.calendars().front();
      // The signals are emitted directly, so a date need not be on the page shown.
      for (const QDate& d : c.clicks) Q_EMIT cal->clicked(d);
      if (c.double_click) {
        Q_EMIT cal->activated(c.clicks.back());
        // Read right after the signal, so it proves that the double click itself closed the
        // window; w still owns it, so it can be asked.
        closed_by_click = !mv.isVisible();
      }
      // Without a double click Esc ends exec(), and the last date clicked, or the start date,
      // remains the answer.
      if (mv.isVisible()) QTest::keyClick(&mv, Qt::Key_Escape);
    });
    w->exec();
    EXPECT_EQ(w->answer(), c.answer) << c.answer.dtos();
    EXPECT_EQ(closed_by_click, c.double_click);
  }
  auto w = open(today);
  // A single click renews the title without exec(): 5 December is 10 days before today.
  Q_EMIT w->calendars().front()->clicked(QDate(2026, 12, 5));
  EXPECT_EQ(w->windowTitle(), "Data (-10 ZILE)");
}

}  // namespace
}  // namespace ui
