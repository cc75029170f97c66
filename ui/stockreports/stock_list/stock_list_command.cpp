#include "ui/stockreports/stock_list/stock_list_command.h"

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "data/sql/connection/sqs.h"
#include "data/table_opening/run_tables.h"
#include "lib/values/text_helpers.h"
#include "lists/lc/list_driver.h"
#include "lists/lc/list_query.h"
#include "output/report_join.h"
#include "stockreports/stock_list/last_supplier.h"
#include "stockreports/stock_list/offer_selection.h"
#include "stockreports/stock_list/price_offer.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_layouts.h"
#include "ui/base/dialogs/menu_popups.h"
#include "ui/grid/query/cursor_host.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/filter_lookups.h"
#include "ui/output/qt_page_device.h"
#include "ui/stockreports/balance_windows/report_listing.h"
#include "ui/stockreports/stock_list/inventory_print.h"
#include "ui/stockreports/stock_list/offer_config_dialog.h"
#include "ui/stockreports/stock_list/offer_print.h"
#include "ui/stockreports/stock_list/stock_list_window.h"

namespace stockui {

namespace {

namespace fs = std::filesystem;

std::string text_of(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_text() ? lib::trimmed(v.text()) : std::string();
}

rt::Decimal number_of(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.is_number() ? v.number() : rt::Decimal();
}

// The recalculation's progress on the status line.
class StatusProgress : public stock::StocxProgress {
 public:
  explicit StatusProgress(lib::Messages& m) : m_(m) {}
  void start(uint32_t) override {}
  void step(uint32_t done, uint32_t, std::string_view text) override {
    if (done % 200 == 1) m_.ww(1, text);
  }
  void finish() override { m_.ww(0); }

 private:
  lib::Messages& m_;
};

std::optional<rt::Date> latest_document(rt::Session& s, const std::string& dpath) {
  data::RunTables t(s);
  if (!fs::exists(dpath + "fisdoc.dbf") || !t.open(dpath + "fisdoc.dbf", "fisdoc")) return {};
  lists::LocalListSource src(s);
  auto r = src.select("SELECT MAX(data) AS d FROM fisdoc", {});
  if (!r || r->rows.empty()) return {};
  const rt::Value& v = r->at(0, "d");
  if (v.type() == rt::Type::Date) return v.date();
  if (v.type() == rt::Type::DateTime) return v.datetime().date();
  return {};
}

std::optional<rt::Date> latest_on_server(rt::odbc::Connection& c) {
  lists::ServerListSource src(c);
  auto r = src.select("SELECT MAX(data) AS d FROM fisdoc", {});
  if (!r || r->rows.empty()) return {};
  const rt::Value& v = r->at(0, "d");
  if (v.type() == rt::Type::Date) return v.date();
  if (v.type() == rt::Type::DateTime) return v.datetime().date();
  return {};
}

bool is_true(const shell::App& app, const char* name) {
  const rt::Value v = app.get(name);
  return v.type() == rt::Type::Logical && v.logical();
}

}  // namespace

bool listoc(shell::Program& program, StockListEnv env, int time) {
  ui::hide_menu_popups();
  shell::App& app = env.app;
  const bool server = app.issqs();
  // On the server the list has a connection of its own: the temporary tables of a stock at a
  // date belong to it and no other window sees them.
  sql::SQS* sqs = server ? program.services().sqs.get() : nullptr;
  std::unique_ptr<rt::odbc::Connection> own;
  if (server) {
    if (sqs && !sqs->connection()) (void)sqs->doconnect();
    if (sqs && sqs->connection()) {
      auto c = rt::odbc::Connection::open(sqs->cs());
      if (c) own = std::move(*c);
    }
    if (!own) {
      env.messages.warn("Nu se poate face conexiunea la server.");
      return true;
    }
  }
  const data::FolderRoles& folders = app.folders();
  const std::string dpath = folders.get(data::FolderRole::dpath);
  const std::string spath = data::with_trailing_separator(fs::current_path().string());
  const rt::Date today = rt::Date::today();
  rt::Date datx = stock::stock_date(std::nullopt, today);
  if (time == 0)
    datx = stock::stock_date(server ? latest_on_server(*own) : latest_document(env.session, dpath),
                             today);
  if (time == -1) {
    stock::CalstocxRun run{server, {dpath, spath, "alp", datx}};
    if (const std::string nk = text_of(app, "nk"); !nk.empty()) run.input.nk = nk;
    StatusProgress progress(env.messages);
    auto started = stock::calstocx(
        env.session, run,
        [&](rt::Date& d) {
          CalstocxDialog dialog(d, env.session.settings(), env.messages, env.parent);
          dialog.exec();
          return dialog.sr();
        },
        &progress);
    env.messages.ww(0);
    if (!started) {
      env.messages.warn(started.error().message);
      return false;
    }
    if (!*started) return false;
    datx = run.input.datx;
  }
  std::string rpath = folders.get(data::FolderRole::rpath);
  data::RunTables tables(env.session);
  if (server) {
    if (rt::Status st = stock::install_stock_list_layouts(rpath); !st)
      env.messages.warn(st.error().message);
  } else {
    rpath = lists::list_report_folder(rpath, true);
    if (auto prepared = stock::prepare_local_run(dpath, folders.get(data::FolderRole::vzroot),
                                                 folders.get(data::FolderRole::rpath));
        prepared)
      rpath = data::with_trailing_separator(*prepared);
    else
      env.messages.warn(prepared.error().message);
    const std::string stock_file = time == -1 ? stock::stocx_path(spath) : dpath + "stoc.dbf";
    if (rt::Status st = tables.open(stock_file, "stoc"); !st) {
      env.messages.warn(st.error().message);
      return true;
    }
    for (const char* t : {"fismat", "lpk", "grdic", "fur", "valuta"}) {
      const std::string file = dpath + t + ".dbf";
      if (!fs::exists(file)) continue;
      if (rt::Status st = tables.open(file, t); !st) {
        env.messages.warn(st.error().message);
        return true;
      }
    }
  }
  const std::string pvar = text_of(app, "pvar");
  stock::FltLs o(server ? sql::ServerKind::Mysql : sql::ServerKind::Native, time == -1,
                 pvar.starts_with("ia"));
  o.tva = number_of(app, "ntva1");
  lists::LocalListSource local_source(env.session);
  std::optional<lists::ServerListSource> server_source;
  if (server) server_source.emplace(*own);
  lists::ListSource& source =
      server ? static_cast<lists::ListSource&>(*server_source) : local_source;

  if (rt::Status st = stock::install_offer_layout(rpath); !st)
    env.messages.warn(st.error().message);
  OfferPrint offer;
  offer.session = &env.session;
  offer.messages = &env.messages;
  offer.source = &source;
  offer.ppath = folders.get(data::FolderRole::ppath);
  offer.dpath = dpath;
  offer.server = server ? own.get() : nullptr;
  offer.parent = env.parent;

  ui::QtPageDevice device(env.parent, env.session.settings().code_page);
  output::ReportContext context =
      output::command_report_context(env.app, env.session, env.messages, device);
  StockListWindow* window = nullptr;
  rt::Session& session = env.session;
  context.functions = [&](const rt::ExternalCall& call) -> std::optional<rt::Result<rt::Value>> {
    if (auto r = offer.function(call)) return r;
    const stock::GroupFlags f = window ? window->flags() : stock::GroupFlags{};
    if (call.name == "g11") return rt::Value::logical(f.g11);
    if (call.name == "g12") return rt::Value::logical(f.g12);
    if (call.name == "g21") return rt::Value::logical(f.g21);
    if (call.name == "g22") return rt::Value::logical(f.g22);
    if (call.name == "datx") return rt::Value::date(datx);
    if (call.name == "lspvft") {
      rt::WorkArea* ls = session.area("ls");
      if (!ls || ls->eof()) return rt::Value::numeric(rt::Decimal());
      auto prva = ls->value("prva");
      auto tl = ls->value("tl");
      auto artnr = ls->value("artnr");
      std::string vvta;
      std::optional<rt::Decimal> curs;
      if (rt::WorkArea* fm = session.area("fismat"); fm && artnr && fm->set_order("artnr")) {
        if (auto f = fm->seek(*artnr); f && *f) {
          auto v = fm->value("vvta");
          if (v && v->is_text()) vvta = lib::trimmed(v->text());
        }
      }
      if (rt::WorkArea* va = session.area("valuta");
          va && !vvta.empty() && va->set_order("valuta")) {
        if (auto f = va->seek(rt::Value::character(vvta)); f && *f) {
          auto c = va->value("curs");
          if (c && c->is_number()) curs = c->number();
        }
      }
      return rt::Value::numeric(
          stock::lspvft(prva && prva->is_number() ? prva->number() : rt::Decimal(), vvta, curs,
                        pvar, tl && tl->is_text() ? tl->text() : ""));
    }
    return std::nullopt;
  };

  StockListDeps deps;
  deps.session = &env.session;
  deps.messages = &env.messages;
  deps.hosts = &env.hosts;
  deps.form.messages = &env.messages;
  deps.form.user_level = app.ulevel();
  deps.form.code_page = env.session.settings().code_page;
  deps.source = &source;
  deps.pvar = pvar;
  deps.user_level = app.ulevel();
  deps.form.rights = env.rights;
  if (env.rights) deps.hfieldslevel = env.rights->hfieldslevel();
  deps.datx = datx;
  for (const char* name : stock::kAcceptedRateNames) {
    const rt::Value v = app.get(name);
    if (v.is_number()) deps.rates.push_back({name, v.number()});
  }
  deps.rpath = rpath;
  deps.report = output::report_run(context);
  offer.listing = [&, report = deps.report](const std::string& range) {
    show_report_listing(rpath, report, env.messages, std::string(stock::offer_text::kLayout), range,
                        std::string(stock::kOfferCursor), env.parent);
  };
  deps.print_offer = [&](stock::FltLs& filter) { offer.run(filter); };
  InventoryPrint inventory;
  inventory.session = &env.session;
  inventory.messages = &env.messages;
  inventory.source = &source;
  inventory.ppath = offer.ppath;
  inventory.spath = folders.get(data::FolderRole::spath).empty()
                        ? folders.get(data::FolderRole::stpath)
                        : folders.get(data::FolderRole::spath);
  inventory.rpath = rpath;
  inventory.parent = env.parent;
  inventory.listing = [&, report = deps.report](const std::string& repof,
                                                const std::string& range) {
    show_report_listing(rpath, report, env.messages, repof, range,
                        std::string(stock::kInventoryCursor), env.parent);
  };
  deps.print_inventory = [&](stock::FltLs& filter) { inventory.run(filter); };
  stock::LastSupplierInput supplier_input{dpath, time == -1 ? stock::stocx_path(spath) : ""};
  if (const std::string nk = text_of(app, "nk"); !nk.empty()) supplier_input.nk = nk;
  if (server && time == -1) {
    deps.before_first_query = [&]() -> rt::Status {
      env.messages.ww(1, stock::stock_list_text::kRecalculare);
      rt::Status st = stock::calstocx_on(*own, datx);
      env.messages.ww(0);
      return st;
    };
  }
  sql::SqcmdEnv sq{env.session, env.messages, sqs};
  deps.last_supplier = [&] {
    if (server)
      return stock::last_supplier_server(sq, pvar.starts_with("ia"), is_true(app, "islot")) >= 0;
    env.messages.ww(1, stock::kActUltFurn);
    auto r =
        stock::last_supplier_local(env.session, program.services().status.get(), supplier_input);
    env.messages.ww(0);
    if (!r) {
      env.messages.warn(r.error().message);
      return false;
    }
    return r->ran;
  };
  // The filter container's lookups, made before the window and gone after it.
  grid::ServerServices services;
  if (server) {
    services.issqs = true;
    services.sqs = sqs;
    services.dbc_path = dpath + "vz.dbc";
    services.key = app.settings_key();
  }
  ui::FltLookups lookups(deps.form, env.session, o, server ? std::string() : dpath,
                         server ? &services : nullptr);
  lookups.set_query_folder(spath);
  {
    StockListWindow w(o, std::move(deps), env.parent);
    window = &w;
    if (auto* c = w.findChild<ui::CntnFlt*>()) lookups.attach(*c);
    w.exec();
    window = nullptr;
  }
  env.messages.ww(0);
  return true;
}

void run_ofpcfg(shell::Program& program, StockListEnv env) {
  ui::hide_menu_popups();
  const data::FolderRoles& folders = env.app.folders();
  OfferConfigDeps d;
  d.ppath = folders.get(data::FolderRole::ppath);
  d.dpath = folders.get(data::FolderRole::dpath);
  d.messages = &env.messages;
  const std::string rpath = folders.get(data::FolderRole::rpath);
  if (env.app.issqs()) {
    sql::SQS* sqs = program.services().sqs.get();
    if (sqs && !sqs->connection()) (void)sqs->doconnect();
    d.server = sqs ? sqs->connection() : nullptr;
    if (!d.server) {
      env.messages.warn("Nu se poate face conexiunea la server.");
      return;
    }
    d.report_folder = rpath;
  } else {
    // The stock list on local tables prints from the lists' report folder.
    d.report_folder = lists::list_report_folder(rpath, true);
  }
  ofpcfg(std::move(d), env.parent);
}

void add_stock_list_commands(shell::Program& program, StockListEnv env) {
  shell::Program* p = &program;
  program.commands().add("do ofpcfg", [p, env] { run_ofpcfg(*p, env); });
  program.commands().add("listoc(0)", [p, env] { (void)listoc(*p, env, 0); });
  program.commands().add("listoc(-1)", [p, env] { (void)listoc(*p, env, -1); });
}

}  // namespace stockui
