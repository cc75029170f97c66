/*
 * Runs the hand-over command from start to finish: the tables are opened, the engine and the
 * program object are built over them, and the window is run modally on top. All of these are
 * locals of ts2to, and the later ones hold pointers or references to the earlier ones, so their
 * order of declaration matters. A table that does not open or a failed begin ends the command with
 * a message, while a failure to install the report layout is only reported.
 */
#include "ui/flows/handover/ts2to_command.h"

#include <QWidget>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "data/table_opening/run_tables.h"
#include "flows/handover/av2faerr_layout.h"
#include "lib/values/text_helpers.h"
#include "output/report_join.h"
#include "transactions/line_writer/firm_negative_stock.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/flows/handover/ts2to_window.h"
#include "ui/output/qt_page_device.h"

namespace ui {

namespace {

// The hand-over's tables, under the aliases the engine and the program read.
constexpr std::pair<const char*, const char*> kTables[] = {
    {"stoc", "stoc"},  {"kstoc", "kstoc"},   {"fismat", "fmdc"},
    {"tran", "tran"},  {"fisdoc", "fisdoc"}, {"fetr_", "fetr"},
    {"lopa", "lopad"}, {"lopae", "lopae"},   {"intrfac", "intrfac"}};

}  // namespace

void ts2to(Ts2toCommandEnv env) {
  hide_menu_popups();
  if (env.app.issqs()) {
    env.messages.warn(std::string(kTs2toLocalOnly));
    return;
  }
  const std::string dpath = env.app.folder(data::FolderRole::dpath);
  const std::string rpath = env.app.folder(data::FolderRole::rpath);
  data::RunTables tables(env.session);
  for (const auto& [name, alias] : kTables) {
    // The first name of a pair is the file, the second the alias: fismat.dbf is opened as fmdc and
    // lopa.dbf as lopad.
    if (rt::Status st = tables.open(dpath + name + ".dbf", alias); !st) {
      env.messages.warn(st.error().message);
      return;
    }
  }
  if (rt::WorkArea* lopad = env.session.area("lopad")) (void)lopad->go_top();
  if (rt::WorkArea* lopae = env.session.area("lopae")) (void)lopae->go_top();
  trans::EngineSettings es;
  es.writer.dpath = dpath;
  trans::read_negative_stock(env.app, env.messages, es.stock);
  const rt::Value uname = env.app.get("uname");
  es.header.docuser = uname.is_text() ? lib::trimmed(uname.text()) : std::string();
  trans::State state;
  trans::Engine engine(env.session, env.messages, state, nullptr, es);
  flows::Ts2toDeps deps;
  deps.session = &env.session;
  deps.messages = &env.messages;
  deps.engine = &engine;
  deps.state = &state;
  deps.layout = es.stock.layout;
  const rt::Value idata = env.app.get("idata");
  // A value that is not a date is passed over, and deps keeps its default.
  if (idata.type() == rt::Type::Date) deps.dates.idata = idata.date();
  flows::Ts2to program(deps);
  if (rt::Status st = program.begin(); !st) {
    env.messages.ww(0);
    env.messages.warn(st.error().message);
    return;
  }
  if (rt::Status st = flows::install_av2faerr(rpath); !st) env.messages.warn(st.error().message);
  QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  // Inside namespace ui this is the window's own Ts2toDeps, a different type from the
  // flows::Ts2toDeps filled above.
  Ts2toDeps wdeps;
  wdeps.env.messages = &env.messages;
  wdeps.env.user_level = env.app.ulevel();
  wdeps.session = &env.session;
  wdeps.hosts = &env.hosts;
  wdeps.rpath = rpath;
  wdeps.report = output::report_run(context);
  {
    Ts2toWindow w(program, std::move(wdeps), env.parent);
    w.exec();
  }
  // These two aliases are not in kTables, so the opening loop never handed them to tables. The
  // block above has already destroyed the window, whose lists browse them.
  tables.track("erori");
  tables.track("avize");
}

void add_ts2to_command(shell::Program& program, Ts2toCommandEnv env) {
  // The copy of env still holds references, so the app, session, messages and hosts must outlive
  // the registered command.
  program.commands().add("do ts2to", [env] { ts2to(env); });
}

}  // namespace ui
