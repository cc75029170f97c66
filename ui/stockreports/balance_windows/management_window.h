// stockui::ManagementWindow: the dialog of the management report over a started
// stock::ManagementReport: `dtlp` per place ("Gestiune:" txtLopa, then "Perioada:" txtDat1 -
// txtDat2) or `dt` for the firm (the period only), and the buttons "OK" and "Renunta".
//
// The place box opens its lookup "Loc_pastrare" (every place, the places that are not own
// drawn in RGB(44, 88, 144)) on a right click, Ctrl+Enter or a changed text, standing on the
// first place whose name, in capitals, begins with the typed text; the chosen row's place is
// taken. The period is not checked. "OK" opens the listing dialog over totaldoc for the rows
// of the period (and place) and the dialog stays open; "Renunta" closes it.
#pragma once

#include <QDialog>
#include <string>

#include "output/listing.h"
#include "stockreports/management_report/management_report.h"

class QLineEdit;

namespace stockui {

struct ManagementWindowDeps {
  lib::Messages* messages = nullptr;
  std::string rpath;
  output::ReportRun report;
};

class ManagementWindow : public QDialog {
 public:
  ManagementWindow(stock::ManagementReport& report, ManagementWindowDeps deps,
                   QWidget* parent = nullptr);

  // dtlppbv: 1 OK, 2 Renunta.
  void dtlppbv(int button);

 protected:
  void reject() override { dtlppbv(2); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  bool take_dates();
  void lookup();

  stock::ManagementReport& r_;
  ManagementWindowDeps deps_;
  QLineEdit* lopa_ = nullptr;
  QLineEdit *dat1_, *dat2_;
  std::string on_entry_;
};

}  // namespace stockui
