/*
 * Shows the users table as a grid and sends each edit through the users' own write rules. brusers
 * opens the table, builds a UserAdmin and a UsersGrid on it and runs the window. An edited cell
 * arrives in t_valid, which writes through UsersGrid and hands the cursor's value back to the
 * grid. After the window has gone, closing the UsersGrid yields the status that brusers returns.
 */
#include "ui/shell/users_grid_window.h"

#include "data/table_opening/folder_roles.h"
#include "lib/messages/messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"
#include "ui/base/forms/protected_fields.h"

namespace ui {

UsersGridWindow::UsersGridWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                                 shell::UsersGrid& grid, QWidget* parent)
    : grid::Frmgw(env, session, hosts, "brusers", parent), users_(grid) {
  const bool root = env.user_level == 1;
  grsource = std::string(shell::kUsersGridAlias);
  hostproc = "login";
  // This list and hclick_list name columns by heading, not by field: "parola" is the heading of
  // pw, "grup" that of ugrup. A changed heading has to be changed there too.
  set_hfieldlist(",parola,protpath,");
  help_topic = std::string(kUsersGridHelpTopic);
  fullheight = true;
  shrink = true;
  userfont = true;
  set_total_band(true);
  total_band_height = 24;
  hclick_quickorder = true;
  hclick_list = ",Nume,nivel,grup,";
  fillarray("", "name", "Nume", 30, root, ".");
  fillarray("", "pw", "parola", 30, root, ".");
  fillarray("", "level", "nivel", 30, root, ".");
  fillarray("", "ugrup", "grup", 30, root, ".");
  fillarray("", "ppdir", "gest_favorit", 30, root, ".");
  fillarray("", "protpath", "protpath", 30, root, ".");
  fillarray("", "usfont", "font", 30, root, ".");
}

// The level is set after the base call, so this value is the one that stands. A hidden-fields
// level of 2 gives 3; without a rights object the default constant is used.
void UsersGridWindow::readwh() {
  grid::Frmgw::readwh();
  const int level = env().rights ? env().rights->hfieldslevel() : kDefaultHiddenFieldsLevel;
  set_ulevel(level + 1);
}

bool UsersGridWindow::t_valid(grid::HostCall& call) {
  rt::WorkArea* c = session().area(shell::kUsersGridAlias);
  // With no cursor or no current row there is nothing to write to, so the edit is refused.
  if (c == nullptr || c->eof()) return false;
  const std::string field = fieldname(call.column);
  std::string text;
  if (call.value.is_text()) {
    text = call.value.text();
  } else if (call.value.is_number()) {
    // A fraction stays a fraction, so that the level's check refuses it rather than a rounded
    // level being written.
    const rt::Decimal d = call.value.number();
    // 3.00 equals its rounded value and becomes "3"; 2.5 does not and stays "2.5".
    text = d == d.round(0) ? d.to_string(0) : d.to_string();
  }
  const rt::Status st = users_.write(c->recno(), field, text);
  if (!st) {
    if (messages()) messages()->ww(-1, st.error().message);
    return false;
  }
  // The cursor holds what the table holds now; the grid writes that back unchanged.
  auto now = c->value(field);
  if (now) call.value = *now;
  return true;
}

rt::Status brusers(FormEnv env, shell::App& app, rt::Session& session,
                   const grid::HostRegistry& hosts, const UsersGridSetup& setup) {
  auto fail = [&](const rt::Error& e) -> rt::Status {
    if (env.messages) env.messages->ww(-1, e.message);
    session.close_all();
    return e;
  };
  // Checked before anything is closed, so this failure leaves the caller's tables open. Everything
  // below may then use the pointer.
  if (env.messages == nullptr) {
    return rt::Error(rt::err::kFunctionArgument, "brusers: no message interface");
  }
  session.close_all();
  rt::UseOptions o;
  o.alias = std::string(shell::kUsersTable);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto users = session.use(shell::users_path(setup.u_path), o);
  if (!users) return fail(users.error());
  shell::UserAdmin admin(app, session, *env.messages, **users,
                         shell::Editor{app.uname(), app.ulevel()});
  auto grid = shell::UsersGrid::open(admin);
  if (!grid) return fail(grid.error());
  // Must be set before the window is built, because its constructor reads user_level for the
  // columns.
  env.user_level = admin.editor().level;
  {
    // The window refers to `*grid`, so the inner block ends its life before the grid is closed.
    UsersGridWindow w(env, session, hosts, *grid);
    w.vzhelp_path = setup.vzhelp_path;
    w.userdir = setup.userdir;
    w.scxf = "brusers";
    (void)grid::br_fgw(w, kUsersGridTitle);
  }
  // A failed close is reported and returned, but the session's tables are closed all the same.
  const rt::Status closed = grid->close(setup.server);
  if (!closed) env.messages->ww(-1, closed.error().message);
  session.close_all();
  return closed;
}

}  // namespace ui
