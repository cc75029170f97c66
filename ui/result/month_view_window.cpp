/*
 * Builds the calendar window around a MonthView, which decides, while the window shows the
 * outcome. The constructor lays out an area for the months and a column of buttons, measures one
 * calendar, hands the sizes to the rules and shows the first months. A grow or shrink button first
 * asks the rules and then passes their reply to step(), which either reports the refusal or
 * rebuilds the calendars. Clicks on dates go to the rules as well, and the answer is read from
 * there after the window has closed.
 */
#include "ui/result/month_view_window.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "lib/messages/messages.h"
#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

QDate qdate(rt::Date d) { return QDate(d.year(), d.month(), d.day()); }

// Falls back from the main window to the free area of the primary screen, and to 1024 x 768 when
// there is no screen.
QSize bounds(const QWidget* main_window) {
  if (main_window != nullptr) return main_window->size();
  const QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->availableGeometry().size() : QSize(1024, 768);
}

}  // namespace

MonthViewWindow::MonthViewWindow(FormEnv env, std::string caption, rt::Date date,
                                 std::optional<int> rows, std::optional<int> cols,
                                 QWidget* main_window, rt::Date today, QWidget* parent)
    : Frm(std::move(env), parent),
      rules_(std::move(caption), date, today, rows, cols),
      today_(today),
      main_(main_window) {
  setObjectName("monthview");
  // Takes away the title bar's close button and system menu; CustomizeWindowHint is what lets Qt
  // drop such default hints.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
  set_key_preview(true);
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  kal_ = child<QWidget>(this);
  kal_->setObjectName("kal");
  grid_ = child<QGridLayout>(kal_);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  layout->addWidget(kal_, 1);
  auto* column = child<QVBoxLayout>();
  struct Button {
    const char* name;
    const char* text;
  };
  for (const Button& b :
       {Button{"CmdJobbra", "\u2192"}, Button{"CmdBalra", "\u2190"}, Button{"CmdLefele", "\u2193"},
        Button{"CmdFelfele", "\u2191"}, Button{"CmdClose", "x"}}) {
    auto* t = child<QToolButton>(this);
    // The object name is the key by which button() finds the button, so the loop has to run before
    // the button() calls below, whose results are used without a null check.
    t->setObjectName(b.name);
    t->setText(QString::fromUtf8(b.text));
    t->setFocusPolicy(Qt::NoFocus);
    column->addWidget(t);
  }
  column->addStretch(1);
  layout->addLayout(column);
  button("CmdClose")->setToolTip("se alege data cu dublu click");
  connect(button("CmdClose"), &QToolButton::clicked, this, [this] { release(); });
  connect(button("CmdJobbra"), &QToolButton::clicked, this,
          [this] { step(rules_.grow_right(), "CmdJobbra"); });
  connect(button("CmdBalra"), &QToolButton::clicked, this,
          [this] { step(rules_.shrink_left(), "CmdBalra"); });
  connect(button("CmdLefele"), &QToolButton::clicked, this,
          [this] { step(rules_.grow_down(), "CmdLefele"); });
  connect(button("CmdFelfele"), &QToolButton::clicked, this,
          [this] { step(rules_.shrink_up(), "CmdFelfele"); });

  // A calendar that is never shown, used to learn the natural size of one month.
  QCalendarWidget probe;
  const QSize cell = probe.sizeHint();
  // Set before setup(), which takes hoffset off the cell width again; adding it and 21 in the call
  // therefore leaves exactly the calendar's own size per month.
  rules_.hoffset = button("CmdJobbra")->sizeHint().width() - 2;
  const QSize main = bounds(main_window);
  rules_.setup(cell.width() + rules_.hoffset, cell.height() + 21, main.width(), main.height());
  show_months();
  set_up_ = true;
}

QToolButton* MonthViewWindow::button(const char* name) const {
  return findChild<QToolButton*>(name);
}

void MonthViewWindow::show_months() {
  // The old calendars are deleted once control is back in the event loop; clearing the vector at
  // once keeps calendars() to the new ones.
  for (QCalendarWidget* c : calendars_) c->deleteLater();
  calendars_.clear();
  const rt::Date d = rules_.dateclicked();
  // Starting at the earlier of the two dates makes the months run from the date to today, or from
  // today to a later date.
  const rt::Date first = d < today_ ? d : today_;
  for (int r = 0; r < rules_.mrows(); ++r) {
    for (int c = 0; c < rules_.mcols(); ++c) {
      auto* cal = child<QCalendarWidget>(kal_);
      cal->setObjectName("month");
      // Counts on row by row: with three columns, row 1 and column 2 is 5 months on, so a start in
      // July ends in December.
      const rt::Date month = first.plus_months(r * rules_.mcols() + c);
      cal->setSelectedDate(qdate(d));
      // Must follow setSelectedDate, which turns the page to the selected date's month; in the
      // other order the calendars would show the same month.
      cal->setCurrentPage(month.year(), month.month());
      connect(cal, &QCalendarWidget::clicked, this, [this](QDate q) { date_clicked(q, false); });
      // Qt sends activated on a double click or the Enter key, which also closes the window.
      connect(cal, &QCalendarWidget::activated, this, [this](QDate q) { date_clicked(q, true); });
      grid_->addWidget(cal, r, c);
      calendars_.push_back(cal);
    }
  }
  setWindowTitle(to_q(rules_.caption()));
  renew_tips();
  resize(rules_.width(), rules_.height());
}

void MonthViewWindow::step(const std::string& refused, const char* pressed) {
  // A refusal leaves the counts as they were, so the calendars need no rebuilding.
  if (!refused.empty()) {
    if (messages() != nullptr) messages()->ww(refused == kMonthsRange ? 0.8 : 0.5, refused);
    renew_tips();
    return;
  }
  show_months();
  if (main_ != nullptr) move(main_->geometry().center() - rect().center());
  if (set_up_) {
    QToolButton* b = button(pressed);
    // The window was resized and may have moved, so the pointer is put back over the pressed
    // button and the next press meets it again.
    QCursor::setPos(b->mapToGlobal(b->rect().center()));
  }
}

void MonthViewWindow::renew_tips() {
  button("CmdLefele")->setToolTip(to_q(rules_.tip_grow_down()));
  button("CmdFelfele")->setToolTip(to_q(rules_.tip_shrink_up()));
  button("CmdJobbra")->setToolTip(to_q(rules_.tip_grow_right()));
  button("CmdBalra")->setToolTip(to_q(rules_.tip_shrink_left()));
}

void MonthViewWindow::date_clicked(const QDate& q, bool close) {
  const auto d = rt::Date::from_ymd(q.year(), q.month(), q.day());
  // A date that rt::Date does not accept is ignored, and the window stays open.
  if (!d) return;
  rules_.click(*d);
  // The caption is worked out from the date just stored, so it is renewed after the rules' click;
  // the months shown stay as they are.
  setWindowTitle(to_q(rules_.caption()));
  if (close) release();
}

rt::Date monthview_pick(FormEnv env, const std::string& caption, rt::Date date,
                        std::optional<int> rows, std::optional<int> cols, QWidget* main_window) {
  MonthViewWindow w(std::move(env), caption, date, rows, cols, main_window, rt::Date::today(),
                    main_window);
  // Returns once the window is closed; w is still alive then, so its answer can be read.
  w.exec();
  return w.answer();
}

}  // namespace ui
