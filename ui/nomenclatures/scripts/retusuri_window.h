// ui::RetusuriWindow, "RETUSURI" (the form of class `retusuri_`, no window menu box): the list
// of the user scripts of a partner card over nom::UserScripts.
//
// - the list of names: moving in it makes that row current and shows its description and its
//   configuration text; "log" is enabled only for a row with a log; entering the list sets
//   rtname; a double click presses "Start"; while the list has the focus a right click acts as
//   Ctrl+Enter, which presses "Start" too;
// - under the list the description, read-only, with its vertical scroll bar;
// - "Start", "Renunta" (closes the list), "Config";
// - under the buttons the configuration text, read-only (status text "DUBLU CLICK:
//   <Config>"); a double click on it presses "Config";
// - "log".
// After "Start" and "Config" the configuration text is shown again.
//
// "Config" shows the configuration table in a browse window titled with the row's program and
// " - config", every column editable; the window takes the browse as a function so that the
// caller chooses it (retusuri_browse() is the browse of the program).
//
// Object names for tests: "retusuri", "lst", "descr", "start", "renunta", "config", "cfgtxt",
// "log".
#pragma once

#include <string>

#include "nomenclatures/scripts/user_scripts.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class RetusuriWindow : public Frm {
 public:
  RetusuriWindow(FormEnv env, nom::UserScripts& scripts, nom::UserScripts::ConfigBrowse browse,
                 QWidget* parent = nullptr);

  void start_click();
  void config_click();
  void log_click();

  QListWidget& lst() { return *lst_; }
  QPlainTextEdit& descr() { return *descr_; }
  QPlainTextEdit& cfgtxt() { return *cfgtxt_; }
  QPushButton& log_button() { return *log_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fill();
  void row_changed(int row);
  void show_row();

  nom::UserScripts& scripts_;
  nom::UserScripts::ConfigBrowse browse_;
  std::vector<int32_t> recnos_;
  QListWidget* lst_ = nullptr;
  QPlainTextEdit* descr_ = nullptr;
  QPlainTextEdit* cfgtxt_ = nullptr;
  QPushButton* log_ = nullptr;
  bool focused_by_press_ = false;  // the list's focus came with the press being delivered
};

// The configuration browse of the program: a browse window over the selected alias with every
// column editable; true when closed with "Ok".
nom::UserScripts::ConfigBrowse retusuri_browse(FormEnv env, rt::Session& session,
                                               const grid::HostRegistry& hosts, QWidget* parent);

}  // namespace ui
