// The sales per client of a period, over a million sale lines in a hundred thousand sale
// documents of five thousand clients: the discount recalculation's path (the lines and headers
// read from the firm's tran and fisdoc files, summed exactly per document and then per client,
// as the program does when it opens and then at Start) against the same grouped join sent
// directly to SQLite over native tables holding the same values (an index on the header key),
// in the same run. The period is the whole year, so every line counts on both sides.
// "ratio_to_native" is our time over SQLite's (aim: under 2): Open+Start is the whole path
// from the files, Start alone what every further press of Start costs.
//   build/benchmarks/discount_sums_bench
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "bench_timing.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "nomenclatures/discounts/disc_cal.h"

namespace {

const int kLines =
    std::getenv("DISC_BENCH_LINES") ? std::atoi(std::getenv("DISC_BENCH_LINES")) : 1'000'000;
constexpr int kLinesPerDocument = 10;
constexpr int kClients = 5'000;

rt::Date first_day() { return *rt::Date::from_ymd(2024, 1, 1); }

// Document d: form FA, number d + 1, client d % kClients + 1, a day of 2024, a discount of 0,
// 5 or 10 per cent; line i of it: price 1 + (i % 997) / 100, quantity 1 + i % 7.
struct Doc {
  int nrdo, dest, day;
  int disc;
};
Doc doc(int d) { return {d + 1, d % kClients + 1, d % 366, (d % 3) * 5}; }
rt::Decimal price(int i) { return rt::Decimal::from_units(100 + i % 997, 2); }
rt::Decimal qty(int i) { return rt::Decimal(1 + i % 7); }

struct Files {
  std::string folder;
  Files() {
    folder = bench::folder("discount_sums_bench").string() + "/";
    sql::Profile p;
    rt::Session s;
    for (const char* t : {"tran", "fisdoc"})
      sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder).check();
    s.close_all();
    const int docs = kLines / kLinesPerDocument;
    bench::fill_without_tags(s, folder + "fisdoc.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), data = *t.field_index("data"),
                   dest = *t.field_index("dest"), disc = *t.field_index("disc");
      for (int d = 0; d < docs; ++d) {
        const Doc h = doc(d);
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character("va")).check();
        t.set(r, fldo, rt::Value::character("FA")).check();
        t.set(r, nrdo, rt::Value::numeric(h.nrdo)).check();
        t.set(r, data, rt::Value::date(first_day().plus_days(h.day))).check();
        t.set(r, dest, rt::Value::numeric(h.dest)).check();
        t.set(r, disc, rt::Value::numeric(h.disc)).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), prva = *t.field_index("prva"),
                   cant = *t.field_index("cant");
      for (int i = 0; i < kLines; ++i) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character("va")).check();
        t.set(r, fldo, rt::Value::character("FA")).check();
        t.set(r, nrdo, rt::Value::numeric(i / kLinesPerDocument + 1)).check();
        t.set(r, prva, rt::Value::numeric(price(i))).check();
        t.set(r, cant, rt::Value::numeric(qty(i))).check();
        t.append(r).check();
      }
    });
  }
};

Files& files() {
  static Files f;
  return f;
}

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

constexpr const char* kJoin =
    "SELECT f.dest, ROUND(SUM(t.prva * (1 - f.disc / 100.0) * t.cant)) FROM tran t "
    "JOIN fisdoc f ON f.fetr = t.fetr AND f.fldo = t.fldo AND f.nrdo = t.nrdo "
    "WHERE t.fetr = 'va' AND f.data BETWEEN ?1 AND ?2 GROUP BY f.dest";

// The same rows in SQLite's own tables: texts, whole numbers, the prices as SQLite keeps them.
struct Native {
  sqlite3* db = nullptr;
  Native() {
    files();
    sqlite3_open(":memory:", &db);
    check(sqlite3_exec(db,
                       "CREATE TABLE fisdoc(fetr, fldo, nrdo, data, dest, disc);"
                       "CREATE TABLE tran(fetr, fldo, nrdo, prva, cant);",
                       nullptr, nullptr, nullptr),
          db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* h = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO fisdoc VALUES('va', 'FA', ?, ?, ?, ?)", -1, &h,
                             nullptr),
          db);
    for (int d = 0; d < kLines / kLinesPerDocument; ++d) {
      const Doc x = doc(d);
      sqlite3_bind_int(h, 1, x.nrdo);
      sqlite3_bind_int(h, 2, first_day().julian() + x.day);
      sqlite3_bind_int(h, 3, x.dest);
      sqlite3_bind_int(h, 4, x.disc);
      check(sqlite3_step(h), db);
      sqlite3_reset(h);
    }
    sqlite3_finalize(h);
    sqlite3_stmt* t = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO tran VALUES('va', 'FA', ?, ?, ?)", -1, &t, nullptr),
          db);
    for (int i = 0; i < kLines; ++i) {
      sqlite3_bind_int(t, 1, i / kLinesPerDocument + 1);
      sqlite3_bind_double(t, 2, price(i).to_double());
      sqlite3_bind_int(t, 3, 1 + i % 7);
      check(sqlite3_step(t), db);
      sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    check(sqlite3_exec(db, "COMMIT; CREATE INDEX fisdoc_key ON fisdoc(fetr, fldo, nrdo);", nullptr,
                       nullptr, nullptr),
          db);
  }
  ~Native() { sqlite3_close(db); }
  size_t query() {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kJoin, -1, &st, nullptr), db);
    sqlite3_bind_int(st, 1, first_day().julian());
    sqlite3_bind_int(st, 2, first_day().julian() + 365);
    std::unordered_map<int, double> sums;
    while (sqlite3_step(st) == SQLITE_ROW)
      sums[sqlite3_column_int(st, 0)] = sqlite3_column_double(st, 1);
    sqlite3_finalize(st);
    return sums.size();
  }
};

double native_seconds = 0;

void BM_GroupedJoinNativeSqlite(benchmark::State& state) {
  static Native native;
  native_seconds = bench::mean_seconds(state, [] { benchmark::DoNotOptimize(native.query()); });
}
BENCHMARK(BM_GroupedJoinNativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Opened {
  rt::Session s;
  rt::WorkArea* tran = nullptr;
  rt::WorkArea* fisdoc = nullptr;
  Opened() {
    for (const char* t : {"tran", "fisdoc"}) {
      rt::UseOptions o;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto a = s.use(files().folder + t + ".dbf", o);
      if (!a) std::abort();
      (std::string(t) == "tran" ? tran : fisdoc) = *a;
    }
  }
};

size_t period_sums(const nom::SaleLines& lines, rt::WorkArea& fisdoc) {
  std::unordered_map<int32_t, rt::Decimal> sums;
  std::unordered_map<int32_t, bool> with_headers;
  lines.sums(fisdoc, first_day(), first_day().plus_days(365), sums, with_headers).check();
  return sums.size();
}

void BM_DiscCalOpenAndStart(benchmark::State& state) {
  Opened o;
  size_t clients = 0;
  const double mine = bench::mean_seconds(state, [&] {
    nom::SaleLines lines;
    lines.build(*o.tran, *o.fisdoc).check();
    clients = period_sums(lines, *o.fisdoc);
    benchmark::DoNotOptimize(clients);
  });
  if (clients != kClients) state.SkipWithError("not every client summed");
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_DiscCalOpenAndStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DiscCalStart(benchmark::State& state) {
  Opened o;
  nom::SaleLines lines;
  lines.build(*o.tran, *o.fisdoc).check();
  const double mine =
      bench::mean_seconds(state, [&] { benchmark::DoNotOptimize(period_sums(lines, *o.fisdoc)); });
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_DiscCalStart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
