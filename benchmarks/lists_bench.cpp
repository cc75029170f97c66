// The sales list of one month with an own place and a group name in the filter, list 1 (the
// lines of the month into the detail cursor, then one row per document with its totals), on a
// firm of a million sale lines: a hundred thousand sales of ten lines over 2024, five own
// places and a client's place, two thousand articles in twenty groups, five thousand clients.
// The firm is made by this benchmark (benchmarks/lists_bench_firm.h) in its own folder.
//   BM_NativeSqlite   the same two statements run by SQLite over its own tables holding the same
//                     values, with the indexes of the firm's tags
//   BM_ListLocal      the list's detail statement on the local tables and its local grouping
// and, with a server (scripts/bench-server build/benchmarks/lists_bench):
//   BM_ServerDirect   the list's detail statement sent by the MariaDB client, every row fetched
//   BM_ListServer     the list's detail statement on the server and its local grouping
// ratio_to_native (local over SQLite, server over the direct statement): aim at most 2.
// Each side runs its statements once before the timed runs, as a list is queried again and
// again over a working day; that first run is shown apart (first_ms). It pays for what the
// process first takes: the files' pages, the indexes' decoded pages, and memory the system
// gives the process for the first time, which depends on what ran before it (SQLite's
// database holds the memory the firm's build gave back, so the local side's first run meets
// fresh pages that the native side's never does).
// LISTS_BENCH_LINES makes a smaller firm.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_timing.h"
#include "benchmarks/lists_bench_firm.h"
#include "lists/lc/list_query.h"
#include "runtime/odbc/statement.h"

namespace {

using bench::lists_firm::Firm;

Firm& firm() {
  static Firm f(std::getenv("LISTS_BENCH_LINES") ? std::atoi(std::getenv("LISTS_BENCH_LINES"))
                                                 : 1'000'000);
  return f;
}

// The list's filter object: sales of March 2024 at own place 2, group names containing
// "grupa 08", booted.
struct March : lists::ListFilter {
  explicit March(sql::ServerKind kind) : lists::ListFilter("va", kind) {
    booted = true;
    set_fetr("va");
    set_dat1(*rt::Date::from_ymd(2024, 3, 1));
    set_dat2(*rt::Date::from_ymd(2024, 3, 31));
    set_tl(" ");
    flx_check(true, "tl", tl_fragment());
    lp = 2;
    flx_check(true, "lopa", row_alias() + ".lp = ?flt_lp");
    den = "grupa 08";
    flx_check(true, "grupa", lists::like_condition(server(), "rtrim(gr.den)", "flt_den", 1));
  }
};

size_t expected_documents() { return firm().march_documents(2, 8); }

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// SQLite over its own tables with the firm's values and the indexes of its tags.
struct Native {
  sqlite3* db = nullptr;
  std::string detail, grouped;
  Native() {
    sqlite3_open(":memory:", &db);
    firm().to_sqlite(db);
    March o(sql::ServerKind::Native);
    // The same statements, with SQLite's names for the concatenation, the flag and the dates.
    detail = bench::lists_firm::for_sqlite(o.scmd(1, "fetr,fldo,nrdo", ""));
    grouped = bench::lists_firm::for_sqlite(o.scmd(2, "fetr,fldo,nrdo", "", "d"));
  }
  ~Native() { sqlite3_close(db); }
  // The filter object's values bound by name: texts, dates as SQLite holds them (day numbers).
  void bind(sqlite3_stmt* st) {
    March o(sql::ServerKind::Native);
    auto values = o.condition();
    for (const auto& [name, v] : values->params) {
      const int i = sqlite3_bind_parameter_index(st, (":" + name).c_str());
      if (i == 0) continue;
      if (v.is_text())
        sqlite3_bind_text(st, i, v.text().c_str(), -1, SQLITE_TRANSIENT);
      else if (v.type() == rt::Type::Date)
        sqlite3_bind_int(st, i, v.date().julian());
      else if (v.is_number())
        sqlite3_bind_double(st, i, v.as_double());
    }
  }
  size_t query() {
    check(sqlite3_exec(db, "DROP TABLE IF EXISTS d", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* make = nullptr;
    check(sqlite3_prepare_v2(db, ("CREATE TEMP TABLE d AS " + detail).c_str(), -1, &make, nullptr),
          db);
    bind(make);
    check(sqlite3_step(make), db);
    sqlite3_finalize(make);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, grouped.c_str(), -1, &st, nullptr), db);
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++n;
    sqlite3_finalize(st);
    return n;
  }
};

double native_seconds = 0;

void BM_NativeSqlite(benchmark::State& state) {
  static Native native;
  size_t docs = 0;
  native_seconds = bench::mean_after_first(state, [&] { docs = native.query(); });
  if (docs != expected_documents()) state.SkipWithError("SQLite lists another set of documents");
  state.counters["documents"] = static_cast<double>(docs);
}
BENCHMARK(BM_NativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListLocal(benchmark::State& state) {
  rt::Session s;
  firm().open_local(s);
  lists::LocalListSource source(s);
  March o(sql::ServerKind::Native);
  size_t docs = 0;
  const double mine = bench::mean_after_first(state, [&] {
    auto got = lists::query_window(o, 1, source);
    if (!got) throw std::runtime_error(got.error().message);
    docs = got->grid.rows.size();
  });
  if (docs != expected_documents()) state.SkipWithError("the list shows another set of documents");
  state.counters["documents"] = static_cast<double>(docs);
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_ListLocal)->Unit(benchmark::kMillisecond)->Iterations(3);

// The server: the firm loaded once, when the environment names a server.
bench::lists_firm::ServerFirm* server() {
  static std::unique_ptr<bench::lists_firm::ServerFirm> db = [] {
    std::unique_ptr<bench::lists_firm::ServerFirm> out;
    if (std::getenv("TARVEL_TEST_ODBC"))
      out = std::make_unique<bench::lists_firm::ServerFirm>(firm());
    return out;
  }();
  return db.get();
}

double direct_seconds = 0;

void BM_ServerDirect(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  March o(sql::ServerKind::Mysql);
  auto values = o.condition();
  const std::string detail = o.scmd(1, "fetr,fldo,nrdo", "");
  size_t lines = 0;
  direct_seconds = bench::mean_after_first(state, [&] {
    auto st = rt::odbc::Statement::prepare(server()->connection(), detail);
    if (!st) throw std::runtime_error(st.error().message);
    auto done = (*st)->execute([&](std::string_view n) -> std::optional<rt::Value> {
      auto it = values->params.find(std::string(n));
      if (it == values->params.end()) return std::nullopt;
      return it->second;
    });
    if (!done) throw std::runtime_error(done.error().message);
    rt::odbc::ResultSet rs;
    (void)(*st)->fetch_all(rs);
    lines = rs.rows.size();
  });
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ServerDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListServer(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  lists::ServerListSource source(server()->connection());
  March o(sql::ServerKind::Mysql);
  size_t docs = 0;
  const double mine = bench::mean_after_first(state, [&] {
    auto got = lists::query_window(o, 1, source);
    if (!got) throw std::runtime_error(got.error().message);
    docs = got->grid.rows.size();
  });
  if (docs != expected_documents()) state.SkipWithError("the list shows another set of documents");
  state.counters["documents"] = static_cast<double>(docs);
  bench::ratio_to_native(state, mine, direct_seconds);
}
BENCHMARK(BM_ListServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
