/*
 * Routes the focus, key and context-menu events of a report dialog's box to that box's callback,
 * while the caller keeps the text of focus-in between calls.
 */
#include "ui/stockreports/balance_windows/report_boxes.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ui/base/display/qt_text.h"

namespace stockui {

bool ctrl_enter(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  return (k->modifiers() & Qt::ControlModifier) &&
         (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
}

bool report_box_event(const ReportBox& b, QEvent* e, std::string& on_entry) {
  switch (e->type()) {
    case QEvent::FocusIn:
      on_entry = ui::from_q(b.box->text());
      return false;
    // False even after the callback ran, so the box still does its own focus handling. The
    // callback matching `picker` must be set, as calling an empty std::function throws.
    case QEvent::FocusOut:
      if (ui::from_q(b.box->text()) == on_entry) return false;
      if (b.picker)
        b.pick();
      else
        b.take_dates();
      return false;
    case QEvent::ContextMenu:
      if (!b.picker) return false;
      b.pick();
      return true;
    case QEvent::KeyPress:
      if (!b.picker || !ctrl_enter(e)) return false;
      b.pick();
      return true;
    default:
      return false;
  }
}

}  // namespace stockui
