/*
 * Lets chosen grid columns edit their cells with a spinner while the others go to the wrapped
 * delegate. One map says which columns have a pattern spinner, another which of them edit as text
 * for now; createEditor reads both, and the later steps go by the type of editor they receive.
 * Shift with an arrow key commits and closes the editor, flips the off mark and opens the cell
 * again, so that createEditor picks the other kind.
 */
#include "ui/grid/grid_widget/spinner_cells.h"

#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "shell/helpers/utilities.h"
#include "ui/base/display/qt_text.h"

namespace grid {

namespace {

// 10^n for n in -18..18 (a field holds at most 20 digits; beyond 18 a step means nothing).
rt::Decimal power_of_ten(int n) {
  n = std::clamp(n, -18, 18);
  if (n < 0) return rt::Decimal::from_units(1, -n);
  long long v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return rt::Decimal::from_units(v, 0);
}

}  // namespace

std::optional<ui::SpinnerSteps> field_spinner_steps(const rt::WorkArea& area,
                                                    std::string_view field, rt::Decimal start) {
  const int digits = shell::ndplaces(area, field);
  const int decimals = shell::dplaces(area, field);
  if (digits == 0 && decimals == 0) return std::nullopt;
  ui::SpinnerSteps s;
  s.step = start;
  // With 5 digits and 2 decimals the steps run from 0.01 to 10000; with no digits and 2 decimals
  // the top is 0.1.
  s.maximum = power_of_ten(digits - 1);
  s.minimum = power_of_ten(-decimals);
  return s;
}

// The grid becomes the QObject parent and so deletes this delegate. When cells is null, the
// standard Qt delegate edits the other columns.
SpinnerCells::SpinnerCells(Grid& grid, QAbstractItemDelegate* cells)
    : QStyledItemDelegate(&grid), grid_(grid), cells_(cells) {}

// Patterns are held as plain pointers and read whenever an editor is made, so they must outlive
// their entry here. The off mark stays when a pattern is replaced or removed.
void SpinnerCells::set_spinner(int column, const ui::Spn* pattern) {
  if (pattern == nullptr) {
    spinners_.erase(column);
  } else {
    spinners_[column] = pattern;
  }
}

const ui::Spn* SpinnerCells::spinner(int column) const {
  const auto it = spinners_.find(column);
  return it == spinners_.end() ? nullptr : it->second;
}

bool SpinnerCells::spinner_on(int column) const {
  return spinner(column) != nullptr && !off_.count(column);
}

void SpinnerCells::set_spinner_on(int column, bool on) {
  if (on) {
    off_.erase(column);
  } else {
    off_[column] = true;
  }
}

bool SpinnerCells::eventFilter(QObject* watched, QEvent* e) {
  auto* editor = qobject_cast<QWidget*>(watched);
  if (editor != nullptr && e->type() == QEvent::KeyPress) {
    const auto* ke = static_cast<QKeyEvent*>(e);
    // Drops flags such as the keypad one, which arrow keys can carry and which would spoil the
    // comparison with Shift alone.
    const auto mods = ke->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const QModelIndex at = grid_.currentIndex();
    if (mods == Qt::ShiftModifier && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) &&
        at.isValid() && spinner(at.column()) != nullptr) {
      const bool on = ke->key() == Qt::Key_Up;
      if (on != spinner_on(at.column())) {
        // The value is committed while the old editor still exists, so the new one can load it
        // from the model.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        set_spinner_on(at.column(), on);
        // Reopening waits for the event loop, because the editor being closed is still handling
        // this key. If the current cell has changed by then, nothing opens.
        QTimer::singleShot(0, &grid_, [grid = &grid_, at] {
          if (grid->currentIndex() == at) static_cast<QAbstractItemView*>(grid)->edit(at);
        });
      }
      // The key is swallowed even when the state already fits, so Shift+Up on an active spinner
      // does nothing.
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, e);
}

QWidget* SpinnerCells::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const ui::Spn* pattern = spinner_on(index.column()) ? spinner(index.column()) : nullptr;
  if (pattern == nullptr) {
    return cells_ ? cells_->createEditor(parent, option, index)
                  : QStyledItemDelegate::createEditor(parent, option, index);
  }
  const ui::SpinnerSteps& s = pattern->steps();
  auto* spn = new ui::Spn(parent, false, 3, s.step, s.maximum, s.minimum);
  spn->setObjectName("spn1");
  spn->setFont(pattern->font());
  spn->setStatusTip(pattern->statusTip());
  spn->setToolTip(pattern->toolTip());
  spn->setProperty("grid_column", index.column());
  spn->installEventFilter(&grid_);
  return spn;
}

void SpinnerCells::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* spn = dynamic_cast<ui::Spn*>(editor);
  const auto* m = dynamic_cast<const GridModel*>(index.model());
  if (spn == nullptr || m == nullptr) {
    if (cells_) return cells_->setEditorData(editor, index);
    return QStyledItemDelegate::setEditorData(editor, index);
  }
  const rt::Value v = m->value(index.row(), index.column());
  if (v.is_number()) spn->set_like(v);
  spn->set_value(v.is_number() ? v.number() : rt::Decimal());
}

void SpinnerCells::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
  // Goes by the editor's type and not the off mark, so an open editor is read correctly whatever
  // the mark says.
  auto* spn = dynamic_cast<ui::Spn*>(editor);
  auto* m = dynamic_cast<GridModel*>(model);
  if (spn == nullptr || m == nullptr) {
    if (cells_) return cells_->setModelData(editor, model, index);
    return QStyledItemDelegate::setModelData(editor, model, index);
  }
  // The typed text comes first; text that does not parse as a number falls back to the spinner's
  // own value.
  auto typed = rt::Decimal::parse(ui::from_q(spn->text().trimmed()));
  (void)m->set_value(index.row(), index.column(),
                     rt::Value::numeric(typed ? *typed : spn->value()));
}

void SpinnerCells::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (dynamic_cast<ui::Spn*>(editor) != nullptr) {
    editor->setGeometry(option.rect);
    return;
  }
  if (cells_) return cells_->updateEditorGeometry(editor, option, index);
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

}  // namespace grid
