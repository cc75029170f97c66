// ui::Grd: the base grid, a table view over a WorkAreaModel. Its current row follows the
// area's record pointer both ways: choosing a row moves the pointer (a refused move, such as
// a failed commit of a row-buffered change, keeps the grid on the old row), and
// sync_to_pointer() puts the grid on the record the pointer is on after code moved it. A
// click on the deletion mark (the row header) deletes or recalls the record. The first
// `lockcolumns` columns stay in place while the others scroll. While nobrc is set the grid
// refuses every row or column change. The grid tells its window about its buffered changes,
// so that Esc asks before dropping them.
#pragma once

#include <QTableView>
#include <memory>

#include "ui/base/work_areas/work_area_model.h"

namespace ui {

class Grd : public QTableView {
 public:
  explicit Grd(QWidget* parent = nullptr);
  ~Grd() override;

  // Binds the grid to a work area (the record source); the columns are declared afterwards.
  // With csprotect, a grid that already has columns keeps them, with their control source
  // texts as they were, over the new area.
  void set_source(rt::WorkArea& area);
  bool csprotect = false;
  WorkAreaModel* source() const { return model_.get(); }
  rt::Status add_column(GridColumn c);

  void sync_to_pointer();
  void set_lockcolumns(int n);
  int lockcolumns() const { return lockcolumns_; }

  bool nobrc = false;
  // nextcell: activates (nextrow, nextcol) once both are set, then clears them.
  int nextrow = 0;
  int nextcol = 0;
  void nextcell();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void place_locked();
  // Tells the model how many rows the view shows.
  void tell_height();
  std::unique_ptr<WorkAreaModel> model_;
  std::unique_ptr<QTableView> locked_;
  int lockcolumns_ = 0;
  bool syncing_ = false;
};

}  // namespace ui
