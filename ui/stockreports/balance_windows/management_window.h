// stockui::ManagementWindow: the dialog of the management report over a started
// stock::ManagementReport: `dtlp` per place ("Gestiune:" txtLopa, then "Perioada:" txtDat1 -
// txtDat2) or `dt` for the firm (the period only), and the buttons "OK" and "Renunta".
//
// The place box opens its lookup "Loc_pastrare" (place_lookup.h) on a right click,
// Ctrl+Enter or a changed text. The period is not checked. "OK" opens the listing dialog over
// totaldoc for the rows of the period (and place) and the dialog stays open; "Renunta" closes it.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "output/listing.h"
#include "stockreports/management_report/management_report.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/windows/browse_window.h"

class QLineEdit;

namespace stockui {

class PlaceLookup;
class PlaceBox;

struct ManagementWindowDeps {
  ui::FormEnv env;  // of the place lookup
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  lib::Messages* messages = nullptr;
  std::string rpath;
  output::ReportRun report;
};

class ManagementWindow : public ui::Frm {
 public:
  ManagementWindow(stock::ManagementReport& report, ManagementWindowDeps deps,
                   QWidget* parent = nullptr);
  ~ManagementWindow() override;

  // dtlppbv: 1 OK, 2 Renunta.
  void dtlppbv(int button);

 protected:
  void reject() override { dtlppbv(2); }

 private:
  void refresh();
  bool take_dates();

  stock::ManagementReport& r_;
  ManagementWindowDeps deps_;
  std::unique_ptr<PlaceLookup> lookup_;
  PlaceBox* lopa_ = nullptr;
  QLineEdit *dat1_, *dat2_;
};

}  // namespace stockui
