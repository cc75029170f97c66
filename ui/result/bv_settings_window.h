// ui::BvSettingsWindow: the window of conf_bvsettings ("CONFIGURAREA LEGATURII CU BRELVO")
// over a BvSettingsForm: the program's folder, the query set, the query code with what the
// query table says of it (description, class, title, result table), the result table name;
// "Implicit" puts the defaults in the boxes, "Ok" saves and closes, Esc closes unsaved.
#pragma once

#include <QDialog>

#include "ui/result/bv_settings_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {

class BvSettingsWindow : public QDialog {
 public:
  BvSettingsWindow(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages,
                   QWidget* parent = nullptr);

  BvSettingsForm& form() { return form_; }
  QLineEdit* box(const char* name) const;  // "exepath", "set", "cod", "dbf"
  QLabel* info() const { return info_; }   // class, title and result table of the query
  QPlainTextEdit* descr() const { return descr_; }

  void implicit_click();
  void ok_click();

 private:
  void show_props();
  void take_props();
  void show_query();

  BvSettingsForm form_;
  QLabel* info_;
  QPlainTextEdit* descr_;
};

// conf_bvsettings: the window over the child, shown modally over `parent` (what a companion
// button's right click opens for a root user: CmdRelvo::right_click).
void conf_bvsettings(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages, QWidget* parent);

}  // namespace ui
