// ui::DoxferWindow: the window "TRANSFER DATE LA SQL-SERVER" of the bulk transfer
// (sql::doxfer holds the rules). start() runs the transfer; each change of a table's state
// updates its row of the page "STARE FISIERE" (ncrt, activ, file, rcc, status, time, log) and
// lets the window answer its buttons, so "Stop" or Ctrl+Enter end the run at the next change.
// A finished table adds its entry to the run log. Row colours tell the progress: red
// (222, 0, 0) when the table's log begins with "ERROR"; else grey by the length of the status
// codes: (144, 144, 144) below 3, (122, 122, 122) below 6, (88, 88, 88) at 6, (44, 44, 44)
// above. The total row is bold. A double click on the run log writes it to acstruxlog.txt in
// the data folder and opens that file read only. "Ok" closes; log() is the run log.
#pragma once

#include <QPointer>
#include <string>

#include "data/sql/server_rows/doxfer.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/dialogs/frmtxt.h"
#include "ui/base/forms/frm.h"

class QPlainTextEdit;
class QTableWidget;

namespace ui {

class DoxferWindow : public Frm {
 public:
  DoxferWindow(FormEnv env, sql::DoxferEnv transfer, QWidget* parent = nullptr);

  // Runs the transfer (once).
  const sql::DoxferResult& start();
  const std::string& log() const { return result_.log; }
  void stop() { go_ = false; }

  QTableWidget* files() const { return files_; }
  QPlainTextEdit* run_log() const { return run_log_; }
  Cmd* ok_button() const { return ok_; }
  Cmd* stop_button() const { return stop_; }
  // Writes the run log to acstruxlog.txt and opens it (what a double click does).
  void open_log();
  Frmtxt* log_window() const { return log_window_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_row(const sql::XferTable& t);
  void show_total();

  sql::DoxferEnv transfer_;
  sql::DoxferResult result_;
  std::vector<sql::XferTable> rows_;
  bool go_ = true;
  bool started_ = false;
  QTableWidget* files_ = nullptr;
  QPlainTextEdit* run_log_ = nullptr;
  Cmd* ok_ = nullptr;
  Cmd* stop_ = nullptr;
  QPointer<Frmtxt> log_window_;
};

}  // namespace ui
