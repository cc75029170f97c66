// The user edit window `u_edit` ("Date utilizator "), drawn with Qt over shell::UserAdmin,
// which decides every rule: which rows the list offers, what a typed name finds, what Schimba
// and Adaugare write. The window only binds the boxes and forwards the buttons; its enabled
// states follow the editor's level (group, identity data and logon script for root and
// administrators, the employee's name for root).
//
// Object names for tests: "u_edit", "name", "pw", "pwc", "level", "ugrup", "ppdir", "usfont",
// "font", "aname", "cnp", "ci", "script_is", "logon_script", "schimba", "iesire", "adaugare",
// "tranzactii";
// the list "frmgk12" with its grid "frmgk12_grid".
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "shell/users/user_admin.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

struct UserAdminPlaces {
  std::string u_path;           // the users folder: logon scripts live in its user folders
  std::string script_template;  // logon_.bat of the program's start folder
  std::vector<std::pair<std::string, std::string>> firms;  // appdir: firm name, folder
};

class UserAdminWindow : public QDialog {
 public:
  UserAdminWindow(shell::UserAdmin& admin, lib::Messages& messages, UserAdminPlaces places,
                  QWidget* parent = nullptr);

  // Shows the row on screen: its values, empty password boxes, its logon script.
  void show_row(const shell::UserRow& row);

 private:
  void namev();
  void open_list();
  void schimba();
  void adaugare();
  void script_toggled(bool on);
  void script_check();
  void shusfont();

  shell::UserAdmin& admin_;
  lib::Messages& messages_;
  UserAdminPlaces places_;
  std::string script_;
  bool typed_ = false;
  bool pw_edited_ = false;
  QLineEdit* name_;
  QLineEdit* pw_;
  QLineEdit* pwc_;
  QComboBox* level_;
  QLineEdit* ugrup_;
  QComboBox* ppdir_;
  QLineEdit* usfont_;
  QLineEdit* aname_;
  QLineEdit* cnp_;
  QLineEdit* ci_;
  QCheckBox* script_is_;
  QPushButton* script_button_;
  QPushButton* iesire_;
};

// u_edit: opens the users and employees tables of the users folder shared, shows the window
// for the session user as editor, gives the session its own user's values back when it closes
// (loading rows changed them; a level he lowered for himself stays lowered), removes rows marked
// for deletion after confirmation and closes the two tables.
void u_edit(shell::App& app, rt::Session& session, lib::Messages& messages, UserAdminPlaces places,
            QWidget* parent = nullptr);

}  // namespace ui
