// stockui::OfferConfigDialog (`ofpcfg`): "Configurare oferta de pret", the options of the price
// offer (wofp.mem of the firm folder), the offer text of the firm header and the number format
// of the layout ofp. It opens on the options of the file (the defaults without it) and the
// stored offer text, with the enabling rules applied and the focus on the markup percent.
//
// "Confirm" (the default button) checks the price group and the number format, then saves the
// options, writes the format as the picture of the layout's two price fields and the offer
// text into the firm header, and closes; what cannot be written is shown and the dialog stays
// (a firm without its header record keeps the options and the pictures, not the text).
// "Renunta" drops what was typed (the text is read again from the firm header) and closes.
// A refused price group or format is shown when its box is left, and the focus goes back.
#pragma once

#include <QDialog>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/odbc/connection.h"
#include "shell/menu/command_runner.h"
#include "stockreports/stock_list/price_offer.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace stockui {

struct OfferConfigDeps {
  std::string ppath;                       // the firm folder: wofp.mem
  std::string dpath;                       // the data folder: intrfac.dbf on local tables
  rt::odbc::Connection* server = nullptr;  // the firm's database on the server
  std::string report_folder;               // where the layout ofp is
  lib::Messages* messages = nullptr;
};

class OfferConfigDialog : public QDialog {
 public:
  explicit OfferConfigDialog(OfferConfigDeps deps, QWidget* parent = nullptr);

  const stock::OfferOptions& options() const { return o_; }
  const std::string& ofptxt() const { return ofptxt_; }
  std::string help_topic;

  // By object name: radios optNmncl, optStoc, optPcuam, optGrPret, optLei, optValuta, optMax,
  // optMin, optMed; checks chkPretV, chkPretG, chkText, chkRoun1, chkTabel; boxes txtGpr,
  // txtSroun, txtProc, txtOfptxt, txtFmat; buttons cmdConfirm, cmdRenunta.
  template <class T>
  T* at(const char* name) const {
    return findChild<T*>(name);
  }

  void confirm();
  void renunta();

 private:
  void take();     // the controls into the options
  void refresh();  // the options into the controls, the enabling rules applied
  // The price group (txtGpr) or the number format (txtFmat): false when refused.
  bool check_box(const char* name);

  OfferConfigDeps deps_;
  stock::OfferOptions o_;
  std::string ofptxt_;
  std::string refused_;  // the last refused text shown, so a click after it is not told twice
  bool refreshing_ = false;
};

// ofpcfg: the dialog over `parent`, with the help topic "Oferta pret" while it is shown.
void ofpcfg(OfferConfigDeps deps, QWidget* parent);

}  // namespace stockui
