// ui::ResultViewerWindow: the result viewer's window (prezult1's form): a read-only grid of
// every field of the alias, the filter box and the picture buttons, bound to a ResultView that
// holds every rule. Header click: ordering; right click: the quick filter's pick list "Filtru
// rapid"; Ctrl + right click: freeze up to the column; Alt + right click: filled / empty rows.
// Closing the window writes the option file. `prezult` shows it modally over the alias.
//
// Panes: beside the right (main) pane `Grd1` a left pane `Grd1_left` opens with the view's
// partition as its width; each pane shows the records across (one row per record) or down (one
// line per field, one column per record) as the view number says. Link mode 1 keeps both panes
// on the same record and, while both show the records across, scrolls them together; mode 2
// brings the left pane to the right pane's record after each move in the right pane; mode 0
// leaves them apart. "Tabel" opens the table window over the alias and "Cautare" (or Ctrl+G in
// the grid) opens it with its find dialog started; the grid reads the rows again afterwards.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "ui/result/result_view.h"

class QLineEdit;
class QSplitter;
class QTableView;
class QToolButton;
class QTransposeProxyModel;

namespace ui {

class FrozenColumns;
class WorkAreaModel;

class ResultViewerWindow : public QDialog {
 public:
  // `level`: the user's level; below 3 the caption is the table's full file name.
  ResultViewerWindow(std::unique_ptr<ResultView> view, rt::WorkArea& area, int level,
                     QWidget* parent = nullptr);
  ~ResultViewerWindow() override;

  ResultView& view() { return *view_; }
  lib::Messages* messages = nullptr;  // where the table window tells a text it did not find
  QTableView* grid() const { return grid_; }
  QTableView* left_grid() const { return left_; }
  // The record (0 for the first row) the pane's current cell stands on; -1 for none.
  int current_record(const QTableView* pane) const;
  // Puts the pane on the record, keeping its field.
  void show_record(QTableView* pane, int record);
  // leftpanelrefresh: the left pane to the right pane's record; nothing past the last row.
  void leftpanelrefresh();
  // The table window over the alias (modal); with `find`, its find dialog opens at once.
  void tabel(bool find = false);
  QLineEdit* filtexpr() const { return filtexpr_; }
  QToolButton* button(const char* name) const;

  // What the header's mouse events do, for column `column` (0-based).
  void header_clicked(int column);
  void header_right_clicked(int column, Qt::KeyboardModifiers modifiers);
  // The caption the header shows for a column (the field in capitals, marked while ordered).
  QString header_caption(int column) const;
  // Reads the rows again and shows the view's state on the buttons.
  void refresh();
  // The right pane's first visible column (1-based), and scrolling it to the view's leftcolumn
  // (done when the window shows and when the configuration switches; closing keeps the column
  // shown then as leftcolumn). The right pane's frozen columns: `frozen_view()` shows them.
  int first_visible_column() const;
  void show_leftcolumn();
  QTableView* frozen_view() const;

 protected:
  void done(int r) override;
  void showEvent(QShowEvent* e) override;

 private:
  void filter_box_left();
  void update_buttons();
  void apply_panes();
  void moved(QTableView* pane);
  bool across(const QTableView* pane) const;
  bool eventFilter(QObject* watched, QEvent* e) override;
  std::string field(int column) const;

  std::unique_ptr<ResultView> view_;
  rt::WorkArea& area_;
  WorkAreaModel* model_;
  QTableView* grid_;
  QTableView* left_;
  QSplitter* split_;
  QTransposeProxyModel* right_down_;
  QTransposeProxyModel* left_down_;
  QLineEdit* filtexpr_;
  FrozenColumns* left_frozen_ = nullptr;
  FrozenColumns* right_frozen_ = nullptr;
  bool linking_ = false;
};

// prezult: the viewer over the selected work area, shown modally; meanwhile the main window's
// caption ends with " [ALIAS]". The ordering index goes to `rspath`, the option file to the
// user's folder under `users_root`. Nothing happens when no table is selected.
void prezult(rt::Session& session, lib::Messages& messages, QWidget* main_window,
             const std::filesystem::path& users_root, std::string_view uname, int level,
             const std::filesystem::path& rspath);

}  // namespace ui
