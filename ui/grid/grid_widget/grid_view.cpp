#include "ui/grid/grid_widget/grid_view.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/grid/grid_widget/cell_mask.h"

namespace grid {

namespace {

// The cells drawn as the grid's columns are aligned (all at the left while align_left is set);
// the locked columns' pane draws with it.
class GridCells : public QStyledItemDelegate {
 public:
  GridCells(Grid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (grid_->align_left) option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }

 protected:
  Grid* grid_;
};

// The cell editors tell the grid what is typed into them.
class CellDelegate : public GridCells {
 public:
  explicit CellDelegate(Grid* grid) : GridCells(grid, grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    const int column = index.column();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      const auto* m = dynamic_cast<const GridModel*>(index.model());
      if (m != nullptr && column < m->columns() && !m->column(column).input_mask.empty())
        edit->setValidator(new CellMask(m->column(column).input_mask, edit));
      QObject::connect(edit, &QLineEdit::textEdited, edit, [g = grid_, column] {
        if (g->cell_changed) g->cell_changed(column);
      });
    }
    if (w) {
      w->installEventFilter(grid_);
      w->setProperty("grid_column", column);
    }
    return w;
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && grid_->editor_event && w->property("grid_column").isValid() &&
        grid_->editor_event(w->property("grid_column").toInt(), w, e))
      return true;
    return QStyledItemDelegate::eventFilter(watched, e);
  }
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setFixedHeight(15);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setFixedWidth(12);
  setStyleSheet("QTableView { gridline-color: rgb(93,93,93); }");
  setItemDelegate(new CellDelegate(this));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (header_click) header_click(section);
  });
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    if (header_dblclick) header_dblclick(section);
  });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
    if (!model_) return;
    if (mark_allowed && !mark_allowed(row)) return;
    const int32_t recno = model_->recno_of(row);
    if (recno == 0 || !model_->move_to(row)) return;
    rt::WorkArea& a = *model_->area();
    (void)(a.deleted() ? a.recall() : a.delete_records());
    model_->reload();
    sync_to_pointer();
  });
}

void Grid::set_grid_model(GridModel* m) {
  if (locked_) locked_->setModel(nullptr);
  model_ = m;
  setModel(m);
  set_lockcolumns(lockcolumns_);
  if (m) m->set_cell_font(font());
  tell_height();
}

void Grid::tell_height() {
  // A view not shown yet has no height of its own.
  if (model_ && isVisible())
    model_->set_view_height(viewport()->height(), verticalHeader()->defaultSectionSize());
}

void Grid::showEvent(QShowEvent* e) {
  QTableView::showEvent(e);
  tell_height();
}

void Grid::sync_to_pointer() {
  if (!model_) return;
  rt::WorkArea* a = model_->area();
  if (a == nullptr || a->eof()) return;
  const int row = model_->locate(a->recno());
  if (row < 0) return;
  syncing_ = true;
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  // A jump farther than a screen from the rows shown repaints the cells and the row header
  // whole when it scrolls: the repaint regions the selection and the current cell would work
  // out first on them are left out, and they are repainted once. The column header keeps its
  // own (a section or two cost less than its whole repaint).
  const bool far = isVisible() && updatesEnabled() && far_from_shown(row);
  QWidget* const parts[] = {viewport(), verticalHeader()};
  if (far)
    for (QWidget* w : parts) w->setUpdatesEnabled(false);
  jumping_ = far;
  setCurrentIndex(model_->index(row, col));
  jumping_ = false;
  if (far)
    for (QWidget* w : parts) w->setUpdatesEnabled(true);
  syncing_ = false;
}

bool Grid::far_from_shown(int row) const {
  const QHeaderView* v = verticalHeader();
  const int height = viewport()->height();
  const int top = v->visualIndexAt(0);
  if (top < 0 || height <= 0) return false;
  const int shown = std::max(1, height / std::max(1, v->defaultSectionSize()));
  const int at = v->visualIndex(row);
  return at < top - shown || at > top + 2 * shown;
}

void Grid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // A jump repaints the cells whole; the view's work here is their repaint region (and what
  // it tells an accessibility client, kept).
  if (jumping_ && !QAccessible::isActive()) return;
  QTableView::selectionChanged(selected, deselected);
}

void Grid::show_cell(int row, int column) {
  if (!model_) return;
  syncing_ = true;
  setCurrentIndex(model_->index(row, column));
  syncing_ = false;
}

void Grid::toggle_lock(int position) { set_lockcolumns(lockcolumns_ == position ? 0 : position); }

void Grid::set_lockcolumns(int n) {
  lockcolumns_ = std::max(0, n);
  if (lockcolumns_ == 0 || !model_) {
    locked_.reset();
    return;
  }
  if (!locked_) {
    locked_ = std::make_unique<QTableView>(this);
    locked_->setObjectName("locked");
    locked_->setItemDelegate(new GridCells(this, locked_.get()));
    locked_->setFocusPolicy(Qt::NoFocus);
    locked_->verticalHeader()->hide();
    locked_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    locked_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    locked_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    locked_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, locked_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    viewport()->stackUnder(locked_.get());
  }
  if (locked_->model() != model_) {
    locked_->setModel(model_);
    locked_->setSelectionModel(selectionModel());
  }
  QHeaderView* h = horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    locked_->setColumnHidden(c, h->visualIndex(c) >= lockcolumns_);
    locked_->setColumnWidth(c, columnWidth(c));
  }
  locked_->show();
  place_locked();
}

void Grid::place_locked() {
  if (!locked_ || !model_) return;
  int w = 0;
  QHeaderView* h = horizontalHeader();
  for (int v = 0; v < lockcolumns_ && v < model_->columnCount(); ++v) {
    w += columnWidth(h->logicalIndex(v));
  }
  locked_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), w,
                       viewport()->height() + h->height());
}

void Grid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  tell_height();
  place_locked();
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!syncing_ && model_ && previous.isValid() && current.isValid()) {
    const bool row_change = current.row() != previous.row();
    if (nobrc || (nobr && row_change)) {
      syncing_ = true;
      setCurrentIndex(previous);
      syncing_ = false;
      return;
    }
    rowcolchange_ = (row_change ? 1 : 0) | (current.column() != previous.column() ? 2 : 0);
    if (cell_leaving) cell_leaving(previous.column());
    rowcolchange_ = 0;
    if (row_change && !model_->move_to(current.row())) {
      syncing_ = true;
      setCurrentIndex(previous);
      syncing_ = false;
      return;
    }
  } else if (!syncing_ && model_ && current.isValid()) {
    (void)model_->move_to(current.row());
  }
  QTableView::currentChanged(current, previous);
  if (!syncing_ && previous.isValid() && current.isValid() && current.row() != previous.row() &&
      row_left) {
    row_left();
  }
}

void Grid::focusInEvent(QFocusEvent* e) {
  // Without a current row the view makes its first row current on a focus that does not come
  // from the mouse, and that would move the pointer off the record the caller positioned.
  if (model_ && !currentIndex().isValid() && e->reason() != Qt::MouseFocusReason) {
    sync_to_pointer();
  }
  QTableView::focusInEvent(e);
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Qt asks on every change of the current cell; only the triggers that open an editor count.
  const bool opens = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
  // A change of the current cell that opens nothing, with no editor on the cell, asks Qt for
  // nothing it would do: the view's own check builds the cell's whole style first.
  if (!opens && event == nullptr && trigger == QAbstractItemView::CurrentChanged &&
      state() != QAbstractItemView::EditingState && !isPersistentEditorOpen(index)) {
    return false;
  }
  if (model_ && index.isValid() && opens &&
      (model_->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) && model_->when &&
      !model_->when(index.row(), index.column())) {
    return false;
  }
  return QTableView::edit(index, trigger, event);
}

void Grid::keyPressEvent(QKeyEvent* e) {
  const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  if (e->key() == Qt::Key_F &&
      (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
    if (search) search(col, false);
    return;
  }
  if (e->key() == Qt::Key_G && mods == Qt::ControlModifier) {
    if (search) search(col, true);
    return;
  }
  if (e->key() == Qt::Key_T && mods == Qt::ControlModifier) return;
  QTableView::keyPressEvent(e);
}

void Grid::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton && rclick) {
    rclick();
    return;
  }
  QTableView::mousePressEvent(e);
}

bool Grid::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched->property("grid_column").isValid() && cell_key) {
    auto* ke = static_cast<QKeyEvent*>(e);
    cell_key(watched->property("grid_column").toInt(), ke->key(), ke->modifiers());
  }
  if (watched == horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton) {
      const int section = horizontalHeader()->logicalIndexAt(me->position().toPoint());
      if (section >= 0) {
        const auto mods =
            me->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier) toggle_lock(horizontalHeader()->visualIndex(section) + 1);
        if (header_rclick) header_rclick(section);
      }
      return true;
    }
  }
  return QTableView::eventFilter(watched, e);
}

}  // namespace grid
