// grid::Grid (`grd1` of a grid form): the table view of a GridModel, with the behaviour the
// grid member classes give their columns and headers:
// - the current row follows the area's record pointer: choosing a row moves it, a refused
//   move (a failed commit of a row-buffered change) keeps the grid on the old row; taking the
//   focus from the keyboard or the program without a current row puts the grid on the
//   pointer's row (the first row only when the pointer is at the end), the pointer staying;
// - while `nobrc` is set no cell may change, while `nobr` is set no row may change;
// - before the current cell changes, `cell_leaving` is told the column left (the form keeps
//   it in glastcol and forgets that its query ran for this position);
// - a cell is edited only when the model's `when` allows it; the text editor of a column with
//   an input mask takes only what the mask holds (cell_mask.h);
// - header: a click calls `header_click`, a double click `header_dblclick`, a right click
//   `header_rclick`; the right button with Ctrl alone also toggles the locking of the columns
//   up to this one (lockcolumns becomes its display position, or 0 when it already was);
// - a click on a row's deletion mark (the row header) asks `mark_allowed` and toggles the
//   record's deletion mark; a right click on the cells calls `rclick`;
// - Ctrl+F / Ctrl+Shift+F call `search` with again = false, Ctrl+G with again = true;
// - with `align_left` set every cell is drawn at the left (the model's alignment otherwise).
#pragma once

#include <QTableView>
#include <functional>
#include <memory>

#include "ui/grid/grid_widget/grid_model.h"

namespace grid {

class Grid : public QTableView {
 public:
  explicit Grid(QWidget* parent = nullptr);

  void set_grid_model(GridModel* m);
  GridModel* grid_model() const { return model_; }
  // Puts the grid on the row of the record the pointer is on, walking as far as needed.
  void sync_to_pointer();
  // Makes (row, column) the current cell without it counting as a move by the user.
  void show_cell(int row, int column);

  bool editing() const { return state() == EditingState; }

  bool nobrc = false;
  bool nobr = false;
  bool optimize = false;  // the grid's optimisation switch, kept for the forms that set it
  // Every cell's content drawn at the left, whatever the model's alignment (a wide view).
  bool align_left = false;
  // The columns (from the left, in display order) that stay in place while the others scroll
  // sideways.
  int lockcolumns() const { return lockcolumns_; }
  void set_lockcolumns(int n);
  // Toggles the locking at the column in display position `position` (1 for the first).
  void toggle_lock(int position);

  std::function<void(int column_left)> cell_leaving;
  // While cell_leaving runs: 1 the row changes, 2 the column, 3 both.
  int rowcolchange() const { return rowcolchange_; }
  std::function<void(int column)> header_click;
  std::function<void(int column)> header_dblclick;
  std::function<void(int column)> header_rclick;
  std::function<bool(int row)> mark_allowed;
  std::function<void()> rclick;
  std::function<void(int column, bool again)> search;
  // The cell editor: a change typed into it, a key pressed in it.
  std::function<void(int column)> cell_changed;
  // After the grid moved to another row.
  std::function<void()> row_left;
  std::function<void(int column, int key, Qt::KeyboardModifiers mods)> cell_key;
  // Every event of a cell's editor, before the editor and the delegate see it; true takes it.
  std::function<bool(int column, QWidget* editor, QEvent* e)> editor_event;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void focusInEvent(QFocusEvent* e) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void place_locked();
  // The row lies more than a screen above or below the rows the view shows.
  bool far_from_shown(int row) const;
  // Tells the model how many rows the view shows.
  void tell_height();
  GridModel* model_ = nullptr;
  std::unique_ptr<QTableView> locked_;
  int lockcolumns_ = 0;
  bool syncing_ = false;
  bool jumping_ = false;  // sync_to_pointer's jump far from the rows shown is under way
  int rowcolchange_ = 0;
};

}  // namespace grid
