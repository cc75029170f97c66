/*
 * Splits a table between two views of one model: the frozen view shows the first columns, the grid
 * the rest. The constructor builds the container and ties the vertical scroll bars together;
 * set_count stores the wish and sync applies it to both views. A font change or a show of the grid
 * runs sync by itself, but a model swap does not, so the caller must call it then.
 */
#include "ui/result/frozen_columns.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "ui/base/display/qt_text.h"

namespace ui {

FrozenColumns::FrozenColumns(QTableView* grid, QWidget* parent) : QObject(parent), grid_(grid) {
  container_ = child<QWidget>(parent);
  auto* row = child<QHBoxLayout>(container_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  frozen_ = child<QTableView>(container_);
  frozen_->setObjectName(grid->objectName() + "_frozen");
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setEditTriggers(grid->editTriggers());
  frozen_->verticalHeader()->hide();
  frozen_->hide();
  grid->setParent(container_);
  row->addWidget(frozen_);
  row->addWidget(grid, 1);
  // The two connections form a loop that ends by itself, since a scroll bar emits valueChanged
  // only when its value really changes.
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, grid_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
          &QScrollBar::setValue);
  grid_->installEventFilter(this);
}

void FrozenColumns::set_count(int n) {
  // The request is kept uncut by the number of columns: with 3 asked and a 2-column model, sync
  // freezes 2, and 3 again once a wider model arrives.
  count_ = std::max(0, n);
  sync();
}

void FrozenColumns::sync() {
  // Stops a nested call, should one of the changes below lead back here.
  if (syncing_) return;
  syncing_ = true;
  QAbstractItemModel* m = grid_->model();
  // The model comes first: setModel gives the view a new selection model, and a shared one is
  // accepted only when it belongs to the same model.
  if (frozen_->model() != m) frozen_->setModel(m);
  if (m != nullptr && frozen_->selectionModel() != grid_->selectionModel() &&
      grid_->selectionModel() != nullptr)
    frozen_->setSelectionModel(grid_->selectionModel());
  const int columns = m != nullptr ? m->columnCount() : 0;
  const int n = std::min(count_, columns);
  frozen_->setFont(grid_->font());
  frozen_->horizontalHeader()->setFont(grid_->horizontalHeader()->font());
  // Starts with the frame on both sides: a frame of 1 and columns of 80 and 60 give 142.
  int width = frozen_->frameWidth() * 2;
  for (int c = 0; c < columns; ++c) {
    const bool kept = c < n;
    grid_->setColumnHidden(c, kept);
    frozen_->setColumnHidden(c, !kept);
    if (kept) {
      // The grid's own width of a hidden column is lost, so the frozen view fits its contents.
      frozen_->resizeColumnToContents(c);
      width += frozen_->columnWidth(c);
    }
  }
  frozen_->setFixedWidth(width);
  frozen_->setVisible(n > 0);
  frozen_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
  syncing_ = false;
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_ && (e->type() == QEvent::FontChange || e->type() == QEvent::Show)) sync();
  return QObject::eventFilter(watched, e);
}

}  // namespace ui
