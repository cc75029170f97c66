// ui::MonthViewWindow (`monthview`): the calendar picker of 1 to 12 months over the rules of
// ui::MonthView. It shows mrows x mcols months, from the earlier of the date's month and
// today's month on, with the picture buttons CmdJobbra (a column more), CmdBalra (a column
// less), CmdLefele (a row more), CmdFelfele (a row less) and CmdClose ("se alege data cu dublu
// click"). A count that would leave 1 to 12 months, or a window larger than the main window, is
// refused with the rule's message on the status line (0.8 and 0.5 seconds). A click on a date
// makes it the answer and renews the caption; a double click answers at once; the close button
// and Esc close the window with the last date clicked (the start date when none was).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/base/forms/frm.h"
#include "ui/result/month_view.h"

class QCalendarWidget;
class QGridLayout;
class QToolButton;

namespace ui {

class MonthViewWindow : public Frm {
 public:
  // `main_window` bounds the window's size (the screen when none is given).
  MonthViewWindow(FormEnv env, std::string caption, rt::Date date, std::optional<int> rows,
                  std::optional<int> cols, QWidget* main_window, rt::Date today = rt::Date::today(),
                  QWidget* parent = nullptr);

  const MonthView& rules() const { return rules_; }
  rt::Date answer() const { return rules_.dateclicked(); }
  QToolButton* button(const char* name) const;
  // The months shown, row by row.
  const std::vector<QCalendarWidget*>& calendars() const { return calendars_; }

 private:
  void show_months();
  // A grow or shrink button pressed: the rule's refusal, or the new counts shown.
  void step(const std::string& refused, const char* pressed);
  void renew_tips();
  void date_clicked(const QDate& d, bool close);

  MonthView rules_;
  rt::Date today_;
  QWidget* main_;
  QWidget* kal_;
  QGridLayout* grid_;
  std::vector<QCalendarWidget*> calendars_;
  bool set_up_ = false;
};

// monthview with (caption, date[, rows, cols]): the window shown modally; its answer.
rt::Date monthview_pick(FormEnv env, const std::string& caption, rt::Date date,
                        std::optional<int> rows = {}, std::optional<int> cols = {},
                        QWidget* main_window = nullptr);

}  // namespace ui
