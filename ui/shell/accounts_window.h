// brstatii: the stations window "STATII SI UTILIZATORI WINDOWS", a modal grid window with a
// help pane over the view ALL of the workstation accounts database (shell/users/accounts_view.h),
// delete marks shown. Its columns statia, cont, parola, description and ip are editable for
// root only. The password column is a protected field that starts masked (the window's level
// is the protected-field level plus one at activation) and never shows a stored password:
// the cursor holds none, and what root types there replaces that account's password.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "shell/users/accounts_view.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {

inline constexpr std::string_view kAccountsWindowTitle = "STATII SI UTILIZATORI WINDOWS";
inline constexpr std::string_view kAccountsHelpTopic = "Utilizatori - statii";

class AccountsWindow : public grid::Frmgw {
 public:
  // The cursor of shell::AccountsView must be open in `session`.
  AccountsWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 QWidget* parent = nullptr);

 protected:
  void readwh() override;
};

struct StationsSetup {
  std::string upath;        // the users folder, which holds accounts.dbc
  std::string vzhelp_path;  // the help table (empty: no help pane)
  std::string userdir;      // the user's folder for the grid's layout (empty: none kept)
};

// brstatii: closes all tables, opens the view, runs the window, then its closing step
// (AccountsView::close: the deletion question, the writes of root's changes) and closes all
// tables. An error of the opening or of the writes is shown on the status line and returned.
rt::Status brstatii(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const lib::SettingsKey& key, const StationsSetup& setup);

}  // namespace ui
