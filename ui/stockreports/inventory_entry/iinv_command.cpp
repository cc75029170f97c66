/*
 * Collects the settings of an inventory count from the application state into
 * stock::InventoryDeps, then takes one stock::InventoryEntry through open(), the document dialog,
 * start(), the count window and finish(). Both windows work on that same entry by reference, so
 * the document edited in the dialog is the one start() finds. Errors of open(), start() and
 * finish() come out as warnings, and finish() runs even after a failed open().
 */
#include "ui/stockreports/inventory_entry/iinv_command.h"

#include <QWidget>
#include <filesystem>

#include "data/network/network_status.h"
#include "data/table_opening/folder_roles.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/stockreports/inventory_entry/iinv_window.h"

namespace stockui {

namespace {

// A value of another type counts as false; the type is tested first, so logical() is asked only of
// a logical value.
bool flag(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.type() == rt::Type::Logical && v.logical();
}

// The array counts from 1. Entries that are empty or not text are dropped, so a position in the
// result need not match the one in a_doctvm.
std::vector<std::string> doctvm(shell::App& app) {
  std::vector<std::string> out;
  if (rt::Array* a = app.array("a_doctvm")) {
    for (size_t i = 1; i <= a->size(); ++i) {
      auto v = a->get(i);
      if (v && v->is_text() && !v->text().empty()) out.push_back(v->text());
    }
  }
  return out;
}

}  // namespace

void iinv(IinvCommandEnv env) {
  ui::hide_menu_popups();
  data::NetworkStatus status(env.session, env.messages,
                             data::StationId{env.app.mname(), env.app.usno()});
  stock::InventoryDeps d;
  d.session = &env.session;
  d.messages = &env.messages;
  d.dpath = env.app.folder(data::FolderRole::dpath);
  d.kinds_path = env.app.folder(data::FolderRole::ppath) + "fetr.dbf";
  std::error_code ec;
  d.slot = std::filesystem::current_path(ec).string() + "/";
  d.status = &status;
  d.issqs = env.app.issqs();
  d.nwork = env.app.nwork();
  d.bkstz = flag(env.app, "bkstz");
  const rt::Value pvar = env.app.get("pvar");
  // Only the first two characters count.
  d.with_prvp = pvar.is_text() && pvar.text().starts_with("ia");
  d.doctvm = doctvm(env.app);
  const rt::Value uname = env.app.get("uname");
  if (uname.is_text()) d.docuser = uname.text();
  d.today = rt::Date::today();
  // The entry keeps pointers to status and panes. Both are declared before it and so are destroyed
  // after it.
  CalcPanesWindow panes(env.parent);
  d.panes = &panes;
  stock::InventoryEntry entry(std::move(d));
  if (entry.refused()) return;
  auto done = [&](const rt::Status& s) {
    if (!s) env.messages.warn(s.error().message);
  };
  if (rt::Status s = entry.open(); !s) {
    done(s);
    done(entry.finish());
    return;
  }
  int sr = 2;
  {
    // The inner block destroys the dialog before the count window opens; only sr is carried out of
    // it.
    IinvDialog dialog(entry, env.parent);
    dialog.exec();
    sr = dialog.sr();
  }
  if (sr == 1) {
    auto started = entry.start();
    if (!started) {
      done(started.error());
    } else if (*started) {
      // The count window opens only when start() succeeds and also returns true; a plain false
      // skips it without a warning.
      CountWindow w(entry, env.parent);
      w.exec();
    }
  }
  done(entry.finish());
  env.messages.ww(0);
}

void add_iinv_command(shell::CommandRegistry& commands, IinvCommandEnv env) {
  // The command holds its own copy of env, but the app, session and messages inside are references
  // and must outlive the registry.
  commands.add("do iinv", [env] { iinv(env); });
}

}  // namespace stockui
