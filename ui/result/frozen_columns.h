// ui::FrozenColumns: keeps the first n columns of a table view in place while its other columns
// scroll (a grid's lockcolumns). It puts the grid in a container beside a second view of the
// same model and selection that shows only the frozen columns, with no scroll bars of its own
// and as wide as those columns; the grid then hides them. Both views scroll down together.
// The container takes the grid's place: add container() to the layout instead of the grid.
#pragma once

#include <QObject>

class QTableView;
class QWidget;

namespace ui {

class FrozenColumns : public QObject {
 public:
  // `grid` must have no parent layout yet; the container becomes its parent.
  explicit FrozenColumns(QTableView* grid, QWidget* parent);

  QWidget* container() const { return container_; }
  // The view of the frozen columns (hidden while none is frozen).
  QTableView* view() const { return frozen_; }
  int count() const { return count_; }
  // Freezes the first `n` columns (0 or less: none); n past the last column freezes all.
  void set_count(int n);
  // Follows the grid's model, fonts and column widths again (after a reload or a model swap).
  void sync();

 private:
  bool eventFilter(QObject* watched, QEvent* e) override;

  QTableView* grid_;
  QTableView* frozen_;
  QWidget* container_;
  int count_ = 0;
  bool syncing_ = false;
};

}  // namespace ui
