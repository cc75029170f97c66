// Reading one document's lines through the sale kind's current-document view ("va_"), on a
// firm of a million lines, against the same join sent directly as text in the same session.
// The TrView line's "ratio_to_direct" counter is its time over the direct statement's (aim:
// < 1.5).
//
// Needs a server: run it under scripts/bench-server:
//   scripts/bench-server build/benchmarks/trviews_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/odbc/statement.h"
#include "transactions/transaction_objects/tr_views.h"

namespace {

// Also sizes the tran insert, where sequence numbers 1 to kDocuments * 10 are spread ten to a
// document. The two inserts stay in step only because both row counts come from this constant.
constexpr int kDocuments = 100000;  // ten lines each
// Has to lie between 1 and kDocuments, or both statements would read nothing. Its ten lines are
// the tran rows 543201 to 543210.
constexpr int kDocument = 54321;    // the document read
// Mean seconds of one direct read, left here by BM_DirectJoin for BM_TrView to divide by. Zero
// means the direct benchmark has not run.
double direct_seconds = 0;

// An unset variable gives an empty string, since building a std::string from a null pointer is
// undefined.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void run_or_throw(rt::odbc::Connection& c, const std::string& sql) {
  auto r = rt::odbc::sqlexec(c, sql);
  if (!r) throw rt::Exception(r.error());
}

sql::Profile profile() {
  sql::Profile p;
  p.server = true;
  return p;
}

struct Firm {
  std::unique_ptr<rt::odbc::Connection> connection;
  std::string direct_sql;
  std::string view_sql;
};

// The firm's tables, filled once per run, and the kind's views made over them.
Firm& firm() {
  // The static local runs this setup at the first call, and both benchmarks then share one
  // connection and the same rows. An exception leaves it uninitialised, so the next call would
  // start the setup again.
  static Firm f = [] {
    Firm made;
    auto c = rt::odbc::Connection::open(env("TARVEL_TEST_ODBC"));
    if (!c) throw rt::Exception(c.error());
    made.connection = std::move(c).value();
    rt::odbc::Connection& cn = *made.connection;
    run_or_throw(cn, "CREATE DATABASE IF NOT EXISTS tr_bench");
    run_or_throw(cn, "USE tr_bench");
    // With strict mode off, a NOT NULL column left out of an insert takes its implicit default
    // instead of failing the statement.
    run_or_throw(cn, "SET SESSION sql_mode=''");
    const sql::Profile p = profile();
    for (const char* table : {"tran", "fisdoc", "fismat", "cli", "LPK"}) {
      run_or_throw(cn, std::string("DROP TABLE IF EXISTS ") + table);
      auto ddl = sql::create_table_sql(*sql::find_any_table(table), p, sql::test::macros_for(p));
      if (!ddl) throw rt::Exception(ddl.error());
      run_or_throw(cn, *ddl);
    }
    // The seq_1_to_N tables come from MariaDB's sequence engine and give one row per number, so
    // nrdo runs from 1 to 100000 and dest from 0 to 999, the range of cli.codi below.
    run_or_throw(cn,
                 "INSERT INTO fisdoc (fetr, fldo, nrdo, data, dest) SELECT 'va', 'FA', seq, "
                 "DATE('2026-01-01') + INTERVAL (seq % 365) DAY, seq % 1000 FROM seq_1_to_" +
                     std::to_string(kDocuments));
    // Rows 1 to 10 get nrdo 1 and row 11 gets (11 - 1) div 10 + 1 = 2. The remainders keep artnr
    // within 0 to 9999 and lp within 0 to 19, so each line finds its row in fismat and LPK.
    run_or_throw(cn,
                 "INSERT INTO tran (fetr, fldo, nrdo, no, artnr, cant, prun, prva, tl, lp, tva) "
                 "SELECT 'va', 'FA', (seq - 1) div 10 + 1, seq, seq % 10000, 1, 10, 12, '', "
                 "seq % 20, 19 FROM seq_1_to_" +
                     std::to_string(kDocuments * 10));
    run_or_throw(cn,
                 "INSERT INTO fismat (artnr, dema, cath, unma) SELECT seq, CONCAT('Articol ', "
                 "seq), '', 'buc' FROM seq_0_to_9999");
    run_or_throw(cn,
                 "INSERT INTO cli (codi, denu, trase) SELECT seq, CONCAT('Client ', seq), 'T' "
                 "FROM seq_0_to_999");
    run_or_throw(cn,
                 "INSERT INTO LPK (tl, lp, lopa) SELECT '', seq, CONCAT('Loc ', seq) FROM "
                 "seq_0_to_19");

    auto catalogue = sql::Vztru::create({.profile = p, .macros = sql::test::macros_for(p)});
    if (!catalogue) throw rt::Exception(catalogue.error());
    const std::string dbc =
        (std::filesystem::temp_directory_path() / "trviews_bench_vz.dbc").string();
    // A file left by an interrupted run must not be what the view's SQL is later read from.
    std::filesystem::remove(dbc);
    trans::TrViews views(*catalogue, cn, dbc);
    trans::tr o;
    if (rt::Status s = o.Init("va", {.issqs = true, .ulevel = 1}, &views); !s) {
      throw rt::Exception(s.error());
    }
    auto read = rt::dbc::read(dbc);
    if (!read) throw rt::Exception(read.error());
    made.view_sql = read->view("va_")->sql;
    // Built from the same field list and joins as the view, with the document's key as constants.
    // The from text must end in a blank, because "where" is appended straight to it.
    made.direct_sql =
        "select " + trans::tr_view_fields(o) + " from " + trans::tr_view_from(o) +
        "where tr.fetr='va' and tr.fldo='FA' and tr.nrdo=" + std::to_string(kDocument) +
        " order by tr.no";
    std::filesystem::remove(dbc);
    std::filesystem::remove(std::filesystem::path(dbc).replace_extension(".dct"));
    std::filesystem::remove(std::filesystem::path(dbc).replace_extension(".dcx"));
    return made;
  }();
  return f;
}

// One read: prepared, run with its parameters, every row fetched.
size_t read_lines(rt::odbc::Connection& c, const std::string& sql,
                  const rt::odbc::ParameterLookup& lookup, benchmark::State& state) {
  // Preparing is inside the timed section of both benchmarks, so each iteration pays for it again.
  auto st = rt::odbc::Statement::prepare(c, sql);
  if (!st) {
    state.SkipWithError(st.error().message.c_str());
    return 0;
  }
  if (rt::Status s = (*st)->execute(lookup); !s) {
    state.SkipWithError(s.error().message.c_str());
    return 0;
  }
  rt::odbc::ResultSet r;
  if (!(*st)->fetch_all(r)) state.SkipWithError("fetch failed");
  return r.rows.size();
}

void BM_DirectJoin(benchmark::State& state) {
  Firm& f = firm();
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // The lookup is empty because this statement has its values written in the text.
    rows = read_lines(*f.connection, f.direct_sql, {}, state);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["rows"] = static_cast<double>(rows);
  direct_seconds = total / static_cast<double>(state.iterations());
}

void BM_TrView(benchmark::State& state) {
  Firm& f = firm();
  // Supplies the two values that select the document, the same as the constants in direct_sql.
  // Other names get no value.
  const rt::odbc::ParameterLookup document = [](std::string_view name) -> std::optional<rt::Value> {
    if (name == "m.fldo") return rt::Value::character("FA");
    if (name == "m.nrdo") return rt::Value::numeric(rt::Decimal(kDocument));
    return std::nullopt;
  };
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    rows = read_lines(*f.connection, f.view_sql, document, state);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["rows"] = static_cast<double>(rows);
  // If a filter runs this benchmark alone there is no direct time, and the counter is left out
  // instead of dividing by zero. Means of 300 and 250 microseconds would give 1.2.
  if (direct_seconds > 0) {
    state.counters["ratio_to_direct"] =
        total / static_cast<double>(state.iterations()) / direct_seconds;
  }
}

// The direct join is registered first so that its mean exists when the view's ratio is computed.
// Manual time makes the library use the values given to SetIterationTime.
BENCHMARK(BM_DirectJoin)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_TrView)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
