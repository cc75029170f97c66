// stockui::OfferTableWindow: the offer's rows (the cursor ofpdb) in a table before they are
// printed ("Tabel" ticked in the offer's configuration). The price cells can be changed; Delete
// (or "Sterge") marks the current row deleted, and again takes the mark off; marked rows are
// not printed. "Listare" goes on to the print, Escape or "Renunta" gives it up.
#pragma once

#include <QDialog>

#include "runtime/session/session.h"

class QTableWidget;

namespace stockui {

class OfferTableWindow : public QDialog {
 public:
  OfferTableWindow(rt::Session& session, QWidget* parent = nullptr);
  QTableWidget* table() const { return table_; }
  // Marks or unmarks the row (0-based) of the table and its record.
  void toggle_deleted(int row);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void fill();
  void take(int row, int column);
  rt::Session& session_;
  QTableWidget* table_;
  bool filling_ = false;
};

}  // namespace stockui
