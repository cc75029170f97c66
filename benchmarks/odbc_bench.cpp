// Fetching a million rows from the server into a result set, against the MariaDB
// command-line client writing the same query's rows to /dev/null in the same run. The
// OdbcFetch line's "ratio_to_client" counter is its time over the client's (aim: < 1.5).
//
// Needs a server: run it under scripts/bench-server, which starts a private MariaDB and
// passes its connection in the environment:
//   scripts/bench-server build/benchmarks/odbc_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "runtime/odbc/pass_through.h"

namespace {

constexpr const char* kDatabase = "odbc_bench";
constexpr const char* kQuery =
    "SELECT id, code, name, qty, price, day FROM odbc_bench.rows_1m ORDER BY id";
double client_seconds = 0;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::unique_ptr<rt::odbc::Connection> connect() {
  auto c = rt::odbc::Connection::open(env("TARVEL_TEST_ODBC"));
  if (!c) throw rt::Exception(c.error());
  return std::move(c).value();
}

void run_or_throw(rt::odbc::Connection& c, const std::string& sql) {
  auto r = rt::odbc::sqlexec(c, sql);
  if (!r) throw rt::Exception(r.error());
}

// The million-row table, made once per run.
void ensure_table() {
  static bool made = false;
  if (made) return;
  auto c = connect();
  run_or_throw(*c, std::string("CREATE DATABASE IF NOT EXISTS ") + kDatabase);
  run_or_throw(*c, "DROP TABLE IF EXISTS odbc_bench.rows_1m");
  run_or_throw(*c,
               "CREATE TABLE odbc_bench.rows_1m (id INT PRIMARY KEY, code VARCHAR(20), "
               "name VARCHAR(60), qty DECIMAL(14,4), price DECIMAL(14,4), day DATE) "
               "ENGINE=InnoDB");
  run_or_throw(*c,
               "INSERT INTO odbc_bench.rows_1m SELECT seq, CONCAT('A', seq), "
               "CONCAT('Articol ', seq, ' \xE3 \xBA \xFE'), seq / 7, seq % 1000 + 0.25, "
               "DATE('2026-01-01') + INTERVAL (seq % 365) DAY FROM odbc_bench.seq_1_to_1000000");
  made = true;
}

void BM_MariadbClient(benchmark::State& state) {
  ensure_table();
  // The password goes through the environment, not the command line.
  setenv("MYSQL_PWD", env("TARVEL_TEST_PASSWORD").c_str(), 1);
  const std::string command = "mariadb --no-defaults -h 127.0.0.1 -P " + env("TARVEL_TEST_PORT") +
                              " -u " + env("TARVEL_TEST_USER") + " -B -N -e \"" + kQuery +
                              "\" > /dev/null";
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the mariadb client failed");
      return;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  client_seconds = total / static_cast<double>(state.iterations());
}

void BM_OdbcFetch(benchmark::State& state) {
  ensure_table();
  auto c = connect();
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto r = rt::odbc::sqlexec(*c, kQuery);
    if (!r) {
      state.SkipWithError(r.error().message.c_str());
      return;
    }
    rows = r->result_sets.at(0).rows.size();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
  if (client_seconds > 0) {
    state.counters["ratio_to_client"] =
        total / static_cast<double>(state.iterations()) / client_seconds;
  }
}

BENCHMARK(BM_MariadbClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OdbcFetch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
