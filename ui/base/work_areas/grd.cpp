/*
 * Keeps a table view, a WorkAreaModel and the area's record pointer in step. set_source() makes
 * the model and has to come before add_column(), which fails without one. A user's move arrives in
 * currentChanged(), which moves the pointer or puts the old cell back; sync_to_pointer() goes the
 * other way. Both set syncing_, so that a cell change they make themselves is not taken for a
 * user's move. Locked columns are a second view over the same model, laid on top of this one.
 */
#include "ui/base/work_areas/grd.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "ui/base/forms/frm.h"

namespace ui {

Grd::Grd(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // Toggling a deletion mark first moves the pointer to the clicked row, so nobrc has to block it
  // here too.
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
    if (model_ && !nobrc) model_->toggle_deleted(row);
  });
}

Grd::~Grd() {
  // While its window is being destroyed the window is no Frm any more and keeps no list.
  if (Frm* f = form_of(this); f && model_) f->remove_buffered(model_.get());
  // The view must let go of the model before the model goes.
  if (locked_) locked_->setModel(nullptr);
  setModel(nullptr);
}

// The new model is in both views before model_ is assigned, because the assignment destroys the
// old one. Buffering is looked at only here: an area switched to buffering later is not on the
// window's list until the next call.
void Grd::set_source(rt::WorkArea& area) {
  std::vector<GridColumn> kept;
  if (csprotect && model_) {
    for (int c = 0; c < model_->columnCount(); ++c) kept.push_back(model_->declared(c));
  }
  if (Frm* f = form_of(this); f && model_) f->remove_buffered(model_.get());
  auto m = std::make_unique<WorkAreaModel>(area);
  setModel(m.get());
  if (locked_) locked_->setModel(m.get());
  model_ = std::move(m);
  tell_height();
  if (Frm* f = form_of(this); f && area.buffering() != rt::Buffering::None) {
    f->add_buffered(model_.get());
  }
  // A kept column that does not bind to the new area is left out, and the caller is not told.
  for (GridColumn& c : kept) (void)add_column(std::move(c));
  sync_to_pointer();
}

rt::Status Grd::add_column(GridColumn c) {
  if (!model_) return rt::Error(rt::err::kNoTableInUse, "The grid has no record source");
  int width = c.width;
  rt::Status s = model_->add_column(std::move(c));
  if (s && width > 0) setColumnWidth(model_->columnCount() - 1, width);
  // Runs again for the new column: with lockcolumns_ at 1, a second column has index 1 and is
  // hidden in the locked view.
  set_lockcolumns(lockcolumns_);
  return s;
}

void Grd::sync_to_pointer() {
  if (!model_) return;
  rt::WorkArea* a = model_->area();
  const int row = a == nullptr || a->eof() ? -1 : model_->locate(a->recno());
  // At the end of file, or for a record that is not among the rows, the current cell stays where
  // it is.
  if (row < 0) return;
  int col = currentIndex().isValid() ? currentIndex().column() : 0;
  syncing_ = true;
  setCurrentIndex(model_->index(row, col));
  syncing_ = false;
}

void Grd::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!syncing_ && model_ && current.isValid()) {
    bool row_change = !previous.isValid() || previous.row() != current.row();
    bool col_change = previous.isValid() && previous.column() != current.column();
    // Under nobrc the pointer is not moved at all. Otherwise a change of column alone leaves it
    // be, and a change of row stands only if move_to() succeeds.
    if ((nobrc && (row_change || col_change)) || (row_change && !model_->move_to(current.row()))) {
      syncing_ = true;
      setCurrentIndex(previous);
      syncing_ = false;
      return;
    }
  }
  QTableView::currentChanged(current, previous);
}

// nextrow and nextcol count from 1, so 2 and 1 mean model row 1, column 0; 0 means not set. The
// pair is cleared even when currentChanged() refuses the move.
void Grd::nextcell() {
  if (nextrow == 0 || nextcol == 0 || !model_) return;
  setCurrentIndex(model_->index(nextrow - 1, nextcol - 1));
  nextrow = 0;
  nextcol = 0;
}

void Grd::set_lockcolumns(int n) {
  lockcolumns_ = n;
  if (n <= 0) {
    locked_.reset();
    return;
  }
  if (!locked_) {
    locked_ = std::make_unique<QTableView>(this);
    locked_->setFocusPolicy(Qt::NoFocus);
    locked_->verticalHeader()->hide();
    locked_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    locked_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    locked_->setSelectionModel(nullptr);
    if (model_) {
      locked_->setModel(model_.get());
      locked_->setSelectionModel(selectionModel());
    }
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, locked_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    viewport()->stackUnder(locked_.get());
    locked_->show();
  }
  if (model_) {
    for (int c = 0; c < model_->columnCount(); ++c) {
      locked_->setColumnHidden(c, c >= n);
      locked_->setColumnWidth(c, columnWidth(c));
    }
  }
  place_locked();
}

void Grd::place_locked() {
  if (!locked_) return;
  int w = 0;
  // Two locked columns 50 and 120 wide give a view 170 wide.
  for (int c = 0; c < lockcolumns_ && model_ && c < model_->columnCount(); ++c) {
    w += columnWidth(c);
  }
  locked_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), w,
                       viewport()->height() + horizontalHeader()->height());
}

void Grd::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  tell_height();
  place_locked();
}

void Grd::showEvent(QShowEvent* e) {
  QTableView::showEvent(e);
  tell_height();
}

void Grd::tell_height() {
  // A view not shown yet has no height of its own.
  if (model_ && isVisible())
    model_->set_view_height(viewport()->height(), verticalHeader()->defaultSectionSize());
}

void Grd::keyPressEvent(QKeyEvent* e) {
  // Esc belongs to the window, which asks about pending changes.
  if (e->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
    e->ignore();
    return;
  }
  QTableView::keyPressEvent(e);
}

}  // namespace ui
