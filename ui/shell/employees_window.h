// angajati: the employees window "ANGAJATI", a modal full-screen grid window over the
// employees table of the users folder (shell/users/employees.h), every column editable. The table is
// opened exclusively when it can be (the title is then italic and deletion marks are asked
// about on closing), else shared; passive rows are grey. Choosing a user name on an active row,
// or clearing `pasiv` on a row, makes every other row of that user name passive. "Adauga"
// appends a row dated today and opens the drop-down of the user names on it.
#pragma once

#include <QStringList>
#include <string>

#include "runtime/base/error.h"
#include "ui/grid/windows/help_pane_window.h"

class QPushButton;

namespace ui {

inline constexpr std::string_view kEmployeesTitle = "ANGAJATI";
inline constexpr std::string_view kEmployeesInUse = "Angajati.dbf este folosit";

class EmployeesWindow : public grid::Frmgw {
 public:
  // The employees table must be open under `angajati` in `session`.
  EmployeesWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                  bool exclusive, QWidget* parent = nullptr);

  QPushButton& add_button() { return *add_; }
  // "Adauga": a new row dated today, the grid on its user name.
  void adauga();
  bool t_valid(grid::HostCall& call) override;
  void ck_valid(grid::HostCall& call) override;

 protected:
  void readwh() override;

 private:
  bool exclusive_;
  QStringList names_;  // the user names of the drop-down
  QPushButton* add_ = nullptr;
};

// angajati: closes all tables, opens users and the employees table (exclusively, else shared;
// neither: "Angajati.dbf este folosit" and nothing more), runs the window, then in exclusive
// mode asks "Se vor sterge <n> pozitii, confirmati?" for the marked rows and packs on Yes;
// closes all tables.
rt::Status angajati(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const std::string& users_folder);

}  // namespace ui
