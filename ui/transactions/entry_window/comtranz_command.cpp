#include "ui/transactions/entry_window/comtranz_command.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "data/documents/destination_cursors.h"
#include "data/sql/commands/ocmd.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/folder_roles.h"
#include "data/table_opening/run_tables.h"
#include "flows/fccompar/supplier_windows.h"
#include "lib/settings/pdfsettings.h"
#include "lib/settings/settings_key.h"
#include "lib/values/text_helpers.h"
#include "runtime/dbf/table.h"
#include "runtime/os/environment.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"
#include "shell/back_end/firm_catalogue.h"
#include "shell/session/firm_settings.h"
#include "shell/settings/feature_flags.h"
#include "transactions/line_writer/firm_negative_stock.h"
#include "transactions/line_writer/stock.h"
#include "transactions/transaction_objects/tr_views.h"
#include "ui/flows/fccompar/fccompar_window.h"
#include "ui/grid/query/qt_fetch_timer.h"
#include "ui/nomenclatures/articles/article_definition.h"
#include "ui/output/qt_page_device.h"
#include "ui/transactions/entry_window/comtranz_window.h"
#include "ui/transactions/entry_window/server_cursors.h"

namespace ui_tr {
namespace {

// The tables of document entry in the data folder, under the aliases its components read.
// The nomenclatures are those the header pages' and lines' lookups list and the line queries
// join: clients (also as the dealer clients dcli), suppliers (also as the dealers dfur),
// storage places and their keys, outside places, consumption purposes, groups and units.
constexpr std::pair<const char*, const char*> kEntryTables[] = {
    {"stoc", "stoc"}, {"kstoc", "kstoc"},   {"fismat", "fmdc"}, {"fismat", "fma"},
    {"tran", "tran"}, {"fisdoc", "fisdoc"}, {"fetr_", "fetr"},  {"cli", "cli"},
    {"cli", "dcli"},  {"fur", "fur"},       {"fur", "dfur"},    {"lpk", "lpk"},
    {"lopa", "lopa"}, {"lopae", "lopae"},   {"scoco", "scoco"}, {"grdic", "grdic"},
    {"unma", "unma"}};

// The tables only some firms have: the order lines and stock (ctran, cstoc, ctrana; the order
// lines also stand under the lines' alias while an order is entered), the lines of the kinds in
// currency (ftran, tran_rx) and their header extensions (fdfc, fisdrx), the articles' extra
// bar codes (codbars), the currencies of the kinds in currency (valuta). Each is opened when
// its file is in the data folder; the kinds that need a missing one say so when they are entered.
constexpr const char* kFirmTables[] = {"cstoc", "ctran",  "ctrana",  "ftran", "tran_rx",
                                       "fdfc",  "fisdrx", "codbars", "valuta"};

// On the server the lines and headers are the engine's, read and written there; the kinds stay
// in the data folder's local table, whose last numbers the numbering keeps. The nomenclatures
// the lookups list are the server's rows, each in a cursor of its alias with the catalogue's
// tags; the article lookup's second stock opening is one more cursor of the stock.
constexpr std::pair<const char*, const char*> kServerEntryTables[] = {
    {"stoc", "stoc"},   {"kstoc", "kstoc"}, {"fismat", "fmdc"},  {"fismat", "fma"},
    {"cli", "cli"},     {"cli", "dcli"},    {"fur", "fur"},      {"fur", "dfur"},
    {"lpk", "lpk"},     {"lopa", "lopa"},   {"lopae", "lopae"},  {"scoco", "scoco"},
    {"grdic", "grdic"}, {"unma", "unma"},   {"stoc", "stnoskip"}};

std::string folder_of(const shell::App& app, const char* role) {
  const rt::Value v = app.get(role);
  return v.is_text() ? data::with_trailing_separator(std::string(v.text())) : std::string();
}

// What document entry works with on the server, made for one run of the window: the firm's
// structure catalogue, the engine's server link, the kinds' views and the lines grid's
// services, all over the session's one server object.
class ServerEntry {
 public:
  ServerEntry(const shell::App& app, rt::Session& session, lib::Messages& messages, sql::SQS& sqs,
              std::string dpath)
      : session_(session), sqs_(sqs), env_{session, messages}, dpath_(std::move(dpath)) {
    auto made = shell::server_catalogue(shell::server_profile(app), app.key_macros());
    if (!made) {
      error_ = made.error();
      return;
    }
    catalogue_.emplace(std::move(made).value());
    link_.emplace(trans::ServerLink{env_, sqs_, *catalogue_, [this] { reread_stock(); }});
    if (rt::odbc::Connection* c = sqs_.connection())
      views_.emplace(*catalogue_, *c, dpath_ + "vz.dbc", &messages);
    grid_.issqs = true;
    grid_.sqs = &sqs_;
    grid_.vztru = &*catalogue_;
    grid_.dbc_path = dpath_ + "vz.dbc";
    grid_.key = app.settings_key();
    grid_.loop = &loop_;
  }
  ~ServerEntry() {
    for (int n : areas_) session_.close(n);
    // The header and lines the invoice printed from.
    for (const char* alias : {"tran", "fisdoc"}) {
      rt::WorkArea* a = session_.area(alias);
      if (a && sql::remote_cursor(*a)) (void)session_.close(a->number());
    }
  }
  ServerEntry(const ServerEntry&) = delete;
  ServerEntry& operator=(const ServerEntry&) = delete;

  // The error that kept the server's objects from being made (none: ready).
  const std::optional<rt::Error>& error() const { return error_; }

  // The server's rows of `table` in a cursor `alias`, with the tags the catalogue gives the
  // table and its flags as logical fields; a cursor the session has open already is kept.
  rt::Status open(const char* table, const char* alias) {
    if (session_.area(alias)) return {};
    rt::odbc::Connection* c = sqs_.connection();
    if (!c) return rt::Error(rt::err::kOdbc, std::string(kComtranzServerUnreachable));
    if (rt::Status st = open_server_cursor(session_, *c, *catalogue_, table, alias); !st) return st;
    if (rt::WorkArea* a = session_.area(alias)) areas_.push_back(a->number());
    return {};
  }

  // The stock cursors read again after a save moved the stock on the server, so that the
  // article lookup shows (and a sale takes) the stock rows as they are now. A cursor that
  // cannot be read again keeps its rows; the next save tries again.
  void reread_stock() {
    for (const char* alias : {"stoc", "stnoskip", "kstoc"}) {
      rt::WorkArea* area = session_.area(alias);
      rt::remote::RemoteCursor* cursor = area ? sql::remote_cursor(*area) : nullptr;
      if (!cursor) continue;
      const int32_t recno = area->eof() ? 0 : area->recno();
      if (cursor->requery() == 1 && recno > 0 && static_cast<uint32_t>(recno) <= area->reccount())
        (void)area->go(recno);
    }
  }

  void fill(ComtranzWindowArgs& a) {
    a.server = &*link_;
    a.views = views_ ? &*views_ : nullptr;
    a.grid_server = &grid_;
  }

 private:
  rt::Session& session_;
  sql::SQS& sqs_;
  sql::CommandEnv env_;
  std::string dpath_;
  std::optional<rt::Error> error_;
  std::optional<sql::Vztru> catalogue_;
  std::optional<trans::ServerLink> link_;
  std::optional<trans::TrViews> views_;
  grid::QtEventLoop loop_;
  grid::ServerServices grid_;
  std::vector<int> areas_;
};

// The quick article definition over the window's tables: the firm's VAT rates, program
// variant and switches; on the server its statements go through the entry's server link.
std::unique_ptr<ui::ArticleDefinition> article_definition(const ComtranzCommandEnv& env,
                                                          shell::Program& program,
                                                          const ComtranzWindowArgs& a,
                                                          const std::string& dpath,
                                                          const ServerEntry* server) {
  const auto logical = [&env](const char* name) {
    const rt::Value v = env.app.get(name);
    return v.type() == rt::Type::Logical && v.logical();
  };
  const auto number = [&env](const char* name) {
    const rt::Value v = env.app.get(name);
    return v.is_number() ? v.number() : rt::Decimal(0);
  };
  ui::FormEnv form;
  form.messages = &env.messages;
  form.user_level = env.app.ulevel();
  ui::ArticleDefinitionEnv d{env.session, env.messages, env.hosts, form};
  d.ulevel = env.app.ulevel();
  d.rates = {number("ktva"), number("ktva3"), number("ntva1")};
  d.settings.pvar = a.pvar;
  d.settings.faserv = logical("faserv");
  d.settings.islot = logical("islot");
  d.settings.codbarsdb = shell::codbarsdb(env.app);
  d.settings.dpath = dpath;
  rt::WorkArea* fmdc = env.session.area("fmdc");
  d.settings.ecodart = server != nullptr || (fmdc && fmdc->field_index("codart"));
  d.status = program.services().status.get();
  d.parent = env.parent;
  if (server && a.server) {
    d.server.emplace(nom::ArticleServer{a.server->env, a.server->sqs, a.server->catalogue});
    d.sqs = &a.server->sqs;
    d.datacreat = shell::server_profile(env.app).datacreat;
  }
  return std::make_unique<ui::ArticleDefinition>(std::move(d));
}

}  // namespace

void add_comtranz_command(shell::Program& program, ComtranzCommandEnv env) {
  program.forms().add("comtranz_scx", [&program, env](const std::string&, int) {
    const std::string dpath = folder_of(env.app, "dpath"), ppath = folder_of(env.app, "ppath");
    data::RunTables tables(env.session);
    // A firm on the server works through the session's server object, connected at the login.
    std::unique_ptr<ServerEntry> server;
    if (env.app.issqs()) {
      sql::SQS* sqs = program.services().sqs.get();
      // A server that did not answer at the login is asked again.
      if (sqs && !sqs->connection()) (void)sqs->doconnect();
      if (!sqs || !sqs->connection()) {
        env.messages.warn(std::string(kComtranzServerUnreachable));
        return;
      }
      server = std::make_unique<ServerEntry>(env.app, env.session, env.messages, *sqs, dpath);
      if (server->error()) {
        env.messages.warn(server->error()->message);
        return;
      }
      if (rt::Status st = tables.open(dpath + "fetr_.dbf", "fetr"); !st) {
        env.messages.warn(st.error().message);
        return;
      }
      for (const auto& [name, alias] : kServerEntryTables) {
        if (rt::Status st = server->open(name, alias); !st) {
          env.messages.warn(st.error().message);
          return;
        }
      }
      // The currencies of the kinds in currency, where the firm's server has them.
      (void)server->open("valuta", "valuta");
    } else {
      for (const auto& [name, alias] : kEntryTables) {
        if (rt::Status st = tables.open(dpath + name + ".dbf", alias); !st) {
          env.messages.warn(st.error().message);
          return;
        }
      }
    }
    for (const char* name : server ? std::span<const char* const>() : kFirmTables) {
      const std::string file = dpath + name + ".dbf";
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) continue;
      if (rt::Status st = tables.open(file, name); !st) {
        env.messages.warn(st.error().message);
        return;
      }
    }
    // The article lookup shows each article with its stock rows: the articles lead the stock
    // by article, and a second opening of the stock stands on each article's first row.
    if (rt::Status st = server ? rt::Status() : tables.open(dpath + "stoc.dbf", "stnoskip"); !st) {
      env.messages.warn(st.error().message);
      return;
    }
    // The lines grids of transfers, internal receipts, hand-overs and client orders join the
    // partner names of their headers by code and type.
    if (!server) {
      if (rt::Status st = data::make_destination_cursors(env.session); !st) {
        env.messages.warn(st.error().message);
        return;
      }
      for (const char* alias : {"xdest", "xsurs", "pdest", "xcli"}) tables.track(alias);
    }
    if (rt::WorkArea* stoc = env.session.area("stoc")) (void)stoc->set_order("alp");
    if (rt::WorkArea* fmdc = env.session.area("fmdc"))
      (void)fmdc->set_relation("str(artnr,8)", "stoc");
    // The print configuration is the firm folder's; without it "Listare" says so.
    (void)tables.open(ppath + "confdrs.dbf", "confdrs");
    ComtranzWindowArgs a;
    a.app = &env.app;
    a.plcy = program.plcy();
    a.plcy_pw = [&program](const data::PwCall& call) {
      shell::Policy* p = program.plcy();
      return p != nullptr && p->pw(call);
    };
    a.session = &env.session;
    a.messages = &env.messages;
    a.hosts = &env.hosts;
    a.parent = env.parent;
    a.user_level = env.app.ulevel();
    a.dpath = dpath;
    a.ppath = ppath;
    a.rpath = folder_of(env.app, "rpath");
    a.program_root = data::with_trailing_separator(env.root);
    const rt::Value pvar = env.app.get("pvar");
    a.pvar = pvar.is_text() ? std::string(pvar.text()) : std::string();
    a.engine.writer.dpath = dpath;
    if (server) {
      server->fill(a);
      a.status = program.services().status.get();
    }
    trans::read_negative_stock(env.app, env.messages, a.engine.stock);
    std::unique_ptr<ui::ArticleDefinition> articles =
        article_definition(env, program, a, dpath, server.get());
    a.articles = articles.get();
    a.engine.qmatnou = [&articles](trans::State& s, int mode) {
      return articles->qmatnou(s, mode);
    };
    // Client and supplier orders settle through the order stock where the firm keeps it.
    const shell::Vzini* flags = env.app.vzini();
    a.form.use_cstoc = flags != nullptr && flags->flag("use_cstoc");
    // The logged-in user stamps the headers written and the documents printed.
    const rt::Value uname = env.app.get("uname");
    a.user = uname.is_text() ? lib::trimmed(uname.text()) : std::string();
    a.engine.header.docuser = a.user;
    // The reports print to the preview, the system printer or a text file over the window
    // that has the input, and to PDF files in the folder of the user's PDF settings.
    ui::QtPageDevice device(nullptr, env.session.settings().code_page);
    a.device = &device;
    // The automatic programs: those the window makes over itself (of2_).
    const trans::AutoDocRegistry programs;
    a.auto_programs = &programs;
    // The PDF settings keep their passwords sealed with the installation's key, which the
    // program opened at its start (and said there when it could not).
    std::optional<lib::PdfSettings> pdf;
    if (const lib::SettingsKey* key = env.app.settings_key()) {
      const rt::Value userdir = env.app.get("userdir");
      pdf.emplace(*key, rt::os::current_folder(),
                  userdir.is_text() ? lib::trimmed(userdir.text()) : std::string());
      // A password that does not open is said (never shown) and left empty to type again.
      for (const rt::Error& e : pdf->problems()) env.messages.msgbox("-!!!- ", {e.message});
      a.pdf = &*pdf;
    }
    // Page 2 of the flow frame checks the supplier chain's documents and compares its offers
    // (on the server the comparison alone, over the entry's server link).
    ui::FormEnv compare_env;
    compare_env.messages = &env.messages;
    compare_env.user_level = env.app.ulevel();
    compare_env.code_page = env.session.settings().code_page;
    ui::FccomparWindowQt compare_window(compare_env, env.session, env.hosts);
    // Its print settings live in the firm's configuration folder, its export in the PDF folder.
    compare_window.ppath = ppath;
    if (pdf) compare_window.pdf_path = pdf->pdf_path();
    flows::fccompar::SupplierWindows supplier_windows(env.session, env.messages, &compare_window,
                                                      program.services().status.get(), dpath,
                                                      a.server);
    a.supplier_windows = &supplier_windows;
    a.bv = program.services().bv.get();
    (void)run_comtranz(a);
  });
  program.commands().add("do comtranz", [&program] { program.forms().dospr("comtranz_scx"); });
}

}  // namespace ui_tr
