// brusers: the users grid "UTILIZATORI", a modal grid window with a help pane over the rows of
// shell::UsersGrid (a cursor, never the users table itself): root sees every user, anyone else
// only the rows he may reach, so an administrator never sees a root row. Its columns Nume,
// parola, nivel, grup, gest_favorit, protpath and font are editable for root only, and every
// cell typed goes to the table through the user administration's rules (a password stored
// hashed; the parola column never shows one). parola and protpath are protected columns that
// start masked (the window's level is the protected-field level plus one at activation). A
// click on the header of Nume, nivel or grup orders the grid by it. Deletion marks are shown;
// on closing they reach the table and the question over the marked rows is asked.
#pragma once

#include <optional>
#include <string>

#include "runtime/base/error.h"
#include "shell/users/users_grid.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {

inline constexpr std::string_view kUsersGridTitle = "UTILIZATORI";
inline constexpr std::string_view kUsersGridHelpTopic = "Utilizatori - tabel";

class UsersGridWindow : public grid::Frmgw {
 public:
  // The cursor of `grid` must be open in `session`.
  UsersGridWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                  shell::UsersGrid& grid, QWidget* parent = nullptr);

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;

 private:
  shell::UsersGrid& users_;
};

struct UsersGridSetup {
  std::string u_path;       // the users folder, which holds users.dbf
  std::string vzhelp_path;  // the help table (empty: no help pane)
  std::string userdir;      // the user's folder for the grid's layout (empty: none kept)
  bool server = false;      // the SQL back end is on: no deletion question on closing
};

// brusers: closes all tables, opens the users table shared, shows the window for the session
// user of `app` as editor, then its closing step and closes all tables. An error of the
// opening or of the closing is shown on the status line and returned.
rt::Status brusers(FormEnv env, shell::App& app, rt::Session& session,
                   const grid::HostRegistry& hosts, const UsersGridSetup& setup);

}  // namespace ui
