#include "ui/result/pgfg_page.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "ui/base/frm.h"
#include "ui/base/qt_text.h"

namespace ui {

namespace {

void set_disabled_base(QWidget& w, const QColor& c) {
  QPalette p = w.palette();
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  w.setPalette(p);
}

}  // namespace

PgfgPage::PgfgPage(grid::Pgfg& frame, Messages& messages)
    : QObject(&frame), frame_(frame), frame_object_(&frame), messages_(messages) {
  setObjectName("pgfg_pg");
  grid::Grid& g = frame_.grd1();
  g.setSelectionBehavior(QAbstractItemView::SelectItems);
  g.mark_allowed = [this](int) {
    return GridPageRules::deletion_mark_click(nomousedelete, messages_);
  };
  g.cell_leaving = [this](int column) {
    if (alive()) cell_left(column);
  };
  g.installEventFilter(this);
  frame_.tba().installEventFilter(this);
  frame_.tb1().installEventFilter(this);
  // The template's refresh replaces the frame's own, which would run the query a second time.
  QObject::disconnect(&frame_.cmd_refresh(), &QToolButton::clicked, &frame_, nullptr);
  connect(&frame_.cmd_refresh(), &QToolButton::clicked, this, [this] { refresh(); });
  connect(&frame_.cmd_search(), &QToolButton::clicked, this, [this] { search_click(false); });
  connect(&frame_.cmd_search_again(), &QToolButton::clicked, this, [this] { search_click(true); });
}

bool PgfgPage::form_ich() const {
  if (ich) return ich();
  const auto* form = dynamic_cast<const Frm*>(frame_.window());
  return form != nullptr && form->ich();
}

void PgfgPage::grid_focus(bool in) {
  if (auto* form = dynamic_cast<Frm*>(frame_.window())) form->set_key_preview(in);
  QLineEdit& tba = frame_.tba();
  set_disabled_base(tba, in ? frame_.selcolor : frame_.notselcolor);
  rules_.tba_value = from_q(tba.text());
  const std::string tip = from_q(frame_.grd1().toolTip());
  if (in) {
    rules_.grid_got_focus(tip);
  } else {
    rules_.grid_lost_focus(tip);
  }
  tba.setText(to_q(rules_.tba_value));
}

void PgfgPage::cell_left(int column) {
  grid::Grid& g = frame_.grd1();
  std::optional<std::string> selected;
  if (auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()))) {
    selected = from_q(editor->selectedText());
  } else if (auto* focused = qobject_cast<QLineEdit*>(g.focusWidget());
             focused != nullptr && focused->property("grid_column").isValid()) {
    selected = from_q(focused->selectedText());
  }
  bool doqpr_ok = frame_.doqpr_ok();
  const bool has_columns = g.model() != nullptr && g.model()->columnCount() > 0;
  const bool cells = g.selectionBehavior() == QAbstractItemView::SelectItems;
  // The grid has already refused what its nobrc / nobr forbid.
  (void)rules_.before_move(column + 1, false, has_columns, cells, selected, glastcol, doqpr_ok);
  frame_.glastcol_activecolumn = glastcol.activecolumn;
  frame_.set_doqpr_ok(doqpr_ok);
}

void PgfgPage::refresh() {
  frame_.grd1().hide();
  frame_.img1().setProperty("picture", "wait_animated.gif");
  frame_.img1().show();
  frame_.set_doqpr_ok(false);
  frame_.showait(1);
  if (frame_.rstype() >= 3) {
    (void)frame_.dorstype();
  } else if (frame_.model() != nullptr) {
    frame_.model()->reload();
  }
  frame_.showait(0);
  frame_.img1().hide();
  frame_.grd1().show();
}

void PgfgPage::search_click(bool again) {
  frame_.grd1().setFocus();
  if (search) search(glastcol.activecolumn, again, glastcol.seltext);
}

void PgfgPage::tb1_left() {
  bool ok = false;
  const int seconds = frame_.tb1().text().trimmed().toInt(&ok);
  if (!ok || ca_timer == nullptr) return;
  if (auto ms = GridPageRules::refresh_interval(seconds, frame_.issqs, form_ich()))
    ca_timer->setInterval(*ms);
}

bool PgfgPage::eventFilter(QObject* watched, QEvent* e) {
  if (!alive()) return QObject::eventFilter(watched, e);
  grid::Grid& g = frame_.grd1();
  if (watched == &g) {
    if (e->type() == QEvent::FocusIn) grid_focus(true);
    if (e->type() == QEvent::FocusOut) grid_focus(false);
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      if ((enter && mods == Qt::ShiftModifier) ||
          (k->key() == Qt::Key_Insert && mods == (Qt::ShiftModifier | Qt::ControlModifier))) {
        if (on_cins) on_cins();
        return true;
      }
      if (k->key() == Qt::Key_Insert && mods == Qt::NoModifier && frame_.onins) {
        frame_.on_ins();
        g.setFocus();
        grid_focus(true);
        if (frame_.model() != nullptr) frame_.model()->reload();
        return true;
      }
    }
  } else if (watched == &frame_.tba()) {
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
      return true;
    } else if (e->type() == QEvent::FocusOut) {
      tb1_left();
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace ui
