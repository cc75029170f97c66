// The lines grid of the document window on a firm on the server, showing a sale of a thousand
// lines (the tenth of ten such documents), against the same statement with the same values sent
// directly on a connection of its own and every row fetched. The grid is made as the window makes
// it: the sale kind's columns on the SQL back end, the structure catalogue's cursor schema, the
// document shown (doccurent); each refresh runs its statement on the server, fills its cursor
// and the grid reads the cells of one screen.
//   BM_DirectQuery        the grid's statement prepared, run and every row fetched
//   BM_GridShowsDocument  the grid's refresh of the document and its first screen of cells
// The ratio_to_direct counter of BM_GridShowsDocument is its time over the direct query's (aim:
// at most 2).
//
// Needs a server: run it under scripts/bench-server:
//   QT_QPA_PLATFORM=offscreen scripts/bench-server build/benchmarks/lines_grid_server_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "benchmarks/bench_direct_query.h"
#include "benchmarks/bench_grid_screen.h"
#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "transactions/transaction_objects/tr_object.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/transactions/lines/lines_grid.h"

namespace {

constexpr int kDocs = 10;
constexpr int kLines = 1000;
double direct_seconds = 0;

QApplication& app() {
  static int argc = 1;
  static char name[] = "lines_grid_server_bench";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

struct Firm {
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm server{profile, false, false};
  std::optional<sql::Vztru> catalogue;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  std::unique_ptr<sql::SQS> sqs;
  rt::Session session;
  grid::HostRegistry hosts;
  lib::SettingsKey key = lib::SettingsKey::of({7, 1, 2, 3});
  grid::ServerServices services;
  trans::tr kind;
  std::string dbc = (std::filesystem::temp_directory_path() /
                     ("lines_grid_server_bench_" + std::to_string(getpid()) + "_vz.dbc"))
                        .string();

  Firm() {
    auto c = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    if (!c) throw rt::Exception(c.error());
    catalogue.emplace(std::move(c).value());
    // The rows leave the columns they do not name at their defaults.
    server.exec("set session sql_mode = ''");
    server.exec(
        "insert into fismat (artnr, dema, cath, unma) select seq, concat('Articol ', seq), '', "
        "'buc' from seq_1_to_100");
    server.exec(
        "insert into cli (codi, denu, codf) select seq, concat('Client ', seq), '' from "
        "seq_1_to_20");
    for (int d = 1; d <= kDocs; ++d) server.header("va", "FA", d, "2027-01-04", d);
    server.exec(
        "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, cant) "
        "select 'va', 'FA', (seq - 1) div " +
        std::to_string(kLines) +
        " + 1, seq, seq % 100 + 1, '', 1, 10, 12, 0, 19, '', seq % 7 + 1 "
        "from seq_1_to_" +
        std::to_string(kDocs * kLines));
    sqs = std::make_unique<sql::SQS>(
        handles, messages, sql::SqsNames{server.db().connection_string(), server.db().name()},
        true);
    services.issqs = true;
    services.sqs = sqs.get();
    services.vztru = &*catalogue;
    services.dbc_path = dbc;
    services.key = &key;
    if (rt::Status s = kind.Init("va", {.issqs = true, .ulevel = 1}); !s)
      throw rt::Exception(s.error());
  }
  ~Firm() {
    session.close_all();
    std::filesystem::remove(dbc);
  }
};

Firm& firm() {
  static Firm f;
  return f;
}

std::unique_ptr<ui::Frmgt> make_grid(Firm& f) {
  ui::FormEnv env;
  env.messages = &f.messages;
  env.user_level = 1;
  ui::FrmgtSettings s;
  s.kind = "va";
  s.issqs = true;
  s.query_folder = std::filesystem::temp_directory_path();
  ui::FrmgtServices sv;
  sv.server = &f.services;
  auto g = std::make_unique<ui::Frmgt>(env, f.session, f.hosts, f.kind.a(), s, sv);
  g->resize(1000, 600);
  g->set_doccurent(true, {"va", "FA", rt::Decimal(kDocs)});
  return g;
}

// The grid's statement and values, as its last fill sent them.
struct Statement {
  std::string sql;
  grid::SqlParams params;
};

Statement grid_statement() {
  Firm& f = firm();
  auto g = make_grid(f);
  g->show();
  if (!g->dorstype() || !g->server()) std::abort();
  return {g->server()->scmd(), g->sql.params};
}

void BM_DirectQuery(benchmark::State& state) {
  app();
  Firm& f = firm();
  const Statement st = grid_statement();
  auto c = rt::odbc::Connection::open(f.server.db().connection_string());
  if (!c) throw rt::Exception(c.error());
  const rt::odbc::ParameterLookup lookup =
      [&st](std::string_view name) -> std::optional<rt::Value> {
    std::string n(name);
    if (n.starts_with("?")) n.erase(0, 1);
    if (n.starts_with("m.")) n.erase(0, 2);
    auto it = st.params.find(n);
    if (it == st.params.end()) return std::nullopt;
    return it->second;
  };
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rows = bench::direct_query(**c, st.sql, lookup);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (rows != static_cast<size_t>(kLines)) state.SkipWithError("the document's lines not all read");
  direct_seconds = total / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DirectQuery)->Unit(benchmark::kMillisecond);

void BM_GridShowsDocument(benchmark::State& state) {
  app();
  Firm& f = firm();
  auto g = make_grid(f);
  g->show();
  if (!g->dorstype()) std::abort();
  QApplication::processEvents();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!g->refresh()) std::abort();
    if (g->model()->rowCount() != kLines) std::abort();
    benchmark::DoNotOptimize(bench::read_screen(*g));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double mean = total / static_cast<double>(state.iterations());
  if (direct_seconds > 0) state.counters["ratio_to_direct"] = mean / direct_seconds;
}
BENCHMARK(BM_GridShowsDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
