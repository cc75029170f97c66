// ui::TableWindow (`tabel`): the plain table window of the result viewer: every field of the
// alias in a read-only browse (no changes, no new rows, no deletions), named "tabel_" + alias.
// Ctrl+F opens the find dialog ("find", its text box "find_text"): Enter there runs the search
// from the current cell and closes the dialog; Ctrl+G looks for the next occurrence. A text
// not found is told on the status line and leaves the current cell where it was.
// Its layout (size, column widths and order) is kept under its name when it closes and taken
// back by the next table window of that name while the program runs.
#pragma once

#include <QDialog>
#include <QString>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/work_area.h"

class QTableView;

namespace ui {

inline constexpr std::string_view kNotFound = "Expresie negasita..";

class WorkAreaModel;

class TableWindow : public QDialog {
 public:
  // `messages` may be null: a text not found is then not told.
  TableWindow(rt::WorkArea& area, lib::Messages* messages, QWidget* parent = nullptr);

  QTableView* grid() const { return grid_; }
  // Searches the text (again: from just after the current cell); false when not found.
  bool find(const QString& text, bool again);
  // The find dialog, modal: Enter searches and closes it, Esc closes it.
  void open_find();
  const QString& last_text() const { return last_; }

 protected:
  void done(int r) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool key(QKeyEvent& e);

  rt::WorkArea& area_;
  lib::Messages* messages_;
  WorkAreaModel* model_;
  QTableView* grid_;
  QString last_;
};

}  // namespace ui
