// ui::PrintSettingsWindow (`lis_cfg`): the print configuration of one printing window, over
// its shell::PrSettings: the printer kind ("Imprimanta DOS" / "Imprimanta Windows", which set
// the port as shell::choose_printer_kind says), the port, graphic reports and the variant with
// header, with the full report name shown as the switches move it. Changes go into the
// settings at once; "Salvare" writes ps_<window>.xml, "Ok" closes.
//
// Object names: "port_t_dos", "port_t_win", "port", "grafic", "antet", "repofp", "salvare", "ok".
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "shell/settings/print_settings.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"

namespace ui {

class PrintSettingsWindow : public Frm {
 public:
  PrintSettingsWindow(FormEnv env, shell::PrSettings& ps, QWidget* parent = nullptr);

 private:
  void show_values();

  shell::PrSettings& ps_;
  QRadioButton* dos_ = nullptr;
  QRadioButton* win_ = nullptr;
  QLineEdit* port_ = nullptr;
  QCheckBox* grafic_ = nullptr;
  QCheckBox* antet_ = nullptr;
  QLabel* repofp_ = nullptr;
};

}  // namespace ui
