// The stock balance's start and the management report's start on a local firm of 200,000
// lines (20,000 documents, 2,000 articles with a stock row each at two places), against the
// balance's movement summary (lines joined to their headers, grouped by kind and stock key)
// sent directly to SQLite over native tables holding the same values, in the same run.
// "ratio_to_native" is our time over SQLite's.
//   build/benchmarks/stock_balance_bench        (STOCK_BENCH_LINES to change the size)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "bench_timing.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "stockreports/management_report/management_report.h"
#include "stockreports/stock_balance/stock_balance.h"

namespace {

// One set of formulas, from document and line numbers to values, fills two stores: the firm's
// local table files and an in-memory SQLite database, so both sides work on equal movements. The
// SQLite query runs first and leaves its mean time in a shared variable; the stock balance and the
// management report then each divide their own time by it. The files are built once, on the first
// request, and each of the two benchmarks opens them in a session of its own before its timed part
// begins.
const int kLines =
    std::getenv("STOCK_BENCH_LINES") ? std::atoi(std::getenv("STOCK_BENCH_LINES")) : 200'000;
constexpr int kLinesPerDocument = 10;
// A hundred lines per article. The line count has to be at least 100: below that this is 0, and
// article() and place() divide by it.
const int kArticles = kLines / 100;

rt::Date first_day() { return *rt::Date::from_ymd(2024, 1, 1); }

// Document d: a receipt "re" NR every tenth, else a sale "va" FA, numbered d + 1, on a day of
// 2024. Line i: article i % kArticles + 1 at place i / kArticles % 2 + 1, quantity 1 + i % 7, the
// article's price 1 + artnr % 50.
bool receipt(int d) { return d % 10 == 0; }
int article(int i) { return i % kArticles + 1; }
int place(int i) { return i / kArticles % 2 + 1; }
// Depends on the article alone, so an article has one price in its lines and its stock rows, and
// grouping by price splits nothing further. Article 49 costs 50, article 50 costs 1.
int price(int artnr) { return 1 + artnr % 50; }
int qty(int i) { return 1 + i % 7; }

// Used both to create the files and to open them, each name serving as its alias too. Those not
// filled in Files stay empty.
constexpr const char* kTables[] = {"tran",  "fisdoc", "stoc", "kstoc", "fismat", "lopa",
                                   "lopae", "grdic",  "cli",  "fur",   "scoco"};

// Creates the tables, then fills them in bulk through bench::fill_without_tags. Any failed step
// stops the run through check().
struct Files {
  std::string folder;
  Files() {
    folder = bench::folder("stock_balance_bench").string() + "/";
    sql::Profile p;
    p.lotwi = 8;
    rt::Session s;
    for (const char* t : kTables)
      sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder).check();
    s.close_all();
    const int docs = kLines / kLinesPerDocument;
    bench::fill_without_tags(s, folder + "fisdoc.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), data = *t.field_index("data"),
                   dest = *t.field_index("dest"), surs = *t.field_index("surs");
      for (int d = 0; d < docs; ++d) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(receipt(d) ? "re" : "va")).check();
        t.set(r, fldo, rt::Value::character(receipt(d) ? "NR" : "FA")).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        // 2024 has 366 days, so document 367 falls on January 1 again and no date leaves the year.
        t.set(r, data, rt::Value::date(first_day().plus_days(d % 366))).check();
        t.set(r, dest, rt::Value::numeric(1)).check();
        t.set(r, surs, rt::Value::numeric(1)).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), no = *t.field_index("no"),
                   artnr = *t.field_index("artnr"), lp = *t.field_index("lp"),
                   cant = *t.field_index("cant"), prun = *t.field_index("prun"),
                   prva = *t.field_index("prva"), tva = *t.field_index("tva");
      for (int i = 0; i < kLines; ++i) {
        const int d = i / kLinesPerDocument;
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(receipt(d) ? "re" : "va")).check();
        t.set(r, fldo, rt::Value::character(receipt(d) ? "NR" : "FA")).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        // Runs on through the whole table and does not restart with each document.
        t.set(r, no, rt::Value::numeric(i + 1)).check();
        t.set(r, artnr, rt::Value::numeric(article(i))).check();
        t.set(r, lp, rt::Value::numeric(place(i))).check();
        t.set(r, cant, rt::Value::numeric(qty(i))).check();
        t.set(r, prun, rt::Value::numeric(price(article(i)))).check();
        t.set(r, prva, rt::Value::numeric(price(article(i)) * 2)).check();
        t.set(r, tva, rt::Value::numeric(19)).check();
        t.append(r).check();
      }
    });
    // Both tables get the same rows, one per article and place: 4,000 at the default size. The
    // quantity is a flat 100, not worked out from the movements.
    for (const char* table : {"stoc", "kstoc"}) {
      bench::fill_without_tags(s, folder + table + ".dbf", [&](rt::dbf::Table& t) {
        const size_t artnr = *t.field_index("artnr"), lp = *t.field_index("lp"),
                     prun = *t.field_index("prun"), stoc = *t.field_index("stoc");
        for (int a = 1; a <= kArticles; ++a) {
          for (int l = 1; l <= 2; ++l) {
            rt::dbf::Record r = t.blank();
            t.set(r, artnr, rt::Value::numeric(a)).check();
            t.set(r, lp, rt::Value::numeric(l)).check();
            t.set(r, prun, rt::Value::numeric(price(a))).check();
            t.set(r, stoc, rt::Value::numeric(100)).check();
            t.append(r).check();
          }
        }
      });
    }
    bench::fill_without_tags(s, folder + "fismat.dbf", [&](rt::dbf::Table& t) {
      const size_t artnr = *t.field_index("artnr"), dema = *t.field_index("dema"),
                   unma = *t.field_index("unma"), grup = *t.field_index("grup");
      for (int a = 1; a <= kArticles; ++a) {
        rt::dbf::Record r = t.blank();
        t.set(r, artnr, rt::Value::numeric(a)).check();
        t.set(r, dema, rt::Value::character("ARTICOL " + std::to_string(a))).check();
        t.set(r, unma, rt::Value::character("BUC")).check();
        t.set(r, grup, rt::Value::numeric(a % 5 + 1)).check();
        t.append(r).check();
      }
    });
  }
};

// The first call builds the files, later ones reuse them. Opened makes that call in its
// constructor, which keeps the building out of the timed runs.
Files& files() {
  static Files f;
  return f;
}

void check(int rc, sqlite3* db) {
  // sqlite3_step answers ROW or DONE when it succeeds, so these pass along with OK.
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// A line finds its header by the first two letters of its kind, lowercased, plus fldo and number.
// Both date bounds are inclusive. At the default size an article's lines are all receipts or all
// sales, because 2,000 is a multiple of the 100 lines after which receipts recur; that gives 4,000
// groups, one per article and place.
constexpr const char* kMoves =
    "SELECT t.fetr, t.artnr, t.tl, t.lp, t.prun, SUM(t.cant) FROM tran t "
    "JOIN fisdoc f ON f.fetr = lower(substr(t.fetr, 1, 2)) AND f.fldo = t.fldo "
    "AND f.nrdo = t.nrdo WHERE f.data >= ?1 AND f.data <= ?2 "
    "GROUP BY t.fetr, t.artnr, t.tl, t.lp, t.prun";

// The columns have no declared type, so SQLite keeps values as bound: text for the kinds, integers
// for numbers and days. All inserts share one transaction, from the BEGIN here to the COMMIT at
// the end, which spares a commit per row.
struct Native {
  sqlite3* db = nullptr;
  Native() {
    sqlite3_open(":memory:", &db);
    check(sqlite3_exec(db,
                       "CREATE TABLE fisdoc(fetr, fldo, nrdo, data);"
                       "CREATE TABLE tran(fetr, fldo, nrdo, artnr, tl, lp, cant, prun);"
                       "BEGIN",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* h = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO fisdoc VALUES(?, ?, ?, ?)", -1, &h, nullptr), db);
    for (int d = 0; d < kLines / kLinesPerDocument; ++d) {
      sqlite3_bind_text(h, 1, receipt(d) ? "re" : "va", -1, SQLITE_STATIC);
      sqlite3_bind_text(h, 2, receipt(d) ? "NR" : "FA", -1, SQLITE_STATIC);
      sqlite3_bind_int(h, 3, d + 1);
      // Days are stored as Julian day numbers, the same form query() binds for its bounds.
      sqlite3_bind_int(h, 4, first_day().julian() + d % 366);
      check(sqlite3_step(h), db);
      sqlite3_reset(h);
    }
    sqlite3_finalize(h);
    sqlite3_stmt* t = nullptr;
    check(
        sqlite3_prepare_v2(db, "INSERT INTO tran VALUES(?, ?, ?, ?, '', ?, ?, ?)", -1, &t, nullptr),
        db);
    for (int i = 0; i < kLines; ++i) {
      const int d = i / kLinesPerDocument;
      sqlite3_bind_text(t, 1, receipt(d) ? "re" : "va", -1, SQLITE_STATIC);
      sqlite3_bind_text(t, 2, receipt(d) ? "NR" : "FA", -1, SQLITE_STATIC);
      sqlite3_bind_int(t, 3, d + 1);
      sqlite3_bind_int(t, 4, article(i));
      // Parameter 5 is lp, the sixth column: tl before it is a literal in the statement and takes
      // no parameter.
      sqlite3_bind_int(t, 5, place(i));
      sqlite3_bind_int(t, 6, qty(i));
      sqlite3_bind_int(t, 7, price(article(i)));
      check(sqlite3_step(t), db);
      sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    // The index comes after the rows, so it is built in one go; it matches the three columns the
    // join looks headers up by.
    check(sqlite3_exec(db, "COMMIT; CREATE INDEX fisdoc_key ON fisdoc(fetr, fldo, nrdo);", nullptr,
                       nullptr, nullptr),
          db);
  }
  ~Native() { sqlite3_close(db); }
  size_t query() {
    sqlite3_stmt* st = nullptr;
    // Prepared anew on each call, so parsing and planning count in the native time.
    check(sqlite3_prepare_v2(db, kMoves, -1, &st, nullptr), db);
    sqlite3_bind_int(st, 1, first_day().julian());
    // January 1 plus 365 is December 31 in a leap year, so the range covers every document.
    sqlite3_bind_int(st, 2, first_day().julian() + 365);
    size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    return rows;
  }
};

// Stays 0 until BM_MovementsNativeSqlite has run, which is why that one is registered ahead of the
// two that read it.
double native_seconds = 0;

void BM_MovementsNativeSqlite(benchmark::State& state) {
  // Static, so the database is filled once and before the timing, even if the function is entered
  // again.
  static Native native;
  native_seconds = bench::mean_seconds(state, [] { benchmark::DoNotOptimize(native.query()); });
}
BENCHMARK(BM_MovementsNativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The firm's tables open in a session under their own names, as the program has them.
struct Opened {
  rt::Session s;
  lib::ScriptedMessages m;
  sql::Handles handles;
  // Built from handles and m, and passed on to env by address: members are initialised in
  // declaration order, so these have to stay in this sequence.
  sql::SQS sqs{handles, m, {"", ""}, false, sql::ServerKind::Native};
  sql::SqcmdEnv env{s, m, &sqs};
  Opened() {
    for (const char* t : kTables) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(files().folder + sql::local_file_name(sql::test::table(t)), o);
      if (!w) std::abort();
    }
  }
  stock::BalanceSource source() { return {env, false, {}}; }
};

void BM_StockBalanceStart(benchmark::State& state) {
  Opened o;
  size_t rows = 0;
  const double mine = bench::mean_seconds(state, [&] {
    // A new balance for each run, so construction and teardown are timed along with start(), while
    // the opened tables are reused.
    stock::StockBalance b(o.source(), stock::BalanceMode::det, o.m);
    if (!b.start()) std::abort();
    rows = b.detail().size();
    benchmark::DoNotOptimize(rows);
  });
  // One detail row is expected per article and place, 2,000 * 2 = 4,000 by default; a time over
  // fewer rows would not be comparable.
  if (rows != static_cast<size_t>(kArticles) * 2) state.SkipWithError("not every stock row");
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_StockBalanceStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManagementReportStart(benchmark::State& state) {
  Opened o;
  size_t rows = 0;
  const double mine = bench::mean_seconds(state, [&] {
    stock::ManagementReport r(o.source(), false, {}, o.m);
    if (!r.start()) std::abort();
    rows = r.rows().size();
    benchmark::DoNotOptimize(rows);
  });
  // Only an empty report is rejected, no exact row count being checked here.
  if (rows == 0) state.SkipWithError("no report rows");
  // Measured against the same movement summary as the balance, not against a native version of the
  // report.
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_ManagementReportStart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
