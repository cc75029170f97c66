#include "ui/flows/handover/ts2to_command.h"

#include <QWidget>
#include <vector>

#include "data/conditions/condition.h"
#include "data/table_opening/folder_roles.h"
#include "flows/handover/av2faerr_layout.h"
#include "lib/values/text_helpers.h"
#include "output/report_join.h"
#include "runtime/os/environment.h"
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

class OpenedTables {
 public:
  explicit OpenedTables(rt::Session& session) : session_(session) {}
  ~OpenedTables() {
    for (int n : areas_) (void)session_.close(n);
  }
  rt::Status open(const std::string& file, const char* alias) {
    if (session_.area(alias)) return {};
    auto w =
        session_.use(file, rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
    if (!w) return w.error();
    areas_.push_back((*w)->number());
    return {};
  }
  void close_also(const char* alias) {
    if (rt::WorkArea* a = session_.area(alias)) areas_.push_back(a->number());
  }

 private:
  rt::Session& session_;
  std::vector<int> areas_;
};

// The firm's rule for an issue beyond stock, as document entry reads it.
void negative_stock(const shell::App& app, lib::Messages& messages, trans::StockSettings& stock) {
  const rt::Value level = app.get("stnegw");
  stock.stnegw = level.is_number() ? level.as_int() : 0;
  const rt::Value exc = app.get("stnegexc");
  const std::string text = exc.is_text() ? lib::trimmed(exc.text()) : std::string();
  if (text.empty()) return;
  auto condition = data::Condition::parse(text);
  if (!condition) {
    messages.warn(condition.error().message);
    return;
  }
  stock.stnegexc = std::move(*condition);
}

}  // namespace

void ts2to(Ts2toCommandEnv env) {
  hide_menu_popups();
  if (env.app.issqs()) {
    env.messages.warn(std::string(kTs2toLocalOnly));
    return;
  }
  const std::string dpath = env.app.folder(data::FolderRole::dpath);
  const std::string rpath = env.app.folder(data::FolderRole::rpath);
  OpenedTables tables(env.session);
  for (const auto& [name, alias] : kTables) {
    if (rt::Status st = tables.open(dpath + name + ".dbf", alias); !st) {
      env.messages.warn(st.error().message);
      return;
    }
  }
  if (rt::WorkArea* lopad = env.session.area("lopad")) (void)lopad->go_top();
  if (rt::WorkArea* lopae = env.session.area("lopae")) (void)lopae->go_top();
  trans::EngineSettings es;
  es.writer.dpath = dpath;
  negative_stock(env.app, env.messages, es.stock);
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
  if (idata.type() == rt::Type::Date) deps.dates.idata = idata.date();
  flows::Ts2to program(deps);
  if (rt::Status st = program.begin(); !st) {
    env.messages.ww(0);
    env.messages.warn(st.error().message);
    return;
  }
  if (rt::Status st = flows::install_av2faerr(rpath); !st) env.messages.warn(st.error().message);
  QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context;
  context.session = &env.session;
  context.messages = &env.messages;
  context.device = &device;
  const std::string spath = env.app.folder(data::FolderRole::spath);
  context.session_folder = spath.empty() ? rt::os::current_folder() : spath;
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
  tables.close_also("erori");
  tables.close_also("avize");
}

void add_ts2to_command(shell::Program& program, Ts2toCommandEnv env) {
  program.commands().add("do ts2to", [env] { ts2to(env); });
}

}  // namespace ui
