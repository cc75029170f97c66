// stockui::BalanceWindow: the dialog of the stock balance (`dtlpgr`) over a started
// stock::StockBalance. Its boxes: the title line, "Perioada:" (txtDat1 - txtDat2), "Gestiune:"
// (txtLopa, with the box "tot" chkTotl), "Grupa:" (txtGrupa, with chkTotg); its buttons "OK"
// (the default), "Renunta" and "Config".
//
// A start date before the first document is refused in its box; a changed date marks the
// summaries to recompute. A place or group box whose text changed on leaving, or a right
// click or Ctrl+Enter in it, opens its pop-up list (lpksoabl: the places with "[CUSTO]" or
// "[TERTI]" after the name; grksoabl: the groups with their code), standing on the first entry
// that begins with the typed text (case counts). "OK" recomputes what is marked, totals again
// and opens the listing dialog over balsto; the balance dialog stays open. "Config" (global
// balance only) opens the options "fara stocul nemiscat" and "fara stocul zero" and totals
// again. "Renunta" closes the dialog.
#pragma once

#include <QDialog>
#include <string>

#include "output/listing.h"
#include "stockreports/stock_balance/stock_balance.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace stockui {

struct BalanceWindowDeps {
  lib::Messages* messages = nullptr;
  rt::Session* session = nullptr;
  std::string rpath;         // the report folder
  output::ReportRun report;  // what the listing dialog's Start runs
};

class BalanceWindow : public QDialog {
 public:
  BalanceWindow(stock::StockBalance& balance, BalanceWindowDeps deps, QWidget* parent = nullptr);

  // pbv: 1 OK, 2 Renunta, 3 Config.
  void pbv(int button);

 protected:
  void reject() override { pbv(2); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  bool take_dates();
  void pick_place();
  void pick_group();
  void config();

  stock::StockBalance& b_;
  BalanceWindowDeps deps_;
  QLineEdit *dat1_, *dat2_, *lopa_, *grupa_;
  QCheckBox *totl_, *totg_;
  std::string on_entry_;
};

}  // namespace stockui
