/*
 * Shows a calendar that takes its first date from one variable and writes the clicked date to
 * another. Both variables are reached through the context of the form's environment; without a
 * context the window still opens on today and a click just closes it.
 */
#include "ui/result/calendar_window.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"
#include "ui/base/forms/data_context.h"

namespace ui {

KalendWindow::KalendWindow(FormEnv env, QWidget* parent) : Frm(std::move(env), parent) {
  setObjectName("kalend");
  setWindowTitle(to_q(kKalendCaption));
  auto* layout = child<QVBoxLayout>(this);
  kal = child<QCalendarWidget>(this);
  kal->setObjectName("kal");
  layout->addWidget(kal);
  rt::Date start = rt::Date::today();
  if (context() != nullptr) {
    if (auto b = context()->bind("m.dtfocus")) {
      auto v = (*b)->read();
      // A variable that cannot be read, is no date or holds the empty date leaves today in place.
      if (v && v->type() == rt::Type::Date && !v->date().is_empty()) start = v->date();
    }
  }
  kal->setSelectedDate(QDate(start.year(), start.month(), start.day()));
  connect(kal, &QCalendarWidget::clicked, this, [this](QDate d) {
    if (context() != nullptr) {
      auto b = context()->bind("m.dfocus");
      auto date = rt::Date::from_ymd(d.year(), d.month(), d.day());
      if (b && date) (void)(*b)->write(rt::Value::date(*date));
    }
    release();
  });
}

void kalend(FormEnv env, QWidget* parent) {
  KalendWindow w(std::move(env), parent);
  w.exec();
}

}  // namespace ui
