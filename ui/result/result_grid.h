// ui::ResultGrid (`grda`): the grid of a table that carries a row-hiding flag and ordering tags,
// bound to the rules of ui::Grda. Its columns are the fields of the table: captioned with the
// field in capitals ("." first when a tag of that name orders by it), header font 2 smaller
// than the cells', text grey (100,100,100) in rows whose hide field is true; a logical column
// is a centred check box, except for the fields of rdonlylist, whose value shows as text.
// Header click: the "." headers order the rows (the header turns italic, the others upright),
// a "hide" header hides or shows the marked rows. Keys in a cell: Ctrl+T deletes or recalls the
// row; on a deleted row of a text column Shift+6 indents the text of every deleted row by a
// blank and Shift+4 takes one leading blank off again. The grid stays on the row it was on.
#pragma once

#include <QTableView>
#include <memory>

#include "ui/result/result_grids.h"

namespace ui {

class WorkAreaModel;
class GrdaModel;

class ResultGrid : public QTableView {
 public:
  explicit ResultGrid(rt::WorkArea& area, QWidget* parent = nullptr);
  ~ResultGrid() override;

  Grda& rules() { return rules_; }
  // The header's caption of a column and whether it is shown in italics.
  QString header_caption(int column) const;
  bool header_italic(int column) const;
  void header_clicked(int column);
  // Reads the rows again and keeps the grid on the area's current row.
  void refresh();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  rt::WorkArea& area_;
  Grda rules_;
  std::vector<GrdaColumn> columns_;
  WorkAreaModel* model_;
  GrdaModel* proxy_;
};

}  // namespace ui
