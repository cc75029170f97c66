// The login windows drawn with Qt: the login window `u_log` (its touch variant when the
// screen says so), the new-user window of the first start and the folder dialog. Each window
// is modal; the logic of shell::Login decides what a choice means.
//
// The name box offers the list of users ("frmk", title "Utilizatori"): leaving the box after
// typing a name that is not listed opens it on the first name that begins with the text, as do
// a right click and Ctrl+Enter; Enter, Escape or a double click take its current row, whose
// name fills the box and whose level shows, and empty the password box.
//
// Object names for tests and scripts: "u_log", "name", "pw", "level", "chk_accountpass",
// "ok", "renunta", "frmk", "frmk_grid"; "u_new", "new_name", "new_pw", "new_pwc", "new_level",
// "new_group", "adauga", "new_renunta".
#pragma once

#include <QWidget>

#include "shell/users/login.h"

namespace ui {

class QtLoginWindows : public shell::LoginWindows {
 public:
  explicit QtLoginWindows(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<std::string> choose_folder(std::string_view title) override;
  std::optional<shell::LoginAttempt> ask_login(const shell::LoginScreen& screen) override;
  std::optional<shell::NewUser> ask_new_user(const shell::NewUserScreen& screen) override;

 private:
  QWidget* parent_;
};

}  // namespace ui
