/*
 * Registers the stock report commands and runs each one from start to finish. A command builds a
 * Run, which picks the server connection or opens the local tables, and hands its source to a
 * computation object. Once that has started, lines it could not classify are browsed where the
 * report has such a list, and the report's dialog is shown modally. The work cursors are closed
 * after the dialog is gone. Session, messages and application state are shared by reference
 * through BalanceCommandEnv, so the commands must not outlive them.
 */
#include "ui/stockreports/balance_windows/balance_commands.h"

#include <QWidget>
#include <filesystem>
#include <optional>

#include "data/table_opening/folder_roles.h"
#include "data/table_opening/run_tables.h"
#include "lib/values/text_helpers.h"
#include "output/report_join.h"
#include "stockreports/name_cards/name_card_layouts.h"
#include "stockreports/stock_balance/balance_layouts.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/output/qt_page_device.h"
#include "ui/stockreports/balance_windows/balance_window.h"
#include "ui/stockreports/balance_windows/management_window.h"
#include "ui/stockreports/balance_windows/monthly_window.h"
#include "ui/stockreports/balance_windows/name_cards_window.h"

namespace stockui {

namespace {

// The tables the statements read, opened under their own names on local tables.
constexpr const char* kTables[] = {"tran",  "fisdoc", "stoc", "kstoc", "fismat", "lopa",
                                   "lopae", "grdic",  "cli",  "fur",   "scoco"};

// A value that is not text gives an empty string, so the prefix tests made on the result are
// simply false.
std::string text_of(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_text() ? lib::trimmed(v.text()) : std::string();
}

// The key shape comes from two application values: "pvar" beginning with "ia", and "islot", which
// counts as false unless it really holds a logical.
stock::StockKeyShape shape_of(const shell::App& app) {
  stock::StockKeyShape s;
  s.ia = text_of(app, "pvar").starts_with("ia");
  const rt::Value islot = app.get("islot");
  s.islot = islot.type() == rt::Type::Logical && islot.logical();
  return s;
}

// Copies the non-empty text elements in their order. An array that does not exist gives an empty
// list, not an error.
std::vector<std::string> a_doctvm(shell::App& app) {
  std::vector<std::string> out;
  if (const rt::Array* a = app.array("a_doctvm")) {
    for (const rt::Value& v : a->elements())
      if (v.is_text() && !v.text().empty()) out.push_back(v.text());
  }
  return out;
}

// What one run holds: the opened tables, the server object the statements go through and
// the statement environment.
class Run {
 public:
  // Chooses where the statements go, then builds the statement environment. Each early return has
  // already warned the user and leaves ready_ false, so callers must test ready() before using
  // anything else.
  Run(shell::Program& program, BalanceCommandEnv& env)
      : env_(env),
        tables_(env.session),
        native_(handles_, env.messages, {"", ""}, false, sql::ServerKind::Native) {
    server_ = env.app.issqs();
    if (server_) {
      sqs_ = program.services().sqs.get();
      // An existing connection is reused. The result of doconnect() is dropped because the check
      // below looks at the connection itself, which also covers a missing server object.
      if (sqs_ && !sqs_->connection()) (void)sqs_->doconnect();
      if (!sqs_ || !sqs_->connection()) {
        env.messages.warn("Nu se poate face conexiunea la server.");
        return;
      }
    } else {
      sqs_ = &native_;
      const std::string dpath = env.app.folder(data::FolderRole::dpath);
      for (const char* name : kTables) {
        const std::string file = dpath + name + ".dbf";
        std::error_code ec;
        // A table whose file is absent is skipped without a message, while a file that exists but
        // cannot be opened ends the run.
        if (!std::filesystem::exists(file, ec)) continue;
        if (rt::Status st = tables_.open(file, name); !st) {
          env.messages.warn(st.error().message);
          return;
        }
      }
    }
    // Built only now because it takes sqs_, which both branches above have to set first.
    sq_.emplace(sql::SqcmdEnv{env.session, env.messages, sqs_});
    rpath_ = env.app.folder(data::FolderRole::rpath);
    // A failure here is only a warning: the run still becomes ready, since the computation does
    // not wait for the layouts.
    if (rt::Status st = stock::install_balance_layouts(rpath_); !st)
      env.messages.warn(st.error().message);
    ready_ = true;
  }
  bool ready() const { return ready_; }
  // Dereferences sq_, which is empty until the constructor has got past its early returns, so call
  // this only when ready() is true.
  stock::BalanceSource source() { return {*sq_, server_, shape_of(env_.app)}; }
  const std::string& rpath() const { return rpath_; }

  // A browse of `rows` (each a list of values under `fields`) with its title, left with Esc.
  void browse(const char* alias, const char* fields, const char* list, const std::string& title,
              const std::vector<rt::NameValues>& rows) {
    // No rows means no window, so callers can pass their list without testing it.
    if (rows.empty()) return;
    rt::Session& s = env_.session;
    // A cursor left under this alias is closed before the new one is made. The selected area is
    // noted after that and selected again at the end, so the browse does not shift the caller's
    // current area.
    if (s.used(alias)) (void)s.close(alias);
    const int was = s.selected();
    if (!s.create_cursor(alias, fields)) return;
    for (const rt::NameValues& r : rows) (void)s.insert_into(alias, r);
    // Puts the browse on the first row after the inserts.
    if (rt::WorkArea* a = s.area(alias)) (void)a->go_top();
    ui::FormEnv fenv;
    fenv.messages = &env_.messages;
    fenv.user_level = env_.app.ulevel();
    {
      // The inner block destroys the window before the cursor it shows is closed.
      grid::Wbr1 w(fenv, s, env_.hosts, alias, {}, env_.parent);
      // With the list "fetr,fldo,nrdo" the browse text becomes "(fetr,fldo,nrdo)|.title='...'",
      // with the title between the quotes.
      if (w.init(std::string("(") + list + ")|.title='" + title + "'")) w.show_modal();
    }
    (void)s.close(alias);
    (void)s.select(was);
  }

 private:
  BalanceCommandEnv& env_;
  data::RunTables tables_;
  // Must stay declared before native_, whose constructor receives it. Members are built in
  // declaration order and destroyed in reverse, so the handles also outlive native_.
  sql::Handles handles_;
  sql::SQS native_;
  // Not owned: points either at the program's server object or at native_ in this same object. A
  // copied or moved Run would still point into the old one.
  sql::SQS* sqs_ = nullptr;
  bool server_ = false;
  std::optional<sql::SqcmdEnv> sq_;
  std::string rpath_;
  bool ready_ = false;
};

rt::Value num(int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); }

// One body serves the detailed, totalised and global balance. Run is declared before the
// computation so that it is destroyed after it, as the computation works on the source Run gave
// out.
void balstoc(shell::Program& program, BalanceCommandEnv env, stock::BalanceMode mode) {
  ui::hide_menu_popups();
  Run run(program, env);
  if (!run.ready()) return;
  stock::StockBalance b(run.source(), mode, env.messages);
  const std::string ppath = env.app.folder(data::FolderRole::ppath);
  const bool global = mode == stock::BalanceMode::glob;
  // Only the global balance has stored options. They are restored before start() so that the first
  // computation already uses them.
  if (global) {
    if (rt::Status st = b.restore_options(ppath); !st) env.messages.warn(st.error().message);
  }
  // start() can fail without an error set; the command then ends with no message from here.
  if (!b.start()) {
    if (b.error()) env.messages.warn(b.error()->message);
    return;
  }
  // The name in each pair must match a field in the cursor description passed to browse() below,
  // as the values are inserted by name.
  std::vector<rt::NameValues> undefined;
  for (const stock::UndefinedLine& l : b.undefined_lines())
    undefined.push_back({{"fetr", rt::Value::character(l.fetr)},
                         {"fldo", rt::Value::character(l.fldo)},
                         {"nrdo", num(l.nrdo)}});
  run.browse("fetrerr", "fetr C(3), fldo C(2), nrdo N(7)", "fetr,fldo,nrdo",
             stock::balance_text::kUndefinedKinds, undefined);
  std::vector<rt::NameValues> wrong;
  for (const stock::BalanceRow& r : b.stock_errors())
    wrong.push_back({{"artnr", num(r.key.artnr)},
                     {"dema", rt::Value::character(r.dema)},
                     {"tl", rt::Value::character(r.key.tl)},
                     {"lp", num(r.key.lp)},
                     {"prun", rt::Value::numeric(r.key.prun)},
                     {"stoc", rt::Value::numeric(r.stoc)}});
  run.browse("stocerr", "artnr N(8), dema C(40), tl C(2), lp N(5), prun N(14,4), stoc N(15,3)",
             "artnr,dema,tl,lp,prun,stoc", stock::balance_text::kWrongStock, wrong);
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  rt::Session& session = env.session;
  // Answers the functions a report layout calls by name; nullopt means the name is not handled
  // here. The lambda refers to b and session, so neither may go away while a report can still run.
  // It is set before report_run() receives the context.
  context.functions =
      [&b, &session](const rt::ExternalCall& call) -> std::optional<rt::Result<rt::Value>> {
    if (call.name == "fltval") return rt::Value::character(b.fltval());
    if (call.name == "lopa" && call.args.empty()) {
      // Gives the place name for the row the balance cursor stands on, so the answer changes as
      // the report moves through the rows. A closed cursor, its end, or an unreadable field gives
      // an empty text.
      rt::WorkArea* a = session.area(stock::balance_text::kCursor);
      if (!a || a->eof()) return rt::Value::character("");
      auto tl = a->value("tl");
      auto lp = a->value("lp");
      if (!tl || !lp) return rt::Value::character("");
      // The place number is cut to a whole number for the lookup, so 12.00 becomes 12.
      return rt::Value::character(
          b.place_names().name(tl->text(), lp->number().trunc().to_int64()));
    }
    return std::nullopt;
  };
  BalanceWindowDeps deps;
  deps.messages = &env.messages;
  deps.session = &env.session;
  deps.rpath = run.rpath();
  deps.report = output::report_run(context);
  {
    // The device and the context live outside this block, so the window that uses them is
    // destroyed first. The cursor is closed only after that.
    BalanceWindow w(b, std::move(deps), env.parent);
    w.exec();
  }
  if (env.session.used(stock::balance_text::kCursor))
    (void)env.session.close(stock::balance_text::kCursor);
  // Reached only when the dialog was shown, so a failed start leaves the stored options as they
  // were.
  if (global) {
    if (rt::Status st = b.save_options(ppath); !st) env.messages.warn(st.error().message);
  }
  env.messages.ww(0);
}

// Same course as balstoc, with global choosing between the firm's report and the one per place.
// The a_doctvm texts are read once here, so later changes to that array do not affect an open
// report.
void rapgest(shell::Program& program, BalanceCommandEnv env, bool global) {
  ui::hide_menu_popups();
  Run run(program, env);
  if (!run.ready()) return;
  stock::ManagementReport r(run.source(), global, a_doctvm(env.app), env.messages);
  if (!r.start()) {
    if (r.error()) env.messages.warn(r.error()->message);
    return;
  }
  std::vector<rt::NameValues> undefined;
  for (const stock::TotalDoc& d : r.undefined_rows())
    undefined.push_back({{"data", rt::Value::date(d.data)},
                         {"fetr", rt::Value::character(d.fetr)},
                         {"fldo", rt::Value::character(d.fldo)},
                         {"nrdo", num(d.nrdo)}});
  run.browse("fetrerr", "data D, fetr C(3), fldo C(2), nrdo N(7)", "data,fetr,fldo,nrdo",
             stock::report_text::kNoTurnover, undefined);
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  ManagementWindowDeps deps;
  deps.env.messages = &env.messages;
  deps.env.user_level = env.app.ulevel();
  deps.env.code_page = env.session.settings().code_page;
  deps.session = &env.session;
  deps.hosts = &env.hosts;
  deps.messages = &env.messages;
  deps.rpath = run.rpath();
  deps.report = output::report_run(context);
  {
    ManagementWindow w(r, std::move(deps), env.parent);
    w.exec();
  }
  // Which of these cursors exist depends on how far the computation went, so each alias is tested
  // before it is closed.
  for (const char* alias :
       {stock::report_text::kCursor, stock::report_text::kPlaces, "calcstoc", "calkstoc"})
    if (env.session.used(alias)) (void)env.session.close(alias);
  env.messages.ww(0);
}

// lspec with the host "totalm": the monthly totals.
void lspec_totalm(shell::Program& program, BalanceCommandEnv env) {
  // The shortest of the commands: the monthly totals have no list of unclassified lines, so the
  // dialog follows the start directly.
  ui::hide_menu_popups();
  Run run(program, env);
  if (!run.ready()) return;
  // The flag is true when "pvar" begins with "ik", a separate test from the "ia" one that
  // shape_of() makes.
  stock::MonthlyTotals t(run.source(), text_of(env.app, "pvar").starts_with("ik"), env.messages);
  if (!t.start()) {
    if (t.error()) env.messages.warn(t.error()->message);
    return;
  }
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  MonthlyWindowDeps deps;
  deps.env.messages = &env.messages;
  deps.env.user_level = env.app.ulevel();
  deps.env.code_page = env.session.settings().code_page;
  deps.messages = &env.messages;
  deps.rpath = run.rpath();
  deps.report = output::report_run(context);
  {
    MonthlyWindow w(t, std::move(deps), env.parent);
    w.exec();
  }
  for (const char* alias : {stock::monthly_text::kCursor, "calcstoc"})
    if (env.session.used(alias)) (void)env.session.close(alias);
  env.messages.ww(0);
}

// lfmagden: the stock cards totalised per article name.
void lfmagden(shell::Program& program, BalanceCommandEnv env) {
  ui::hide_menu_popups();
  Run run(program, env);
  if (!run.ready()) return;
  // This report has a layout of its own, which the Run constructor does not install. As there, a
  // failure only warns.
  if (rt::Status st = stock::install_name_card_layout(run.rpath()); !st)
    env.messages.warn(st.error().message);
  stock::NameCards c(run.source(), env.messages);
  if (!c.start()) {
    if (c.error()) env.messages.warn(c.error()->message);
    return;
  }
  std::vector<rt::NameValues> undefined;
  for (const stock::NameCardRow& r : c.undefined_rows())
    undefined.push_back({{"data", rt::Value::date(r.data)},
                         {"fetr", rt::Value::character(r.fetr)},
                         {"fldo", rt::Value::character(r.fldo)},
                         {"nrdo", num(r.nrdo)}});
  run.browse("fetrerr", "data D, fetr C(3), fldo C(2), nrdo N(7)", "data,fetr,fldo,nrdo",
             stock::name_cards_text::kUndefined, undefined);
  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  // Only "fltval" is answered here. It is asked of c at call time, so the text follows the filter
  // in force when the report runs.
  context.functions = [&c](const rt::ExternalCall& call) -> std::optional<rt::Result<rt::Value>> {
    if (call.name == "fltval") return rt::Value::character(c.fltval());
    return std::nullopt;
  };
  NameCardsWindowDeps deps;
  deps.env.messages = &env.messages;
  deps.env.user_level = env.app.ulevel();
  deps.env.code_page = env.session.settings().code_page;
  deps.messages = &env.messages;
  deps.session = &env.session;
  deps.hosts = &env.hosts;
  deps.rpath = run.rpath();
  deps.report = output::report_run(context);
  deps.user_type = lib::trimmed(env.app.get("usertype").text());
  {
    NameCardsWindow w(c, std::move(deps), env.parent);
    w.exec();
  }
  if (env.session.used(stock::name_cards_text::kCursor))
    (void)env.session.close(stock::name_cards_text::kCursor);
  env.messages.ww(0);
}

}  // namespace

// The handlers keep the address of program and a copy of env. That copy still refers to the
// caller's app, session, messages and hosts, so all of these must stay in place as long as a
// command can be run.
void add_balance_commands(shell::Program& program, BalanceCommandEnv env) {
  shell::Program* p = &program;
  program.commands().add("do balstoc with 'det'",
                         [p, env] { balstoc(*p, env, stock::BalanceMode::det); });
  program.commands().add("do balstoc with 'tot'",
                         [p, env] { balstoc(*p, env, stock::BalanceMode::tot); });
  program.commands().add("do balstocg", [p, env] { balstoc(*p, env, stock::BalanceMode::glob); });
  program.commands().add("do rapgest", [p, env] { rapgest(*p, env, false); });
  program.commands().add("do rapgestg", [p, env] { rapgest(*p, env, true); });
  program.commands().add("do lspec with 'totalm'", [p, env] { lspec_totalm(*p, env); });
  program.commands().add("do lfmagden", [p, env] { lfmagden(*p, env); });
}

}  // namespace stockui
