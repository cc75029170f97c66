// ui::ResultViewerWindow: the result viewer's window (prezult1's form): a read-only grid of
// every field of the alias, the filter box and the picture buttons, bound to a ResultView that
// holds every rule. Header click: ordering; right click: the quick filter's pick list "Filtru
// rapid"; Ctrl + right click: freeze up to the column; Alt + right click: filled / empty rows.
// Closing the window writes the option file. `prezult` shows it modally over the alias.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "ui/result/result_view.h"

class QLineEdit;
class QTableView;
class QToolButton;

namespace ui {

class WorkAreaModel;

class ResultViewerWindow : public QDialog {
 public:
  // `level`: the user's level; below 3 the caption is the table's full file name.
  ResultViewerWindow(std::unique_ptr<ResultView> view, rt::WorkArea& area, int level,
                     QWidget* parent = nullptr);
  ~ResultViewerWindow() override;

  ResultView& view() { return *view_; }
  QTableView* grid() const { return grid_; }
  QLineEdit* filtexpr() const { return filtexpr_; }
  QToolButton* button(const char* name) const;

  // What the header's mouse events do, for column `column` (0-based).
  void header_clicked(int column);
  void header_right_clicked(int column, Qt::KeyboardModifiers modifiers);
  // The caption the header shows for a column (the field in capitals, marked while ordered).
  QString header_caption(int column) const;
  // Reads the rows again and shows the view's state on the buttons.
  void refresh();

 protected:
  void done(int r) override;

 private:
  void filter_box_left();
  void update_buttons();
  std::string field(int column) const;

  std::unique_ptr<ResultView> view_;
  rt::WorkArea& area_;
  WorkAreaModel* model_;
  QTableView* grid_;
  QLineEdit* filtexpr_;
};

// prezult: the viewer over the selected work area, shown modally; meanwhile the main window's
// caption ends with " [ALIAS]". The ordering index goes to `rspath`, the option file to the
// user's folder under `users_root`. Nothing happens when no table is selected.
void prezult(rt::Session& session, Messages& messages, QWidget* main_window,
             const std::filesystem::path& users_root, std::string_view uname, int level,
             const std::filesystem::path& rspath);

}  // namespace ui
