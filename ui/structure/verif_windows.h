// The windows of the stock verification on the SQL back end (sql::VerifStoc holds the rules):
//
// - VdateWindow: "VERIFICARE DATE", one box per check bound to the verification's flags and
//   the box "tot", which gives the five boxes its value; "Ok" runs the chosen checks and the
//   window stays open; "Renunta" closes it.
// - VerifBrowseWindow: the browse of a check's rows, titled by the check, with the check's
//   first button and "Renunta"; Delete marks the selected row as deleted (shown struck out)
//   or unmarks it; in the stock check's browse Ctrl+S computes dif and stoc1 (CALC1) and the
//   stoc column is highlighted; in the wrong-transfers browse a row whose NEW is 1 is blue
//   (0, 0, 222) when its kind begins with "ts" and (0, 88, 0) otherwise. ok() is true when the
//   window was left with the first button.
// - verif_browser(): a sql::VerifBrowser showing each browse as a modal VerifBrowseWindow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/sql/routines/verif_stoc.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"

class QLabel;
class QTableWidget;

namespace ui {

class VdateWindow : public Frm {
 public:
  VdateWindow(FormEnv env, sql::VerifStoc& verif, QWidget* parent = nullptr);

  Chk* box(int i) const { return boxes_.at(i); }  // 0..4 in check order, 5 "tot"
  Cmd* ok_button() const { return ok_; }
  Cmd* cancel_button() const { return cancel_; }

 private:
  bool* flag(int i) const;
  void show_flags();

  sql::VerifStoc& verif_;
  std::vector<Chk*> boxes_;
  Cmd* ok_ = nullptr;
  Cmd* cancel_ = nullptr;
};

class VerifBrowseWindow : public Frm {
 public:
  VerifBrowseWindow(FormEnv env, const sql::VerifBrowse& browse, rt::odbc::ResultSet& rows,
                    std::vector<bool>& marked, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  Cmd* first_button() const { return first_; }
  Cmd* cancel_button() const { return cancel_; }
  bool ok() const { return ok_; }
  // Marks or unmarks the row as deleted.
  void toggle(int row);
  // The cells again from the rows (after Ctrl+S of the stock check computed dif and stoc1).
  void fill();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  sql::ServerCheck check_;
  rt::odbc::ResultSet& rows_;
  std::vector<bool>& marked_;
  QLabel* title_ = nullptr;
  QTableWidget* table_ = nullptr;
  Cmd* first_ = nullptr;
  Cmd* cancel_ = nullptr;
  bool ok_ = false;
};

sql::VerifBrowser verif_browser(FormEnv env, QWidget* parent = nullptr);

}  // namespace ui
