// The uniqueness check of a bar code (cbcheck) against a million extra codes of a hundred
// thousand articles, against one indexed lookup of the code sent directly in the same run:
//   BM_LocalDirect    SQLite over the same million codes in a database file, indexed on the
//                     code, one prepared lookup of a free code
//   BM_LocalCbcheck   cbcheck on local tables: the codes (order codbar) then the articles' main
//                     codes (fmdc, order codbar), the code free in both
//   BM_ServerDirect   the lookup of the code in codbars sent directly on the server
//   BM_ServerCbcheck  cbcheck on the server
// The ratio_to_direct counters are the check's time over its direct lookup's (aim: under 2).
//
// The server half needs a server: run it under scripts/bench-server:
//   scripts/bench-server build/benchmarks/bar_code_check_bench
// Without one (TARVEL_TEST_ODBC unset) only the local half runs.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_direct_query.h"
#include "benchmarks/bench_timing.h"
#include "data/sql/connection/handles.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/articles/bar_codes.h"
#include "testing/temp_dir.h"

namespace {

constexpr int kCodes = 1000000;
constexpr int kArticles = 100000;
const std::string kFree = "5949999999999";  // held by no article
double local_direct = 0, server_direct = 0;

std::string code_of(int i) { return fmt::format("594{:010d}", i); }

struct LocalFirm {
  tst::TempDir temp;
  std::string dp = temp.path().string() + "/";
  sql::Profile profile;
  rt::Session session;
  lib::ScriptedMessages messages;
  sqlite3* db = nullptr;
  sqlite3_stmt* lookup = nullptr;

  LocalFirm() {
    profile.codbarsdb = true;
    for (const char* t : {"fismat", "codbars"}) {
      if (!sql::create_local_table(session, sql::test::table(t), profile,
                                   sql::test::macros_for(profile), dp))
        std::abort();
    }
    session.close_all();
    bench::fill_without_tags(session, dp + "codbars.dbf", [](rt::dbf::Table& tb) {
      const size_t a = *tb.field_index("ARTNR"), c = *tb.field_index("CODBAR");
      for (int i = 1; i <= kCodes; ++i) {
        rt::dbf::Record r = tb.blank();
        tb.set(r, a, rt::Value::numeric(i % kArticles + 1)).check();
        tb.set(r, c, rt::Value::character(code_of(i))).check();
        tb.append(r).check();
      }
    });
    bench::fill_without_tags(session, dp + "fismat.dbf", [](rt::dbf::Table& tb) {
      const size_t a = *tb.field_index("ARTNR"), c = *tb.field_index("CODBAR");
      for (int i = 1; i <= kArticles; ++i) {
        rt::dbf::Record r = tb.blank();
        tb.set(r, a, rt::Value::numeric(i)).check();
        tb.set(r, c, rt::Value::character(code_of(kCodes + i))).check();
        tb.append(r).check();
      }
    });
    for (auto [alias, file, order, filter] :
         {std::tuple{"fmdc", "fismat", "dc", ""},
          std::tuple{"codbars", "codbars", "artnr", "artnr > 0"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      o.order = order;
      auto w = session.use(dp + file + ".dbf", o);
      if (!w || !(*w)->set_filter(filter)) std::abort();
    }
    // A database file beside the tables: like a shared table, each lookup outside a
    // transaction takes the file's lock and sees whether another process changed it.
    sqlite3_open((dp + "codbars.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE codbars(artnr INTEGER, codbar TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO codbars VALUES(?, ?)", -1, &ins, nullptr);
    for (int i = 1; i <= kCodes; ++i) {
      const std::string c = code_of(i);
      sqlite3_bind_int(ins, 1, i % kArticles + 1);
      sqlite3_bind_text(ins, 2, c.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(ins) != SQLITE_DONE) std::abort();
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX cb ON codbars(codbar)", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT artnr FROM codbars WHERE codbar = ? LIMIT 1", -1, &lookup,
                       nullptr);
  }
  ~LocalFirm() {
    sqlite3_finalize(lookup);
    sqlite3_close(db);
  }
};

LocalFirm& local() {
  static LocalFirm f;
  return f;
}

void BM_LocalDirect(benchmark::State& state) {
  LocalFirm& f = local();
  int found = 0;
  local_direct = bench::mean_seconds(state, [&] {
    sqlite3_bind_text(f.lookup, 1, kFree.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(f.lookup) == SQLITE_ROW) ++found;
    sqlite3_reset(f.lookup);
  });
  if (found) state.SkipWithError("the free code was found");
}
BENCHMARK(BM_LocalDirect)->Unit(benchmark::kMicrosecond);

void BM_LocalCbcheck(benchmark::State& state) {
  LocalFirm& f = local();
  nom::BarCodes codes({f.session, f.messages});
  bool ok = true;
  const double mean = bench::mean_seconds(state, [&] { ok = ok && codes.cbcheck(kFree, 0); });
  if (!ok || codes.cbcheck(code_of(kCodes / 2), 0))
    state.SkipWithError("the check did not answer as the data says");
  if (local_direct > 0) state.counters["ratio_to_direct"] = mean / local_direct;
}
BENCHMARK(BM_LocalCbcheck)->Unit(benchmark::kMicrosecond);

struct ServerFirm {
  sql::Profile profile = [] {
    sql::Profile p = sql::test::server_profile();
    p.codbarsdb = true;
    return p;
  }();
  sql::test::ServerFirm server{profile, false, false};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  std::unique_ptr<sql::SQS> sqs;
  rt::Session session;
  std::optional<sql::Vztru> vztru;
  std::optional<nom::ArticleServer> link;

  ServerFirm() {
    server.exec("set session sql_mode = ''");
    server.exec(fmt::format(
        "insert into codbars (artnr, codbar) select seq % {} + 1, concat('594', lpad(seq, 10, "
        "'0')) from seq_1_to_{}",
        kArticles, kCodes));
    server.exec(fmt::format(
        "insert into fismat (artnr, dema, cath, unma, codbar) select seq, concat('Articol ', "
        "seq), '', 'buc', concat('594', lpad(seq + {}, 10, '0')) from seq_1_to_{}",
        kCodes, kArticles));
    server.exec("analyze table codbars, fismat");
    sqs = std::make_unique<sql::SQS>(
        handles, messages, sql::SqsNames{server.db().connection_string(), server.db().name()},
        true);
    if (!sqs->doconnect()) std::abort();
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    if (!v) std::abort();
    vztru.emplace(std::move(v).value());
    link.emplace(nom::ArticleServer{sql::CommandEnv{session, messages}, *sqs, *vztru});
  }
};

ServerFirm& server_firm() {
  static ServerFirm f;
  return f;
}

void BM_ServerDirect(benchmark::State& state) {
  ServerFirm& f = server_firm();
  const rt::odbc::ParameterLookup lookup = [](std::string_view) -> std::optional<rt::Value> {
    return rt::Value::character(kFree);
  };
  size_t rows = 0;
  server_direct = bench::mean_seconds(state, [&] {
    rows = bench::direct_query(*f.sqs->connection(),
                               "select artnr from codbars where codbar=?p0 limit 1", lookup);
  });
  if (rows) state.SkipWithError("the free code was found");
}

void BM_ServerCbcheck(benchmark::State& state) {
  ServerFirm& f = server_firm();
  nom::BarCodes codes({f.session, f.messages, &*f.link});
  bool ok = true;
  const double mean = bench::mean_seconds(state, [&] { ok = ok && codes.cbcheck(kFree, 0); });
  if (!ok || codes.cbcheck(code_of(kCodes / 2), 0))
    state.SkipWithError("the check did not answer as the data says");
  if (server_direct > 0) state.counters["ratio_to_direct"] = mean / server_direct;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("TARVEL_TEST_ODBC")) {
    benchmark::RegisterBenchmark("BM_ServerDirect", BM_ServerDirect)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ServerCbcheck", BM_ServerCbcheck)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
