// ui::LfvcfgWindow (`lfvcfg_scx`): the window of printing::Lfvcfg. The boxes of the print
// configuration row (captioned as the configuration grid's columns), the options "lista de
// preg." (`lfv_preg`), "informatii client" (`lfv_icli`), "restrictie adaos" (`rad_rad`) and
// "nr.contr apare in nota" (`rad_cnota`), and "Ok". The two guarded boxes show what the logic
// answers to a click, so a refused password leaves them as they were. Closing the window, by
// "Ok" or its close box, takes the boxes into the row and writes everything (Lfvcfg::close),
// showing what could not be written.
#pragma once

#include <QDialog>
#include <memory>

#include "printing/config/lfvcfg.h"
#include "ui/printing/print_config_row_boxes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui {

class LfvcfgWindow : public QDialog {
 public:
  LfvcfgWindow(printing::Lfvcfg& cfg, lib::Messages& messages, QWidget* parent = nullptr);

  // By object name: boxes "rfile", "port", "pp"; numbers "hi", "of", "tm", "nrex", "mxpoz",
  // "format"; checks "duplex", "contract", "lfv_preg", "lfv_icli", "rad_rad", "rad_cnota".
  QLineEdit* box(const char* name) const;
  QSpinBox* number(const char* name) const;
  QCheckBox* check(const char* name) const;
  QPushButton* ok() const { return ok_; }

  void done(int r) override;

 private:
  void take_row();
  printing::Lfvcfg& cfg_;
  lib::Messages& messages_;
  std::unique_ptr<PrintConfigRowBoxes> boxes_;
  QPushButton* ok_;
  bool closed_ = false;
};

// lfvcfg: loads the configuration of the invoice form `form` and range type `tipd` and shows
// the window modally over `parent`; what cannot be read is shown and no window opens.
void lfvcfg(printing::Lfvcfg& cfg, std::string_view form, std::string_view tipd, lib::Messages& messages,
            QWidget* parent);

}  // namespace ui
