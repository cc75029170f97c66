#include "ui/grid/page_frame_grid/pgfg_events.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "runtime/value/ascii.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/pgfg_edit.h"

namespace grid {
namespace {

std::string tip_part(const QString& tooltip) {
  return " (" + rt::ascii_lower(tooltip.toStdString()) + ")";
}

}  // namespace

void Pgfg::connect_events() {
  grd1_->cell_leaving = [this](int column) {
    rowcolchange = grd1_->rowcolchange();
    (void)before_row_col_change(column, (rowcolchange & 1) != 0);
    // A row left under optimistic row buffering is checked before the move commits it.
    if ((rowcolchange & 1) != 0) row_check(column);
    rowcolchange = 0;
    leaving_pending_ = true;
  };
  grd1_->mark_allowed = [this](int) {
    if (!nomousedelete) return true;
    if (messages_) messages_->ww(1, kMarkOnlyWithCtrlT);
    return false;
  };
  grd1_->rclick = [this] { rightclick(); };
  // Typing in a cell marks the host form as changed by the user, then tells the frame's hook.
  grd1_->cell_changed = [this](int column) {
    if (ui::Frm* f = ui::form_of(this)) f->set_ich(true);
    t_interactivechange(column);
  };
  grd1_->viewport()->installEventFilter(this);
  if (QItemSelectionModel* sel = grd1_->selectionModel()) {
    connect(sel, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
              if (!leaving_pending_ || current != grd1_->currentIndex()) return;
              leaving_pending_ = false;
              after_row_col_change();
            });
  }
}

bool Pgfg::grid_event(QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    // Ctrl+click in a cell; the click goes on to the cell.
    const auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton && m->modifiers() == Qt::ControlModifier &&
        grd1_->indexAt(m->position().toPoint()).isValid())
      on_cins();
  } else if (e->type() == QEvent::FocusIn) {
    grid_when();
  } else if (e->type() == QEvent::FocusOut) {
    grid_valid();
  } else if (e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if ((enter && mods == Qt::ShiftModifier) ||
        (k->key() == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
      on_cins();
      return true;
    }
    if (k->key() == Qt::Key_Insert && mods == Qt::NoModifier && onins) {
      on_ins();
      grd1_->setFocus();
      grid_when();
      // Refreshing the page re-reads the rows: on_ins has usually added one.
      if (model_) {
        model_->reload();
        grd1_->sync_to_pointer();
      }
      return true;
    }
  }
  return false;
}

void Pgfg::grid_when() {
  if (auto* form = dynamic_cast<ui::Frm*>(window())) form->set_key_preview(true);
  if (selcolor.isValid()) set_title_color(selcolor);
  if (grd1_->toolTip().isEmpty()) return;
  const std::string part = tip_part(grd1_->toolTip());
  const std::string title = tba_->text().toStdString();
  if (title.find(part) == std::string::npos) tba_->setText(QString::fromStdString(title + part));
}

void Pgfg::grid_valid() {
  if (auto* form = dynamic_cast<ui::Frm*>(window())) form->set_key_preview(false);
  set_title_color(notselcolor);
  if (grd1_->toolTip().isEmpty()) return;
  const std::string part = tip_part(grd1_->toolTip());
  std::string title = tba_->text().toStdString();
  for (size_t at; (at = title.find(part)) != std::string::npos;) title.erase(at, part.size());
  tba_->setText(QString::fromStdString(title));
}

bool Pgfg::before_row_col_change(int column, bool row_change) {
  if (grd1_->nobrc || (grd1_->nobr && row_change)) return false;
  set_doqpr_ok(false);
  if (!cols_.empty() && grd1_->selectionBehavior() == QAbstractItemView::SelectItems) {
    glastcol_activecolumn = column + 1;
    // The selection of the cell's editor, when one is open in the grid.
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor && grd1_->isAncestorOf(editor))
      glastcol_seltext = editor->selectedText().toStdString();
  }
  // A protected column shown by the operation password to a user not entitled to it hides
  // again once its cell is left.
  if (column >= 0 && static_cast<size_t>(column) < cols_.size() &&
      cols_[static_cast<size_t>(column)].hfield && !hfields_hidden() && !hfields_entitled())
    ulevel_assign(user_level.value_or(hfieldslevel() + 1));
  return true;
}

void Pgfg::after_row_col_change() {
  if (nextcol <= 0 || nextcol > static_cast<int>(cols_.size()) || !model_) return;
  const int column = nextcol - 1;
  nextcol = 0;
  const QModelIndex cur = grd1_->currentIndex();
  if (column < model_->columns())
    grd1_->setCurrentIndex(model_->index(cur.isValid() ? cur.row() : 0, column));
}

}  // namespace grid
