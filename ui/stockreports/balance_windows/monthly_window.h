// stockui::MonthlyWindow: the form `totalm` of the monthly totals over a started
// stock::MonthlyTotals: "Perioada:" txtDat1 - txtDat2, the box "global" (chkTper) and the
// buttons "OK" and "Renunta".
//
// A date left in its box moves to the first (txtDat1) or last (txtDat2) day of its month.
// "global" ticked prints every month, cleared the months of the period. "OK" opens the
// listing dialog over `total` and the form stays open; "Renunta" closes it.
#pragma once

#include <QDialog>
#include <string>

#include "output/listing.h"
#include "stockreports/monthly_totals/monthly_totals.h"
#include "ui/base/forms/frm.h"

class QCheckBox;
class QLineEdit;

namespace stockui {

struct MonthlyWindowDeps {
  ui::FormEnv env;
  lib::Messages* messages = nullptr;
  std::string rpath;
  output::ReportRun report;
};

class MonthlyWindow : public ui::Frm {
 public:
  MonthlyWindow(stock::MonthlyTotals& totals, MonthlyWindowDeps deps, QWidget* parent = nullptr);

  // TMPBV: 1 OK, 2 Renunta.
  void tmpbv(int button);

 protected:
  void reject() override { tmpbv(2); }

 private:
  void refresh();
  // The date typed in `box` moved to its month's bound; false (told) when it is no date.
  bool take_date(QLineEdit* box, bool first);

  stock::MonthlyTotals& t_;
  MonthlyWindowDeps deps_;
  QLineEdit *dat1_, *dat2_;
  QCheckBox* tper_;
};

}  // namespace stockui
