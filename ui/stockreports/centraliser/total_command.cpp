/*
 * Runs the centraliser from start to finish: it chooses a source for the figures, fills the
 * dependencies of a stock::Centraliser, shows the modal window on it and closes the "total" work
 * area afterwards. The source is the local folder, the server, or local copies of the server's
 * tables when the firm is large and the settings ask for it. Almost everything lives on the stack
 * of total() and is linked by raw pointers and references, so the order of declaration matters.
 */
#include "ui/stockreports/centraliser/total_command.h"

#include <QShortcut>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "data/network/network_status.h"
#include "data/sql/commands/sqcmd.h"
#include "data/sql/connection/sqs.h"
#include "data/table_opening/folder_roles.h"
#include "lib/settings/astrucfg.h"
#include "lib/values/text_helpers.h"
#include "lib/window_hooks/log_file.h"
#include "output/listing.h"
#include "output/report_join.h"
#include "shell/back_end/firm_catalogue.h"
#include "stockreports/movement_totals/centraliser.h"
#include "stockreports/movement_totals/centraliser_clone.h"
#include "stockreports/movement_totals/total_layout.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/grid/windows/log_editor.h"
#include "ui/output/listing_window.h"
#include "ui/output/qt_page_device.h"
#include "ui/stockreports/centraliser/total_window.h"

namespace stockui {

namespace {

// The trailing slash is part of the result because callers append file names directly. The
// error_code overload reports a failure to read the folder through ec instead of throwing.
std::string session_folder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string() + "/";
}

// What the centraliser of a firm on the server learnt of its size.
struct LargeFirm {
  bool big = false;     // above the limit: Ctrl+O opens the log
  bool cloned = false;  // the figures come from local copies
  std::string log_path;
};

// The server's figures, or above the limit with the clone mode "csv" those of local copies of
// its tables, made in the session's folder. A copy that fails is said and the figures are read
// from the server.
std::unique_ptr<stock::MovementSource> server_source(TotalCommandEnv& env,
                                                     rt::odbc::Connection& server,
                                                     LargeFirm& large) {
  large.log_path = session_folder() + "total_log.txt";
  auto lines = stock::server_lines(server);
  // A failed count is treated like a small firm and reads straight from the server. A count equal
  // to kCloneAbove is not yet large.
  if (!lines || *lines <= stock::kCloneAbove) return stock::server_movements(server);
  // Set before the clone mode is looked at, so the log shortcut also exists when copying is not
  // wanted or fails; cloned becomes true only after the copies are made.
  large.big = true;
  lib::ASTRUCFG settings(env.app.folder(data::FolderRole::ppath));
  settings.osettings().check();
  const std::string mode = settings.text("dclone");
  if (!stock::clone_wanted(*lines, mode)) return stock::server_movements(server);
  // Each failing step below returns through this, so the user gets a warning and still a usable
  // source rather than none.
  auto failed = [&](const rt::Error& e) {
    env.messages.warn(e.message);
    return stock::server_movements(server);
  };
  auto catalogue = shell::server_catalogue(shell::server_profile(env.app), env.app.key_macros());
  if (!catalogue) return failed(catalogue.error());
  // The catalogue is filled for these tables before it is handed to the clone step; the first
  // failure ends the loop and falls back to the server.
  for (const char* t : {"stoc", "tran", "tran_tsi", "fisdoc", "kstoc"}) {
    if (auto s = catalogue->fill(t); !s) return failed(s.error());
  }
  const std::string work = session_folder() + "_total/";
  std::error_code ec;
  std::filesystem::create_directories(work, ec);
  sql::SqcmdEnv sqcmd{env.session, env.messages, env.sqs ? env.sqs() : nullptr};
  const std::string client = settings.text("sopth");
  const std::string sent = settings.text("sopth1");
  // A non-empty "sopth1" is used as the second path; otherwise "sopth" serves for both.
  stock::CentraliserClone c{
      sqcmd, *catalogue, mode, work, client, sent.empty() ? client : sent, large.log_path};
  if (auto s = stock::clone_centraliser_tables(c); !s) return failed(s.error());
  large.cloned = true;
  env.messages.sayc(stock::kLogHint);
  return stock::cloned_movements(work, server);
}

}  // namespace

// Blocks until the window is closed. That is why the callbacks below may capture env by reference,
// although it is this function's own copy.
void total(TotalCommandEnv env) {
  ui::hide_menu_popups();
  const std::string dpath = env.app.folder(data::FolderRole::dpath);
  std::unique_ptr<stock::MovementSource> source;
  LargeFirm clone;
  rt::odbc::Connection* server = nullptr;
  if (env.app.issqs()) {
    sql::SQS* sqs = env.sqs ? env.sqs() : nullptr;
    if (sqs) server = sqs->connection();
    // An open connection is reused. Only without one is a connect tried, and the pointer is then
    // read again because the first read gave null.
    if (!server && sqs && sqs->doconnect()) server = sqs->connection();
    if (!server) {
      env.messages.warn("Nu exista legatura cu serverul.");
      return;
    }
    source = server_source(env, *server, clone);
  } else {
    source = stock::local_movements(dpath);
  }
  // Declared before the centraliser, which gets a pointer into it, so it is destroyed later. It
  // stays empty, and the pointer null, when nwork() is false.
  std::optional<data::NetworkStatus> status;
  if (env.app.nwork())
    status.emplace(env.session, env.messages, data::StationId{env.app.mname(), env.app.usno()});

  stock::CentraliserDeps deps;
  deps.session = &env.session;
  deps.messages = &env.messages;
  // A raw pointer: source keeps ownership and must outlive the centraliser.
  deps.source = source.get();
  deps.target.dpath = dpath;
  deps.target.status = status ? &*status : nullptr;
  deps.target.server = server;
  deps.period_right = [&env] { return env.rights.passw_a("ID_PERV", "CENTRALIZATOR"); };
  deps.closed = [&env](rt::Date d) { env.app.set("idata", rt::Value::date(d)); };
  deps.today = rt::Date::today();
  deps.cloned = clone.cloned;
  stock::Centraliser c(std::move(deps));
  if (rt::Status s = c.env(); !s) {
    env.messages.ww(0);
    env.messages.warn(s.error().message);
    return;
  }
  const std::string rpath = env.app.folder(data::FolderRole::rpath);
  // A layout that cannot be installed is only warned about, and the window still opens.
  if (rt::Status s = stock::install_total_layout(rpath); !s) env.messages.warn(s.error().message);
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  const output::ReportRun report = output::report_run(context);
  // Runs at each listing request and builds a new Lis and window, while sharing the report run and
  // device set up above.
  auto listing = [&] {
    output::LisCaller caller;
    caller.rpath = rpath;
    caller.repof = std::string(stock::kTotalReport);
    caller.msg = std::string(stock::kTotalPrintMessage);
    caller.alias = "total";
    output::Lis lis(caller, report, env.messages);
    ui::LisWindow w(lis, env.parent);
    w.exec();
  };
  const rt::Value pvar = env.app.get("pvar");
  // The returnables fields are enabled only for a text value "ik", ignoring surrounding blanks;
  // any other type gives false without text() being read.
  const bool returnables = pvar.is_text() && lib::trimmed(pvar.text()) == "ik";
  {
    // The inner scope destroys the window before the work area it may have listed from is closed.
    TotalWindow w(c, listing, returnables, env.parent);
    if (clone.big) {
      // Above the limit Ctrl+O opens the copies' log at its end while the window is open.
      auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &w);
      const lib::TextEditor editor = grid::log_editor(env.messages, &w);
      // Editor and path are captured by value. The shortcut belongs to the window, so it goes away
      // with it.
      QObject::connect(key, &QShortcut::activated, &w, [&env, editor, path = clone.log_path] {
        if (rt::Status s = lib::modilog(editor, path); !s) env.messages.warn(s.error().message);
      });
    }
    w.exec();
  }
  if (rt::WorkArea* cur = env.session.area("total")) (void)env.session.close(cur->number());
}

// The environment is copied into the command, but its references are not deep copies: app,
// session, messages and rights must outlive the registry.
void add_total_command(shell::CommandRegistry& commands, TotalCommandEnv env) {
  commands.add("do total", [env] { total(env); });
}

}  // namespace stockui
