// ui::ResultGridWindow (`frmga`): a plain full-screen window over the selected cursor, bound to
// the rules of ui::Frmga: a read-only grid with one column per field (captioned with the field
// in capitals, header font 2 smaller than the cells'), the filter box filtexpr and the buttons
// fontup ("Marire font"), fontdown ("Micsorare font"), tabel ("Tabel") and rfilt ("Remove
// filter"). Leaving the filter box applies its condition (one that is not a condition leaves
// the filter in force, which the box then shows again); tabel shows the current record with its
// fields down beside the rows; Esc closes the window. It drops the tags of a cursor it shows.
// As in the result viewer, a double click in a cell opens or closes the left pane `Grd1_left`
// (not in a column captioned with a leading "_"), and Ctrl + right click on a pane's header
// freezes that pane's columns up to the one clicked, or unfreezes them when clicked again.
#pragma once

#include <QDialog>
#include <memory>

#include "ui/result/result_grids.h"

class QLineEdit;
class QSplitter;
class QTableView;
class QToolButton;

namespace ui {

class FrozenColumns;
class WorkAreaModel;

class ResultGridWindow : public QDialog {
 public:
  ResultGridWindow(rt::WorkArea& area, lib::Messages& messages, QWidget* parent = nullptr);
  ~ResultGridWindow() override;

  QTableView* grid() const { return grid_; }
  QLineEdit* filtexpr() const { return filtexpr_; }
  QToolButton* button(const char* name) const;
  // The point size of the cells and of the headers.
  int font_size() const;
  int header_font_size() const;
  // Reads the rows again from the top.
  void refresh();

  // The left pane: shown or not, and its grid.
  QTableView* left_grid() const { return left_; }
  bool left_pane_open() const;
  // How many leading columns of the pane stay in place.
  int frozen_columns(const QTableView* pane) const;
  // What the panes' mouse events do, for column `column` (0-based) of `pane`.
  void cell_double_click(QTableView* pane, int column);
  void header_right_clicked(QTableView* pane, int column, Qt::KeyboardModifiers modifiers);

  static constexpr int kLeftPaneWidth = 200;

 private:
  void set_font_size(int size);
  void tabel();

  Frmga rules_;
  rt::WorkArea& area_;
  WorkAreaModel* model_;
  QSplitter* split_;
  QTableView* grid_ = nullptr;
  QTableView* left_ = nullptr;
  FrozenColumns* frozen_ = nullptr;
  FrozenColumns* left_frozen_ = nullptr;
  QLineEdit* filtexpr_;
};

// frmga: the window over the selected work area, shown modally and maximised; nothing happens
// when no table is selected.
void frmga(rt::Session& session, lib::Messages& messages, QWidget* parent = nullptr);

}  // namespace ui
