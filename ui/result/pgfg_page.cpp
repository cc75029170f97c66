/*
 * Adds page behaviour to an existing page-frame grid by filtering the events of its two boxes and
 * taking over its refresh button. Events pass through eventFilter, which asks alive() before it
 * touches the frame and swallows just the double click on Tb1. Refresh and timer both work through
 * the frame's public members, so the page holds no rows of its own.
 */
#include "ui/result/pgfg_page.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include "ui/base/forms/frm.h"
#include "ui/result/grid_page_rules.h"

namespace ui {

PgfgPage::PgfgPage(grid::Pgfg& frame) : QObject(&frame), frame_(frame), frame_object_(&frame) {
  setObjectName("pgfg_pg");
  frame_.tba().installEventFilter(this);
  frame_.tb1().installEventFilter(this);
  // The template's refresh replaces the frame's own, which would run the query a second time.
  QObject::disconnect(&frame_.cmd_refresh(), &QToolButton::clicked, &frame_, nullptr);
  connect(&frame_.cmd_refresh(), &QToolButton::clicked, this, [this] { refresh(); });
}

// A given callback wins; without one the window is asked, and a window that is not a Frm counts as
// unchanged.
bool PgfgPage::form_ich() const {
  if (ich) return ich();
  const auto* form = dynamic_cast<const Frm*>(frame_.window());
  return form != nullptr && form->ich();
}

void PgfgPage::refresh() {
  frame_.grd1().hide();
  frame_.img1().setProperty("picture", "wait_animated.gif");
  frame_.img1().show();
  frame_.set_doqpr_ok(false);
  frame_.showait(1);
  // The frame's refresh: the query again, or the server cursor refreshed; the rows re-read.
  (void)frame_.dorefresh();
  if (frame_.model() != nullptr) frame_.model()->reload();
  frame_.showait(0);
  frame_.img1().hide();
  frame_.grd1().show();
}

void PgfgPage::tb1_left() {
  bool ok = false;
  const int seconds = frame_.tb1().text().trimmed().toInt(&ok);
  // Text that is not a whole number leaves the timer's interval as it was.
  if (!ok || ca_timer == nullptr) return;
  if (auto ms = GridPageRules::refresh_interval(seconds, frame_.issqs, form_ich()))
    ca_timer->setInterval(*ms);
}

bool PgfgPage::eventFilter(QObject* watched, QEvent* e) {
  // While the frame is being destroyed its QObject base still exists but the cast in alive()
  // fails, so no member of the frame is read.
  if (!alive()) return QObject::eventFilter(watched, e);
  grid::Grid& g = frame_.grd1();
  if (watched == &frame_.tba()) {
    if (e->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) g.setFocus();
    }
  } else if (watched == &frame_.tb1()) {
    if (e->type() == QEvent::FocusIn) {
      QPalette p = frame_.tb1().palette();
      p.setColor(QPalette::Base, frame_.tba().palette().color(QPalette::Disabled, QPalette::Base));
      frame_.tb1().setPalette(p);
    } else if (e->type() == QEvent::MouseButtonDblClick) {
      pfetch = !pfetch;
      g.setFocus();
      // Returning true keeps the double click from the line edit, which would otherwise select a
      // word.
      return true;
    } else if (e->type() == QEvent::FocusOut) {
      tb1_left();
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace ui
