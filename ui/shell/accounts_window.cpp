#include "ui/shell/accounts_window.h"

#include "lib/messages/messages.h"
#include "ui/base/forms/protected_fields.h"

namespace ui {

AccountsWindow::AccountsWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                               QWidget* parent)
    : grid::Frmgw(env, session, hosts, "brstatii", parent) {
  const bool root = env.user_level == 1;
  grsource = std::string(shell::kAccountsViewAlias);
  set_hfieldlist(",parola,");
  help_topic = std::string(kAccountsHelpTopic);
  fullheight = true;
  shrink = true;
  userfont = true;
  fillarray("", "statia", "statia", 60, root);
  fillarray("", "cont", "cont", 60, root);
  fillarray("", "parola", "parola", 40, root);
  fillarray("", "descr", "description", 50, root);
  fillarray("", "ip", "ip", 50, root);
}

void AccountsWindow::readwh() {
  grid::Frmgw::readwh();
  if (rt::WorkArea* a = session().area(shell::kAccountsViewAlias); a && a->reccount() > 0) {
    (void)a->go(1);
  }
  const int level = env().rights ? env().rights->hfieldslevel() : kDefaultHiddenFieldsLevel;
  set_ulevel(level + 1);
}

rt::Status brstatii(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                    const lib::SettingsKey& key, const StationsSetup& setup) {
  session.close_all();
  auto view = shell::AccountsView::open(session, setup.upath);
  if (!view) {
    if (env.messages) env.messages->ww(-1, view.error().message);
    session.close_all();
    return view.error();
  }
  rt::Status result;
  {
    AccountsWindow w(env, session, hosts);
    w.vzhelp_path = setup.vzhelp_path;
    w.userdir = setup.userdir;
    w.scxf = "brstatii";
    (void)grid::br_fgw(w, kAccountsWindowTitle);
  }
  if (env.messages) {
    result = view->close(*env.messages, key, env.user_level.value_or(0));
    if (!result) env.messages->ww(-1, result.error().message);
  }
  session.close_all();
  return result;
}

}  // namespace ui
