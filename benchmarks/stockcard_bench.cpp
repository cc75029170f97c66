// The stock card's movements on the benchmark firm (firm_fixture.h: a million lines): the
// cards of a thousand articles one after another, each selecting the article's lines by one key
// range of the lines' stock-key tag, walking them from the initial stock and giving the totals
// (the card's own path, read_key_range and walk_card), against the same lines and running sum by
// one query on native SQLite (a window SUM over the article's lines in date order, on the
// indexed stock key) in the same run. "ratio_to_native" is our time over SQLite's.
//   build/benchmarks/stockcard_bench        (FIRM_BENCH_LINES to change the size)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "bench_timing.h"
#include "firm_fixture.h"
#include "stockreports/card_movements/card_walk.h"

namespace {

namespace firm = bench::card_firm;

constexpr int kCards = 1'000;
// Every tenth article: each card has its hundred lines spread over the year.
int carded(int k) { return k * (firm::kArticles / kCards) + 1; }

firm::Firm& files() {
  static firm::Firm f;
  return f;
}

struct Native {
  sqlite3* db = nullptr;
  sqlite3_stmt* card = nullptr;
  Native() {
    sqlite3_open(":memory:", &db);
    files().to_sqlite(db);
    const char* sql =
        "SELECT f.data, t.fetr, t.fldo, t.nrdo, t.cant, t.prun, ?2 + SUM(CASE WHEN t.fetr = 're' "
        "THEN t.cant ELSE -t.cant END) OVER (ORDER BY f.data, t.rowid) FROM tran t JOIN fisdoc f "
        "ON f.fetr = t.fetr AND f.fldo = t.fldo AND f.nrdo = t.nrdo WHERE t.artnr = ?1 "
        "ORDER BY f.data, t.rowid";
    if (sqlite3_prepare_v2(db, sql, -1, &card, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Native() {
    sqlite3_finalize(card);
    sqlite3_close(db);
  }
  // The rows of one card; the last balance into `final`.
  size_t run(int artnr, double& final) {
    sqlite3_bind_int(card, 1, artnr);
    sqlite3_bind_int(card, 2, firm::kInitial * firm::kPlaces);
    size_t n = 0;
    while (sqlite3_step(card) == SQLITE_ROW) {
      final = sqlite3_column_double(card, 6);
      ++n;
    }
    sqlite3_reset(card);
    return n;
  }
};

Native& native() {
  static Native n;
  return n;
}

double native_seconds = 0;

void BM_CardsNativeSqlite(benchmark::State& state) {
  Native& n = native();
  size_t rows = 0;
  double final = 0;
  native_seconds = bench::mean_seconds(state, [&] {
    rows = 0;
    for (int k = 0; k < kCards; ++k) rows += n.run(carded(k), final);
  });
  state.counters["lines"] = static_cast<double>(rows);
  state.counters["last_final"] = final;
}
BENCHMARK(BM_CardsNativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The lines and the headers open as the card has them: the lines in their stock-key order, the
// headers in their document-key order.
struct Card {
  rt::Session s;
  std::string nk;
  Card() {
    const sql::Profile p;
    const sql::MacroLookup m = sql::test::macros_for(p);
    nk = m("nk");
    const struct {
      const char* table;
      std::string order;
    } opened[] = {{"fisdoc", m("tnk")}, {"tran", nk}};
    for (const auto& o : opened) {
      rt::UseOptions u;
      u.alias = o.table;
      u.in = 0;
      u.order = o.order;
      u.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(files().folder + o.table + ".dbf", u);
      if (!w) throw std::runtime_error(std::string(o.table) + ": " + w.error().message);
    }
  }
};

void BM_CardsLocalMode0(benchmark::State& state) {
  Card card;
  size_t rows = 0;
  rt::Decimal final;
  const double mine = bench::mean_seconds(state, [&] {
    rows = 0;
    for (int k = 0; k < kCards; ++k) {
      auto lines = stock::read_key_range(card.s, "tran", card.nk,
                                         rt::Value::character(fmt::format("{:>8}", carded(k))));
      if (!lines) throw std::runtime_error(lines.error().message);
      const stock::CardTotals t =
          stock::walk_card(*lines, rt::Decimal(firm::kInitial * firm::kPlaces));
      rows += lines->size();
      final = t.stocfinal;
    }
  });
  state.counters["lines"] = static_cast<double>(rows);
  state.counters["last_final"] = final.to_double();
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_CardsLocalMode0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
