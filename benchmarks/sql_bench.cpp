// A grouped join in the platform's SQL, a million document lines against ten thousand articles
// (sums of quantity and of quantity * price per article, the article's name taken from the
// group's last row), run by the local SQL engine over in-memory row sources exposed as virtual
// tables, against the same translated query on native SQLite tables holding the same values
// (with an index on the article code), in the same run. The Virtual line's "ratio_to_native"
// counter is its time over the native one's (aim: under 2).
//   build/benchmarks/sql_bench
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "bench_timing.h"
#include "runtime/sql/engine.h"
#include "runtime/sql/memory_source.h"
#include "runtime/sql/sql_functions.h"
#include "runtime/sql/translator.h"
#include "runtime/sql/value_codec.h"

namespace {

using namespace rt::sql;

// SQL_BENCH_LINES overrides the number of lines for a quick look.
const int kLines =
    std::getenv("SQL_BENCH_LINES") ? std::atoi(std::getenv("SQL_BENCH_LINES")) : 1'000'000;
constexpr int kArticles = 10'000;
constexpr const char* kQuery =
    "sele a.artnr, a.nume, sum(dl.cant) as cant, sum(dl.cant * dl.pret) as valoare, cnt(*) as n "
    "from dl join art a on a.artnr = dl.artnr grou by a.artnr";

struct Data : SourceProvider {
  std::shared_ptr<MemorySource> art, dl;
  Data() {
    art = std::make_shared<MemorySource>(
        std::vector<Column>{{"artnr", ColumnType::of('C', 10)}, {"nume", ColumnType::of('C', 40)}});
    for (int i = 0; i < kArticles; ++i)
      art->add_row({rt::Value::character(fmt::format("A{:07}", i)),
                    rt::Value::character(fmt::format("Articol {}", i))});
    art->add_index(0);
    dl = std::make_shared<MemorySource>(std::vector<Column>{{"nrdo", ColumnType::of('C', 10)},
                                                            {"artnr", ColumnType::of('C', 10)},
                                                            {"cant", ColumnType::of('N', 12, 3)},
                                                            {"pret", ColumnType::of('N', 12, 4)}});
    for (int i = 0; i < kLines; ++i)
      dl->add_row({rt::Value::character(fmt::format("{}", i / 8)),
                   rt::Value::character(fmt::format("A{:07}", (i * 7919) % kArticles)),
                   rt::Value::numeric(rt::Decimal::from_units(1000 + i % 977, 3)),
                   rt::Value::numeric(rt::Decimal::from_units(12345 + i % 313, 4))});
  }
  rt::Result<std::shared_ptr<RowSource>> find(const TableRef& t) override {
    if (t.name == "art") return std::shared_ptr<RowSource>(art);
    if (t.name == "dl") return std::shared_ptr<RowSource>(dl);
    return rt::Error(rt::err::kAliasNotFound, t.name);
  }
};

Data& data() {
  static Data d;
  return d;
}

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// The same values in native tables named as the translator names the virtual ones.
struct Native {
  sqlite3* db = nullptr;
  std::string sql;
  std::vector<Column> columns;
  rt::Settings settings;
  Native() {
    Data& d = data();
    auto t = translate(
        kQuery, [&](const TableRef& r) { return d.find(r).value()->columns(); },
        [](const std::string&) -> rt::Result<ColumnType> { return rt::Error(12, "none"); },
        settings);
    sql = t.value().sql;
    columns = t.value().columns;
    sqlite3_open(":memory:", &db);
    register_functions(db, &settings).check();
    for (const Source& s : t.value().sources) {
      RowSource& src = *d.find(TableRef{s.name, nullptr, {}, s.alias, 0}).value();
      std::string ddl = "CREATE TABLE " + s.vtab + "(", ins = "INSERT INTO " + s.vtab + " VALUES(";
      for (size_t c = 0; c < src.columns().size(); ++c) {
        ddl += (c ? ", " : "") + src.columns()[c].name;
        ins += c ? ", ?" : "?";
      }
      check(sqlite3_exec(db, (ddl + ")").c_str(), nullptr, nullptr, nullptr), db);
      check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
      sqlite3_stmt* st = nullptr;
      check(sqlite3_prepare_v2(db, (ins + ")").c_str(), -1, &st, nullptr), db);
      for (int64_t r = 1; r <= src.row_count(); ++r) {
        for (size_t c = 0; c < src.columns().size(); ++c)
          bind_value(st, static_cast<int>(c + 1), src.value(r, static_cast<int>(c)));
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
      if (s.name == "art")
        check(sqlite3_exec(db, ("CREATE INDEX art_artnr ON " + s.vtab + "(artnr)").c_str(), nullptr,
                           nullptr, nullptr),
              db);
    }
  }
  ~Native() { sqlite3_close(db); }
  size_t query() {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
    std::vector<std::vector<rt::Value>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<rt::Value> row;
      for (size_t c = 0; c < columns.size(); ++c)
        row.push_back(read_column(st, static_cast<int>(c), columns[c].type.type));
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows.size();
  }
};

double native_seconds = 0;

void BM_GroupJoinNative(benchmark::State& state) {
  static Native native;
  native_seconds = bench::mean_seconds(state, [] { benchmark::DoNotOptimize(native.query()); });
}
BENCHMARK(BM_GroupJoinNative)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupJoinVirtual(benchmark::State& state) {
  rt::Settings settings;
  Data& d = data();
  const double mine = bench::mean_seconds(state, [&] {
    auto r = run(kQuery, d, nullptr, settings);
    if (!r) state.SkipWithError(r.error().message.c_str());
    benchmark::DoNotOptimize(r);
  });
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_GroupJoinVirtual)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
