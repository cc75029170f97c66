// The stock list at a date six months back with the own-place filter, on a firm of
// STOCKLIST_BENCH_LINES lines (default 1,000,000; documents of ten lines over 2024, a receipt
// every tenth, 10,000 articles with a stock row at each of two own places and one at a
// client's place):
//   BM_NativeSqlite     one query on native SQLite tables with the same indexes computing the
//                       same rows (the stock less the entries plus the exits after the date)
//   BM_StockListLocal   the recalculation into stocx and the list's statement over it
// and, with a server (scripts/bench-server build/benchmarks/stocklist_bench):
//   BM_ServerDirect     calstocx(date, 3) and the list's statement sent by the MariaDB client
//   BM_StockListServer  the same two through our adapter
// ratio_to_native: ours over the plain one in the same run; aim at most 2.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "bench_timing.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lists/lc/list_query.h"
#include "runtime/odbc/statement.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_filter.h"

namespace {

// The size is read once, while the program starts, before any benchmark runs. Text that is not a
// number gives 0 through atoi. Keep it a multiple of ten: the headers number kLines / 10 rounded
// down, so with 1,005 lines the last five would point to document 101, which has no header, and
// the join on the headers would drop them.
const int kLines = std::getenv("STOCKLIST_BENCH_LINES")
                       ? std::atoi(std::getenv("STOCKLIST_BENCH_LINES"))
                       : 1'000'000;
constexpr int kLinesPerDocument = 10;
// The default million lines gives 10,000 articles, a hundred lines each. The floor of ten keeps
// article() from dividing by zero when the size is very small.
const int kArticles = std::max(10, kLines / 100);

rt::Date first_day() { return *rt::Date::from_ymd(2024, 1, 1); }
// 30 June is day 181 counted from 1 January as 0, so documents with day_of() from 182 to 365 are
// the ones whose lines must be taken back out of the stock. That is 184 of the 366 days, about
// half of the lines.
rt::Date at_date() { return *rt::Date::from_ymd(2024, 6, 30); }

bool receipt(int d) { return d % 10 == 0; }
int article(int i) { return i % kArticles + 1; }
// Places: own places 1 and 2 (type blank), the client's place c 41 on every fifth line.
int place(int i) { return i % 5 == 0 ? 41 : i / kArticles % 2 + 1; }
// This must test the line the same way as place() does. Type and place together form part of the
// stock key, and a blank type with place 41 would match no stock row.
const char* type_of(int i) { return i % 5 == 0 ? "c" : ""; }
// The price hangs on the article alone, from 1 to 50 (article 49 gives 50, article 50 gives 1). As
// the price is part of the stock key, this makes all the lines of an article at one place fall on
// a single stock row.
int price(int artnr) { return 1 + artnr % 50; }
int qty(int i) { return 1 + i % 7; }
// 2024 is a leap year, so the remainder covers it exactly: document 365 is dated 31 December and
// document 366 is back on 1 January.
int day_of(int d) { return d % 366; }

// The places table is not in this list because it is created and filled apart. Of these, grdic and
// fur are left without rows here, on SQLite and by the server's load, so the left joins to them
// find nothing and must not drop the stock rows.
constexpr const char* kTables[] = {"tran", "fisdoc", "stoc", "fismat", "grdic", "fur"};

// The type points to a string literal, so rows may be copied and kept after the callback has
// returned.
struct StockRow {
  int artnr, lp;
  const char* tl;
};
// The one source of the stock keys for the local files, SQLite and the server, so that the three
// hold the same rows. The callback is called three times per article, 30,000 times at the default
// size.
template <class F>
void each_stock_row(F f) {
  // Some of these rows have no lines at all. With the article count a multiple of five, every line
  // of article 1 goes to the client's place 41, so its rows at places 1 and 2 keep their stock of
  // 100. The list must still show them.
  for (int a = 1; a <= kArticles; ++a) {
    f(StockRow{a, 1, ""});
    f(StockRow{a, 2, ""});
    f(StockRow{a, 41, "c"});
  }
}

// The firm's tables on disk, written once by the constructor. The same generator functions feed
// SQLite and the server, so a change to a value here has to be made in those two loads as well.
struct Files {
  std::string folder;
  Files() {
    folder = bench::folder("stocklist_bench").string() + "/";
    sql::Profile p;
    p.lotwi = 8;
    rt::Session s;
    for (const char* t : kTables)
      sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder).check();
    sql::create_local_table(s, sql::test::table("LPK"), p, sql::test::macros_for(p), folder)
        .check();
    // The work areas are released before the fills, which open the same files again by their
    // paths.
    s.close_all();
    bench::fill_without_tags(s, folder + "fisdoc.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), data = *t.field_index("data");
      for (int d = 0; d < kLines / kLinesPerDocument; ++d) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(receipt(d) ? "re" : "va")).check();
        t.set(r, fldo, rt::Value::character(receipt(d) ? "NR" : "FA")).check();
        // Numbers run on through both kinds of document, so a number is never repeated, and tran's
        // d + 1 below leads to exactly one header.
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        t.set(r, data, rt::Value::date(first_day().plus_days(day_of(d)))).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), no = *t.field_index("no"),
                   artnr = *t.field_index("artnr"), tl = *t.field_index("tl"),
                   lp = *t.field_index("lp"), cant = *t.field_index("cant"),
                   prun = *t.field_index("prun");
      for (int i = 0; i < kLines; ++i) {
        const int d = i / kLinesPerDocument;
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character(receipt(d) ? "re" : "va")).check();
        t.set(r, fldo, rt::Value::character(receipt(d) ? "NR" : "FA")).check();
        t.set(r, nrdo, rt::Value::numeric(d + 1)).check();
        t.set(r, no, rt::Value::numeric(i + 1)).check();
        t.set(r, artnr, rt::Value::numeric(article(i))).check();
        t.set(r, tl, rt::Value::character(type_of(i))).check();
        t.set(r, lp, rt::Value::numeric(place(i))).check();
        t.set(r, cant, rt::Value::numeric(qty(i))).check();
        t.set(r, prun, rt::Value::numeric(price(article(i)))).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, folder + "stoc.dbf", [&](rt::dbf::Table& t) {
      const size_t artnr = *t.field_index("artnr"), tl = *t.field_index("tl"),
                   lp = *t.field_index("lp"), prun = *t.field_index("prun"),
                   stoc = *t.field_index("stoc");
      each_stock_row([&](const StockRow& k) {
        rt::dbf::Record r = t.blank();
        t.set(r, artnr, rt::Value::numeric(k.artnr)).check();
        t.set(r, tl, rt::Value::character(k.tl)).check();
        t.set(r, lp, rt::Value::numeric(k.lp)).check();
        t.set(r, prun, rt::Value::numeric(price(k.artnr))).check();
        // Every row starts from the same current stock. The stock at the date is worked back from
        // it: a receipt of 6 dated after 30 June brings 100 down to 94, an exit of 6 brings it up
        // to 106.
        t.set(r, stoc, rt::Value::numeric(100)).check();
        t.append(r).check();
      });
    });
    bench::fill_without_tags(s, folder + "fismat.dbf", [&](rt::dbf::Table& t) {
      const size_t artnr = *t.field_index("artnr"), dema = *t.field_index("dema"),
                   unma = *t.field_index("unma"), grup = *t.field_index("grup");
      for (int a = 1; a <= kArticles; ++a) {
        rt::dbf::Record r = t.blank();
        t.set(r, artnr, rt::Value::numeric(a)).check();
        t.set(r, dema, rt::Value::character(fmt::format("ARTICOL {:06}", a))).check();
        t.set(r, unma, rt::Value::character("BUC")).check();
        t.set(r, grup, rt::Value::numeric(a % 5 + 1)).check();
        t.append(r).check();
      }
    });
    // Two rows are few enough for plain inserts through an open work area. Only the own places get
    // a name, since the list leaves the client's place out.
    rt::UseOptions o;
    o.alias = "lpk";
    auto w = s.use(folder + "lpk.dbf", o);
    if (!w) std::abort();
    for (int lp : {1, 2})
      (void)s.insert_into("lpk", {{"tl", rt::Value::character("")},
                                  {"lp", rt::Value::numeric(lp)},
                                  {"lopa", rt::Value::character(fmt::format("DEPOZIT {}", lp))}});
    s.close_all();
  }
};

// Built on first use, so a run of the server benchmarks alone does not write the local files.
Files& files() {
  static Files f;
  return f;
}

// Takes the result of a step as well as of a prepare or an exec, which is why DONE and ROW count
// as success. The message is read from the connection, so it must be called before another call on
// the same connection replaces it.
void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// The same rows in one query: the stock less the entries plus the exits of the lines dated
// after the day, own places only.
constexpr const char* kNativeList =
    "SELECT nm.dema, nm.cath, st.prun, st.stoc - COALESCE((SELECT SUM(CASE WHEN t.fetr = 're' "
    "THEN t.cant ELSE -t.cant END) FROM tran t JOIN fisdoc f ON f.fetr = t.fetr AND f.fldo = "
    "t.fldo AND f.nrdo = t.nrdo WHERE t.artnr = st.artnr AND t.tl = st.tl AND t.lp = st.lp AND "
    "t.prun = st.prun AND f.data > ?1), 0) AS stoc, nm.unma, lp.lopa, nm.grup, gr.den, st.artnr, "
    "st.tl, st.lp, COALESCE(fu.denu, '') FROM stoc st LEFT JOIN fismat nm ON nm.artnr = "
    "st.artnr LEFT JOIN lpk lp ON lp.tl = st.tl AND lp.lp = st.lp LEFT JOIN grdic gr ON gr.cod = "
    "nm.grup LEFT JOIN fur fu ON fu.codi = st.ultf WHERE st.tl = '' ORDER BY nm.dema, nm.cath, "
    "st.artnr";

// The comparison database lives in memory. Its columns have no declared type, so values stay as
// they are bound: dates are whole day numbers, and the query's "after the date" is a comparison of
// integers.
struct Native {
  sqlite3* db = nullptr;
  Native() {
    sqlite3_open(":memory:", &db);
    // The BEGIN at the end opens one transaction around all the inserts, closed by the COMMIT in
    // the last exec. Without it each inserted row would be a transaction of its own.
    check(sqlite3_exec(db,
                       "CREATE TABLE fisdoc(fetr, fldo, nrdo, data);"
                       "CREATE TABLE tran(fetr, fldo, nrdo, artnr, tl, lp, cant, prun);"
                       "CREATE TABLE stoc(artnr, tl, lp, prun, stoc, ultf);"
                       "CREATE TABLE fismat(artnr, dema, cath, unma, grup);"
                       "CREATE TABLE lpk(tl, lp, lopa); CREATE TABLE grdic(cod, den);"
                       "CREATE TABLE fur(codi, denu); BEGIN",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* h = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO fisdoc VALUES(?, ?, ?, ?)", -1, &h, nullptr), db);
    for (int d = 0; d < kLines / kLinesPerDocument; ++d) {
      sqlite3_bind_text(h, 1, receipt(d) ? "re" : "va", -1, SQLITE_STATIC);
      sqlite3_bind_text(h, 2, receipt(d) ? "NR" : "FA", -1, SQLITE_STATIC);
      sqlite3_bind_int(h, 3, d + 1);
      // The day number must come from the same julian() as the date bound in query(), otherwise
      // the two could not be compared.
      sqlite3_bind_int(h, 4, first_day().julian() + day_of(d));
      check(sqlite3_step(h), db);
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(h);
    }
    sqlite3_finalize(h);
    sqlite3_stmt* t = nullptr;
    check(
        sqlite3_prepare_v2(db, "INSERT INTO tran VALUES(?, ?, ?, ?, ?, ?, ?, ?)", -1, &t, nullptr),
        db);
    for (int i = 0; i < kLines; ++i) {
      const int d = i / kLinesPerDocument;
      sqlite3_bind_text(t, 1, receipt(d) ? "re" : "va", -1, SQLITE_STATIC);
      sqlite3_bind_text(t, 2, receipt(d) ? "NR" : "FA", -1, SQLITE_STATIC);
      sqlite3_bind_int(t, 3, d + 1);
      sqlite3_bind_int(t, 4, article(i));
      sqlite3_bind_text(t, 5, type_of(i), -1, SQLITE_STATIC);
      sqlite3_bind_int(t, 6, place(i));
      sqlite3_bind_int(t, 7, qty(i));
      sqlite3_bind_int(t, 8, price(article(i)));
      check(sqlite3_step(t), db);
      sqlite3_reset(t);
    }
    sqlite3_finalize(t);
    sqlite3_stmt* k = nullptr;
    // The constant 0 is the supplier code ultf. The table fur is empty here, so the join finds no
    // name and COALESCE gives a blank one.
    check(sqlite3_prepare_v2(db, "INSERT INTO stoc VALUES(?, ?, ?, ?, 100, 0)", -1, &k, nullptr),
          db);
    each_stock_row([&](const StockRow& r) {
      sqlite3_bind_int(k, 1, r.artnr);
      sqlite3_bind_text(k, 2, r.tl, -1, SQLITE_STATIC);
      sqlite3_bind_int(k, 3, r.lp);
      sqlite3_bind_int(k, 4, price(r.artnr));
      check(sqlite3_step(k), db);
      sqlite3_reset(k);
    });
    sqlite3_finalize(k);
    sqlite3_stmt* a = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO fismat VALUES(?, ?, '', 'BUC', ?)", -1, &a, nullptr),
          db);
    for (int n = 1; n <= kArticles; ++n) {
      const std::string name = fmt::format("ARTICOL {:06}", n);
      sqlite3_bind_int(a, 1, n);
      // The name is destroyed at the end of each pass while the binding outlasts the reset, so
      // SQLite is told to take its own copy. The other texts are literals that live as long as the
      // program, and need none.
      sqlite3_bind_text(a, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(a, 3, n % 5 + 1);
      check(sqlite3_step(a), db);
      sqlite3_reset(a);
    }
    sqlite3_finalize(a);
    // The indexes of the local tags: the stock key of the lines, the headers' key, the
    // articles' number, the places' key, the groups' code.
    check(sqlite3_exec(db,
                       "INSERT INTO lpk VALUES('', 1, 'DEPOZIT 1'), ('', 2, 'DEPOZIT 2'); COMMIT;"
                       "CREATE INDEX tran_k ON tran(artnr, tl, lp, prun);"
                       "CREATE INDEX fisdoc_k ON fisdoc(fetr, fldo, nrdo);"
                       "CREATE INDEX fismat_k ON fismat(artnr); CREATE INDEX lpk_k ON lpk(tl, lp);"
                       "CREATE INDEX grdic_k ON grdic(cod); CREATE INDEX fur_k ON fur(codi);"
                       "CREATE INDEX stoc_k ON stoc(artnr, tl, lp, prun);",
                       nullptr, nullptr, nullptr),
          db);
  }
  // sqlite3_close refuses to close while a statement is still open, so each statement prepared on
  // this connection has to be finalized first, as the constructor and query() do.
  ~Native() { sqlite3_close(db); }
  // Prepares, runs and finalizes in each call, so the time includes parsing the query. The loop
  // ends on anything but a row; an error halfway therefore shows only as a smaller count, which
  // the caller compares with kOwnRows.
  size_t query() {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kNativeList, -1, &st, nullptr), db);
    // The query asks for dates greater than this one, so lines dated 30 June itself still count in
    // the stock.
    sqlite3_bind_int(st, 1, at_date().julian());
    size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    return rows;
  }
};

// Shared by two pairs of benchmarks: BM_NativeSqlite sets it for BM_StockListLocal, then
// BM_ServerDirect overwrites it for BM_StockListServer. Each plain benchmark must therefore be
// registered, and run, just before its counterpart; a filter that leaves it out leaves 0 or the
// other pair's time here.
double native_seconds = 0;
// Two own places per article, 20,000 rows at the default size. The count does not depend on the
// movements, since articles without lines are listed too.
const size_t kOwnRows = static_cast<size_t>(kArticles) * 2;

void BM_NativeSqlite(benchmark::State& state) {
  // Built before the measuring starts, so loading the tables and making the indexes stay out of
  // the time.
  static Native native;
  size_t rows = 0;
  native_seconds = bench::mean_seconds(state, [&] { rows = native.query(); });
  if (rows != kOwnRows) state.SkipWithError("not every own stock row");
}
BENCHMARK(BM_NativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stock list's filter object on the own places, set up.
std::unique_ptr<stock::FltLs> own_places(sql::ServerKind kind) {
  auto o = std::make_unique<stock::FltLs>(kind, true, false);
  o->set_ctl(lists::kCtlPropriu);
  o->booted = true;
  o->set_stz(1);
  return o;
}

void BM_StockListLocal(benchmark::State& state) {
  // The recalculated stock goes to a folder of its own below the firm's, apart from the firm's
  // stoc.dbf, which each pass needs unchanged as its starting point.
  const std::string slot = files().folder + "slot/";
  std::filesystem::create_directories(slot);
  rt::Session s;
  size_t rows = 0;
  double statement = 0;
  const double mine = bench::mean_seconds(state, [&] {
    // From the second pass on, the alias still holds the stocx of the pass before. It has to be
    // freed before that table is made again and opened under the same alias.
    if (s.used("stoc")) (void)s.close("stoc");
    auto done = stock::recalc_stocx(s, {files().folder, slot, "alp", at_date()});
    if (!done) std::abort();
    rt::UseOptions u;
    // The recalculated table takes the alias stoc, so the list's statement reads it in place of
    // the firm's own stock table.
    u.alias = "stoc";
    u.in = 0;
    if (!s.use(stock::stocx_path(slot), u)) std::abort();
    // These tables do not change between passes and stay open, so only the first pass bears the
    // cost of opening them.
    for (const char* t : {"fismat", "lpk", "grdic", "fur"}) {
      if (s.used(t)) continue;
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      if (!s.use(files().folder + t + ".dbf", o)) std::abort();
    }
    // From here the clock covers building the filter and running the statement, but not the
    // recalculation or the opening of tables.
    const auto t0 = std::chrono::steady_clock::now();
    auto o = own_places(sql::ServerKind::Native);
    lists::LocalListSource src(s);
    auto got = src.select(o->scmd(), *o->condition());
    if (!got) std::abort();
    rows = got->rows.size();
    statement += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  });
  // The mean is multiplied back by the number of passes because the statement's time is a sum over
  // them: 0.6 s in three passes with a mean of 0.4 s gives 0.6 / 1.2, a share of 0.5.
  state.counters["statement_share"] = statement / (mine * static_cast<double>(state.iterations()));
  if (rows != kOwnRows) state.SkipWithError("not every own stock row");
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_StockListLocal)->Unit(benchmark::kMillisecond)->Iterations(3);

// The server: the firm loaded once, when the environment names a server, its triggers dropped
// so that the rows stand as written.
sql::test::ServerFirm* server() {
  static std::unique_ptr<sql::test::ServerFirm> db = [] {
    std::unique_ptr<sql::test::ServerFirm> out;
    if (!std::getenv("TARVEL_TEST_ODBC")) return out;
    out = std::make_unique<sql::test::ServerFirm>(sql::test::server_profile(), false, true);
    for (const auto& row : out->rows("select trigger_name from information_schema.triggers "
                                     "where trigger_schema = database()"))
      out->exec("drop trigger `" + row[0] + "`");
    // An empty mode turns strict checking off for this session, so the inserts below may leave out
    // columns that have no default and let the server fill them in.
    out->exec("SET SESSION sql_mode = ''");
    // Joins rows into one insert until the text passes 500,000 characters or the rows run out,
    // then sends it and starts again from the head. A line takes some 50 characters, so about
    // 10,000 go in each statement. The limit keeps the text from growing past what the server
    // takes in one packet; with no rows nothing is sent.
    auto batch = [&](const std::string& head, int n, auto value) {
      std::string sql;
      for (int i = 0; i < n; ++i) {
        sql += (sql.empty() ? head : std::string(", ")) + value(i);
        if (sql.size() > 500'000 || i + 1 == n) {
          out->exec(sql);
          sql.clear();
        }
      }
    };
    batch("insert into fisdoc (fetr, fldo, nrdo, data) values ", kLines / kLinesPerDocument,
          [](int d) {
            const rt::Date day = first_day().plus_days(day_of(d));
            return fmt::format("('{}', '{}', {}, '{:04}-{:02}-{:02}')", receipt(d) ? "re" : "va",
                               receipt(d) ? "NR" : "FA", d + 1, day.year(), day.month(), day.day());
          });
    batch("insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, cant, prun) values ", kLines,
          [](int i) {
            const int d = i / kLinesPerDocument;
            return fmt::format("('{}', '{}', {}, {}, {}, '{}', {}, {}, {})",
                               receipt(d) ? "re" : "va", receipt(d) ? "NR" : "FA", d + 1, i + 1,
                               article(i), type_of(i), place(i), qty(i), price(article(i)));
          });
    // The batch asks for rows by number while each_stock_row hands them out in turn, so they are
    // gathered first.
    std::vector<StockRow> keys;
    each_stock_row([&](const StockRow& k) { keys.push_back(k); });
    batch("insert into stoc (artnr, tl, lp, prun, stoc) values ", static_cast<int>(keys.size()),
          [&](int i) {
            const StockRow& k = keys[static_cast<size_t>(i)];
            return fmt::format("({}, '{}', {}, {}, 100)", k.artnr, k.tl, k.lp, price(k.artnr));
          });
    // The index starts at 0 and articles at 1, hence i + 1 throughout. The group must stay equal
    // to the a % 5 + 1 of the local files.
    batch("insert into fismat (artnr, dema, unma, grup) values ", kArticles, [](int i) {
      return fmt::format("({}, 'ARTICOL {:06}', 'BUC', {})", i + 1, i + 1, (i + 1) % 5 + 1);
    });
    out->exec("insert into lpk (tl, lp, lopa) values ('', 1, 'DEPOZIT 1'), ('', 2, 'DEPOZIT 2')");
    return out;
  }();
  return db.get();
}

// The date is written out here and has to be changed together with at_date(), which
// BM_StockListServer passes to the same routine.
std::string call_text() { return "CALL calstocx('2024-06-30', 3)"; }

void BM_ServerDirect(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  auto o = own_places(sql::ServerKind::Mysql);
  // The text and its values are made once, outside the measured part, so this time holds only the
  // work of the client and the server. BM_StockListServer builds its filter inside each pass, as
  // part of our own cost.
  const std::string text = o->scmd();
  const auto values = *o->condition();
  size_t rows = 0;
  native_seconds = bench::mean_seconds(state, [&] {
    auto call = rt::odbc::Statement::prepare(server()->connection(), call_text());
    if (!call || !(*call)->execute()) std::abort();
    auto st = rt::odbc::Statement::prepare(server()->connection(), text);
    if (!st) std::abort();
    // Answers the statement's named parameters from the filter's values; a name the filter does
    // not hold gives no value.
    auto done = (*st)->execute([&](std::string_view n) -> std::optional<rt::Value> {
      auto it = values.params.find(std::string(n));
      if (it == values.params.end()) return std::nullopt;
      return it->second;
    });
    if (!done) std::abort();
    rt::odbc::ResultSet rs;
    // Every row is brought into memory, to match the adapter, which also hands back the complete
    // rows.
    if (!(*st)->fetch_all(rs)) std::abort();
    rows = rs.rows.size();
  });
  // Only an empty result is refused here; the number of rows is not compared with kOwnRows as it
  // is in the local benchmarks.
  if (rows == 0) state.SkipWithError("no rows");
}
BENCHMARK(BM_ServerDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StockListServer(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  lists::ServerListSource source(server()->connection());
  size_t rows = 0;
  const double mine = bench::mean_seconds(state, [&] {
    // The recalculation must come before the select in each pass, as the list reads what it leaves
    // on the server. It uses the same connection as the list source.
    if (!stock::calstocx_on(server()->connection(), at_date())) std::abort();
    auto o = own_places(sql::ServerKind::Mysql);
    auto got = source.select(o->scmd(), *o->condition());
    if (!got) std::abort();
    rows = got->rows.size();
  });
  if (rows == 0) state.SkipWithError("no rows");
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_StockListServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
