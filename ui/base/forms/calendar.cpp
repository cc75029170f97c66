/*
 * Runs a modal calendar dialog and returns the date picked in it. Clicks record the choice, and
 * exec() blocks until the dialog closes, so the lambdas may capture locals by reference.
 */
#include "ui/base/forms/calendar.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

#include "ui/base/display/qt_text.h"

namespace ui {

std::optional<rt::Date> monthview(const std::string& caption, rt::Date start, QWidget* parent) {
  if (start.is_empty()) start = rt::Date::today();
  QDialog dlg(parent);
  dlg.setObjectName(kMonthviewName);
  dlg.setWindowTitle(to_q(caption));
  dlg.setModal(true);
  auto* layout = child<QVBoxLayout>(&dlg);
  auto* cal = child<QCalendarWidget>(&dlg);
  cal->setObjectName(kMonthviewName);
  cal->setGridVisible(true);
  cal->setSelectedDate(QDate(start.year(), start.month(), start.day()));
  layout->addWidget(cal);
  std::optional<rt::Date> chosen;
  auto take = [&](QDate d) { chosen = rt::Date::from_ymd(d.year(), d.month(), d.day()); };
  QObject::connect(cal, &QCalendarWidget::clicked, &dlg, take);
  // Activation, a double click or Enter, records the date and also closes the dialog; a plain
  // click leaves it open.
  QObject::connect(cal, &QCalendarWidget::activated, &dlg, [&](QDate d) {
    take(d);
    dlg.accept();
  });
  dlg.exec();
  return chosen;
}

}  // namespace ui
