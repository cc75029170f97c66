/*
 * Turns menu commands into list runs: the remembered options and the list rows are read first,
 * hosts that cannot run are refused, then the report folder, tables and list source are prepared
 * and the listing window blocks until it closes. Each way out of the driver writes the options
 * back, refusals included. The source, the run, the lookups and the window refer to one another,
 * so the order of their declarations is also the order they rely on when they are torn down.
 */
#include "ui/lists/liste_command.h"

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/sql/connection/sqs.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "lib/values/text_helpers.h"
#include "lists/dialogs/list_layouts.h"
#include "output/listing_listare.h"
#include "output/report_join.h"
#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"
#include "shell/back_end/print_settings_repos.h"
#include "ui/grid/query/cursor_host.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/dialogs/lisbefu_window.h"
#include "ui/lists/dialogs/lstip_box.h"
#include "ui/lists/dialogs/text_list_windows.h"
#include "ui/lists/filter_lookups.h"
#include "ui/lists/list_windows.h"
#include "ui/lists/lookups/partner_lookup_window.h"
#include "ui/output/listing_listare_window.h"
#include "ui/output/listing_window.h"
#include "ui/output/qt_page_device.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

// A value that is not text reads as an empty string, so callers can compare or test a prefix
// without checking the type.
std::string text_var(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_text() ? lib::trimmed(v.text()) : std::string();
}

// The rows of `liste` in the settings folder, in display order.
std::vector<lists::ListDefinition> read_liste(rt::Session& s, const std::string& folder) {
  std::vector<lists::ListDefinition> out;
  // The name is appended as is, so `folder` must end in a separator. A folder without the file
  // gives no rows and no message.
  const std::string path = folder + "liste.dbf";
  if (!fs::exists(path)) return out;
  rt::UseOptions o;
  o.alias = "liste";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto w = s.use(path, o);
  if (!w) return out;
  std::vector<std::pair<int, lists::ListDefinition>> rows;
  auto text = [&](const char* f) {
    auto v = (*w)->value(f);
    return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
  };
  // A failing move ends the loop like the end of the table does, and the rows read up to then are
  // kept.
  for (auto st = (*w)->go_top(); st.is_ok() && !(*w)->eof(); st = (*w)->skip(1)) {
    if ((*w)->deleted()) continue;
    auto ord = (*w)->value("ord");
    // An order that is not a number counts as 0: orders 20, blank, 10 come out as blank, 10, 20.
    rows.push_back(
        {ord && ord->is_number() ? ord->as_int() : 0,
         {text("host"), text("cod"), text("pvar"), text("titlu"), text("descr"), text("repof")}});
  }
  (void)s.close("liste");
  // Only the order number is compared, and the stable sort leaves rows of equal order as they
  // stand in the table.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

// The tables the list statements name, opened shared under their names for the run.
class ListTables {
 public:
  // A table already open under its alias is left alone and not recorded, so the destructor cannot
  // close one that was open before. Names without a definition or a file are passed over silently.
  ListTables(rt::Session& s, const data::FolderRoles& folders) : s_(s) {
    for (const char* t : {"fisdoc", "tran", "ctran", "fismat", "LPK", "grdic", "cli", "fur", "doc",
                          "scoco", "lopae", "lopa"}) {
      // Aliases are lower case, so LPK is looked for and opened as lpk.
      const std::string alias = rt::ascii_lower(t);
      if (s.used(alias)) continue;
      const sql::TableDef* def = sql::find_any_table(t);
      if (!def) continue;
      // Folder mark 'p' selects ppath; any other mark selects dpath.
      const std::string folder =
          folders.get(def->folder == 'p' ? data::FolderRole::ppath : data::FolderRole::dpath);
      const std::string path = folder + sql::local_file_name(*def);
      if (!fs::exists(path)) continue;
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      if (s.use(path, o)) opened_.push_back(alias);
    }
  }
  // Closes by alias through the stored session reference, so the session must outlive this object.
  ~ListTables() {
    for (const std::string& a : opened_) (void)s_.close(a);
  }

 private:
  rt::Session& s_;
  // Aliases opened by the constructor, added only after the open succeeded.
  std::vector<std::string> opened_;
};

}  // namespace

void liste(ListeCommandEnv env, const std::string& host) {
  shell::App& app = env.app;
  const data::FolderRoles& folders = app.folders();
  const std::string pvar = text_var(app, "pvar");
  // A failed read is reported and replaced by defaults, so `options` holds a value for save() and
  // for the row choice below.
  auto options = lists::read_list_options(folders.get(data::FolderRole::ppath));
  if (!options) {
    env.messages.warn(options.error().message);
    options = lists::ListOptions{};
  }
  const bool native = !app.issqs();
  // Captures by reference and so writes whatever row code is in `options` when it is called. A new
  // early return below this point needs its own call.
  auto save = [&] {
    if (rt::Status st = lists::write_list_options(folders.get(data::FolderRole::ppath), *options);
        !st.is_ok())
      env.messages.warn(st.error().message);
  };
  if (host == "ts") {
    shell::ww_key(env.messages, "Optiune inactiva in varianta pt Windows. Apasati o tasta..");
    save();
    return;
  }
  // The prefix test is case sensitive: "a" and "a1" pass, while "b" and an empty value are
  // refused.
  if (host == "rean" && !pvar.starts_with("a")) {
    shell::ww_key(env.messages, "Optiunea este inactiva in aceasta varianta de program.");
    save();
    return;
  }
  // A firm on the server lists through the session's server connection.
  sql::SQS* sqs = nullptr;
  if (!native) {
    if (host == "rean" || host == "or") {
      shell::ww_key(env.messages, kListeLocalOnly);
      save();
      return;
    }
    // Both an unset function and a null result end in the unreachable message below.
    sqs = env.sqs ? env.sqs() : nullptr;
    // A server that did not answer at the login is asked again.
    if (sqs != nullptr && sqs->connection() == nullptr) (void)sqs->doconnect();
    // The connection itself is tested after the retry, not the status doconnect returned.
    if (sqs == nullptr || sqs->connection() == nullptr) {
      env.messages.warn(std::string(kListeServerUnreachable));
      save();
      return;
    }
  }
  // The report folder of the lists, its layouts checked once per run.
  std::string rpath = lists::list_report_folder(folders.get(data::FolderRole::rpath), native);
  // The flag is shared by the copies of `env` held in the menu rows, so one check serves all the
  // lists. It is set before the check starts, so a failed check is reported once and not repeated.
  if (lists::list_report_check_due(*env.reports_checked, text_var(app, "sscr"))) {
    *env.reports_checked = true;
    std::string base = lists::list_report_base(folders.get(data::FolderRole::rpath));
    if (!base.empty() && fs::exists(base)) {
      if (rt::Status st =
              shell::checkrepos(env.session, base, lists::kListReportSubfolder, !native);
          !st.is_ok())
        env.messages.warn(st.error().message);
    }
  }
  if (native) {
    // A failure here only warns; the run goes on.
    if (auto made = lists::ensure_local_container(folders.get(data::FolderRole::dpath),
                                                  folders.get(data::FolderRole::vzroot));
        !made) {
      env.messages.warn(made.error().message);
    }
  }

  // The settings folder is spath, or stpath when spath is empty. The rows are then narrowed to
  // this host and pvar.
  const std::vector<lists::ListDefinition> rows =
      lists::host_rows(read_liste(env.session, folders.get(data::FolderRole::spath).empty()
                                                   ? folders.get(data::FolderRole::stpath)
                                                   : folders.get(data::FolderRole::spath)),
                       host, pvar);
  const int current = lists::current_row(rows, options->liste_cod);
  // A negative index means no current row, and the remembered code then stays as it was read.
  if (current >= 0) options->liste_cod = rows[static_cast<size_t>(current)].cod;

  // On local tables the statements read the data folder's tables, open for the run.
  std::optional<ListTables> tables;
  // Filled before the source and the run are made, so the tables are closed only after both are
  // gone.
  if (native) tables.emplace(env.session, folders);
  lists::LocalListSource local_source(env.session);
  std::optional<lists::ServerListSource> server_source;
  if (!native) server_source.emplace(*sqs->connection());
  // The cast gives both arms one type. The optional is dereferenced only on the server, where it
  // was filled just above.
  lists::ListSource& source =
      native ? static_cast<lists::ListSource&>(local_source) : *server_source;
  // Only local firms get here with these hosts, since the server branch has already returned for
  // them.
  if (host == "rean" || host == "or") {
    std::string reports = rpath;
    // "x" becomes "x/", a path ending in either slash is kept, and an empty path stays empty
    // instead of becoming the root.
    if (!reports.empty() && reports.back() != '/' && reports.back() != '\\') reports += '/';
    if (rt::Status st = lists::install_list_layouts(reports); !st.is_ok())
      env.messages.warn(st.error().message);
    text_list(env, host, reports, local_source);
    save();
    return;
  }
  FormEnv form_env;
  form_env.messages = &env.messages;
  form_env.user_level = app.ulevel();
  lists::ListSettings settings;
  settings.pvar = pvar;
  ListRun run({form_env, env.session, env.hosts, env.messages, source, app.ulevel()}, host,
              native ? sql::ServerKind::Native : sql::ServerKind::Mysql, settings, rows, current);
  // The partner lookups of a firm on the server query it, each window on its own connection.
  grid::ServerServices services;
  // On local tables `services` keeps its defaults and the lookups are given no pointer to it.
  if (!native) {
    services.issqs = true;
    services.sqs = sqs;
    services.dbc_path = folders.get(data::FolderRole::dpath) + "vz.dbc";
    services.key = app.settings_key();
  }
  if (rt::Status st = lists::install_list_layouts(rpath); !st.is_ok())
    env.messages.warn(st.error().message);
  run.set_rpath(rpath);
  QtPageDevice device(env.parent, env.session.settings().code_page);
  // Called by the run when it has a report to show. It captures locals of this function by
  // reference, so it may be called only while they exist.
  run.set_lister([&](const output::LisCaller& caller, lib::LocalNames& vars) {
    output::ReportContext context =
        output::command_report_context(app, env.session, env.messages, device);
    // Values the report hands back go into the caller's variables. exec() below blocks, so `vars`
    // is still there while the window is open.
    context.hand_back = [&vars](const std::string& name, const rt::Value& v) { vars.set(name, v); };
    output::Lis lis(caller, output::report_run(context), env.messages);
    LisWindow lw(lis, QApplication::activeWindow());
    lw.exec();
  });
  {
    // The inner block ends the form, the lookups and the window before the options are saved.
    output::Listare form(run);
    // The filter container's lookups, made before the window and gone after it.
    FltLookups lookups(form_env, env.session, run.o,
                       native ? folders.get(data::FolderRole::dpath) : std::string(),
                       native ? nullptr : &services);
    lookups.set_query_folder(rt::os::current_folder());
    if (FrmgKclxd* k = lookups.clients())
      k->kind_period = [&run] {
        // The period is read from the filter at each call, so a change made in the window is seen.
        return std::optional<KindPeriod>(KindPeriod{run.o.fetr(), run.o.dat1(), run.o.dat2()});
      };
    ListareWindow w(form, cntn_flt_factory(run.o, app.ulevel(), env.messages), {}, env.parent);
    w.setObjectName("listare_");
    if (auto* c = dynamic_cast<CntnFlt*>(w.cntn_flt1())) lookups.attach(*c);
    run.set_form_window(&w);
    watch_lstip_box(w.lst1(), [&run] { run.lstipwh(); });
    // The partner box: its text and its tick.
    if (Ctbk1* ext = w.ctbk_extern()) {
      // The text is stored before set_extf is called with the tick unchanged, the same call the
      // tick box makes. With `w` as context, Qt drops the connection when the window goes.
      QObject::connect(ext->tb1, &QLineEdit::editingFinished, &w, [&run, ext] {
        run.o.partner_text() = ext->tb1->text().toStdString();
        run.o.set_extf(run.o.extf());
      });
      QObject::connect(ext->chk1, &QCheckBox::toggled, &w, [&run](bool on) { run.o.set_extf(on); });
    }
    // The partner box's lookup: the partners of the kind in the period.
    grid::HostRegistry liste_hosts;
    // Declared after the window and the registry, so the lookup is destroyed before both.
    std::unique_ptr<Frmgk3> partners;
    if (const lists::PartnerLookup* def = lists::partner_lookup(host); def && w.ctbk_extern()) {
      Ctbk1* ext = w.ctbk_extern();
      // The box shows the text the filter object holds after the pick. setText does not emit
      // editingFinished, so the handler above does not run again.
      register_liste_module(liste_hosts, env.session, run.o, [&run, ext](lists::PickEffect) {
        ext->tb1->setText(QString::fromStdString(run.o.partner_text()));
      });
      partners = std::make_unique<Frmgk3>(form_env, env.session, liste_hosts, *def, run.o);
      partners->query().set_folder(rt::os::current_folder());
      if (!native) partners->server_services = &services;
      ext->tb1->set_lookup(partners.get());
    }
    w.exec();
    // lstip counts from 1: with three rows, 3 reads rows[2], while 0 or 4 leaves the remembered
    // code alone.
    if (run.lstip() >= 1 && run.lstip() <= static_cast<int>(rows.size()))
      options->liste_cod = rows[static_cast<size_t>(run.lstip() - 1)].cod;
  }
  save();
}

void add_liste_commands(shell::CommandRegistry& commands, ListeCommandEnv env) {
  for (const char* host : kListHosts) {
    const std::string h = host;
    // The name and `env` are captured by value because the command outlives this loop. The objects
    // `env` refers to must outlive the registry. Host "va" answers to "do liste with 'va'".
    commands.add("do liste with '" + h + "'", [env, h] { liste(env, h); });
  }
  for (const char* cf : {"cli", "fur"}) {
    const std::string c = cf;
    commands.add("do lisbefu with '" + c + "'", [env, c] { lisbefu(env, c); });
  }
}

}  // namespace ui
