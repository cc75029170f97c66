// The candidate lots of an automatic issue and their phase allocation, each against the
// plainest way to do the same work in the same run:
// - BM_StockWalk walks the 100,000 stock rows of 1,000 articles (100 lots each, on 50 places)
//   in the issue-order tag ad, reading each row's article, place, cost, lot and stock.
// - BM_Mkcout builds the candidate lots of 1,000 requested lines (one per article) over the
//   same stock: the stock read in one pass of ad, the places by their tag, the rows of cout
//   written with their tags, and the phase allocation. "ratio_to_native" is its time over the
//   walk's (aim: under 3).
// - BM_PlainSplit sorts 100,000 lots by line and issue order and gives each line's request from
//   its lots' stock in turn.
// - BM_Coutrplc splits the same lots in phases. "ratio_to_native": its time over the plain
//   split's (aim: under 6).
// - BM_CoutrplcOneLine re-splits one line of them (hrn) over that line's rows, as the program
//   reads them. "share_of_full_run": its time over the full run's (aim: under 0.05).
//   build/benchmarks/autoissue_lots_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_table.h"
#include "benchmarks/bench_timing.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/cout_rules.h"
#include "flows/autoissue/coutrplc.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"

namespace {

constexpr int kArticles = 1000;
constexpr int kLots = 100;
constexpr int kPlaces = 50;

const std::string& dp() {
  static const std::string d = bench::folder("autoissue_lots_bench").string() + "/";
  return d;
}

sql::Profile profile() {
  sql::Profile p;
  p.lotwi = 8;
  p.dges = "FIFO";
  return p;
}

std::string path_of(const char* table) {
  return dp() + sql::local_file_name(sql::test::table(table));
}

// Place names of racks A1 to E9 over three levels.
std::string place_name(int lp) {
  return fmt::format("{}{}{}0{}", static_cast<char>('A' + lp % 5), 1 + lp % 9, 1 + lp % 3, lp % 10);
}

void firm() {
  static const bool made = [] {
    const sql::Profile p = profile();
    rt::Session s;
    for (const char* t : {"stoc", "LPK", "fismat"})
      if (!sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), dp()))
        std::abort();
    s.close_all();
    bench::fill_without_tags(s, path_of("stoc"), [](rt::dbf::Table& tb) {
      auto idx = [&tb](const char* n) { return *tb.field_index(n); };
      const size_t f_artnr = idx("ARTNR"), f_tl = idx("TL"), f_lp = idx("LP"), f_prun = idx("PRUN"),
                   f_stoc = idx("STOC"), f_lot = idx("LOT"), f_dtre = idx("DTRE");
      const rt::Date day = *rt::Date::from_ymd(2026, 1, 1);
      for (int a = 1; a <= kArticles; ++a) {
        for (int l = 0; l < kLots; ++l) {
          rt::dbf::Record r = tb.blank();
          tb.set(r, f_artnr, rt::Value::numeric(a)).check();
          tb.set(r, f_tl, rt::Value::character("  ")).check();
          tb.set(r, f_lp, rt::Value::numeric(1 + (a + l) % kPlaces)).check();
          tb.set(r, f_prun, rt::Value::numeric(rt::Decimal(1 + l % 7))).check();
          tb.set(r, f_stoc, rt::Value::numeric(rt::Decimal(5 + (a * 7 + l * 13) % 300))).check();
          tb.set(r, f_lot, rt::Value::character(fmt::format("L{}", l))).check();
          tb.set(r, f_dtre, rt::Value::date(day.plus_days(l))).check();
          tb.append(r).check();
        }
      }
    });
    rt::UseOptions o;
    if (!s.use(path_of("LPK"), o)) std::abort();
    for (int lp = 1; lp <= kPlaces; ++lp)
      if (!s.insert_into("LPK", {{"tl", rt::Value::character("  ")},
                                 {"lp", rt::Value::numeric(lp)},
                                 {"lopa", rt::Value::character(place_name(lp))}}))
        std::abort();
    o.alias = "fmdc";
    if (!s.use(path_of("fismat"), o)) std::abort();
    for (int a = 1; a <= kArticles; ++a)
      if (!s.insert_into("fmdc", {{"artnr", rt::Value::numeric(a)},
                                  {"palet", rt::Value::numeric(100)},
                                  {"cutie", rt::Value::numeric(10)}}))
        std::abort();
    s.close_all();
    return true;
  }();
  (void)made;
}

void open_stock(rt::Session& s) {
  for (auto [name, alias] : {std::pair{"stoc", "stoc"}, {"LPK", "lpk"}, {"fismat", "fmdc"}}) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    if (!s.use(path_of(name), o)) std::abort();
  }
}

double walk_seconds = 0;

void BM_StockWalk(benchmark::State& state) {
  firm();
  rt::Session s;
  open_stock(s);
  rt::WorkArea& w = *s.area("stoc");
  if (!w.set_order("ad")) std::abort();
  const size_t fields[] = {*w.field_index("artnr"), *w.field_index("tl"),  *w.field_index("lp"),
                           *w.field_index("prun"),  *w.field_index("lot"), *w.field_index("stoc")};
  size_t n = 0;
  walk_seconds = bench::mean_seconds(state, [&] {
    n = 0;
    if (!w.go_top()) std::abort();
    while (!w.eof()) {
      for (size_t f : fields) benchmark::DoNotOptimize(w.value(f));
      ++n;
      if (!w.skip()) std::abort();
    }
  });
  state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_StockWalk)->Unit(benchmark::kMillisecond);

void BM_Mkcout(benchmark::State& state) {
  firm();
  rt::Session s;
  open_stock(s);
  lib::ScriptedMessages messages;
  auto t = s.create_table(dp() + "traut.dbf",
                          {{"artnr", 'N', 8, 0},
                           {"cant", 'N', 10, 3},
                           {"pftva", 'N', 14, 4},
                           {"tva", 'N', 2, 0},
                           {"t_c", 'N', 3, 0},
                           {"t_c1", 'N', 3, 0}},
                          "traut");
  if (!t) std::abort();
  for (int a = 1; a <= kArticles; ++a)
    if (!s.insert_into("traut", {{"artnr", rt::Value::numeric(a)},
                                 {"cant", rt::Value::numeric(50 + a % 900)},
                                 {"pftva", rt::Value::numeric(20)},
                                 {"tva", rt::Value::numeric(19)}}))
      std::abort();
  flows::LocalStock stock(s);
  flows::AllocationSettings settings;
  flows::PhaseAllocator allocator(settings, false);
  flows::CoutServices sv{s, messages};
  sv.dpath = sv.folder = dp();
  sv.stock = &stock;
  sv.allocator = &allocator;
  sv.layout.islot = true;
  sv.rules.lppalet = true;
  size_t rows = 0;
  const double mine = bench::mean_seconds(state, [&] {
    flows::Cout cout(sv);
    if (!cout.MKCOUT(true)) std::abort();
    rows = cout.rows().size();
  });
  if (!messages.texts("ww").empty()) std::abort();
  state.counters["rows"] = static_cast<double>(rows);
  bench::ratio_to_native(state, mine, walk_seconds);
}
BENCHMARK(BM_Mkcout)->Unit(benchmark::kMillisecond);

// 100,000 lots over 1,000 lines, each line's lots in issue order, with place names, sizes and
// a request that runs through several phases.
const std::vector<flows::CoutRow>& lots() {
  static const std::vector<flows::CoutRow> rows = [] {
    std::vector<flows::CoutRow> out;
    out.reserve(static_cast<size_t>(kArticles) * kLots);
    const flows::PlaceRules rules{.lppalet = true};
    for (int h = 1; h <= kArticles; ++h) {
      for (int l = 0; l < kLots; ++l) {
        flows::CoutRow c;
        c.hostrn = h;
        c.artnr = h;
        c.stoc = rt::Decimal(5 + (h * 7 + l * 13) % 300);
        c.tcant = rt::Decimal(50 + (h * 37) % 2000);
        c.palet = 100;
        c.cutie = 10;
        c.prun = rt::Decimal(1 + l % 7);
        c.g_c = c.g_c1 = l + 1;
        c.t_c = kLots;
        flows::place_attributes(c, place_name(1 + (h + l) % kPlaces), rules);
        flows::REPL_FAZAX(c, rules);
        out.push_back(std::move(c));
      }
    }
    // Records in no particular line order, as a refresh leaves them.
    std::rotate(out.begin(), out.begin() + static_cast<long>(out.size() / 3), out.end());
    return out;
  }();
  return rows;
}

double plain_seconds = 0, full_seconds = 0;

void BM_PlainSplit(benchmark::State& state) {
  const std::vector<flows::CoutRow>& base = lots();
  std::vector<flows::CoutRow> rows = base;
  plain_seconds = bench::mean_seconds(state, [&] {
    std::vector<size_t> at(rows.size());
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(), [&rows](size_t a, size_t b) {
      return rows[a].hostrn != rows[b].hostrn ? rows[a].hostrn < rows[b].hostrn
                                              : rows[a].g_c < rows[b].g_c;
    });
    int32_t line = 0;
    rt::Decimal left;
    for (size_t i : at) {
      flows::CoutRow& c = rows[i];
      if (c.hostrn != line) {
        line = c.hostrn;
        left = c.tcant;
      }
      c.cant = std::min(left, c.stoc);
      left = left - c.cant;
    }
    benchmark::DoNotOptimize(rows.data());
  });
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);

void BM_Coutrplc(benchmark::State& state) {
  const std::vector<flows::CoutRow>& base = lots();
  std::vector<flows::CoutRow> rows;
  flows::AllocationRun run;
  run.lines = kArticles;
  full_seconds = 0;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rows = base;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(flows::coutrplc(rows, run));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  full_seconds = total / static_cast<double>(state.iterations());
  bench::ratio_to_native(state, full_seconds, plain_seconds);
}
BENCHMARK(BM_Coutrplc)->Unit(benchmark::kMillisecond);

void BM_CoutrplcOneLine(benchmark::State& state) {
  std::vector<flows::CoutRow> rows = lots();
  flows::AllocationRun run;
  run.lines = kArticles;
  (void)flows::coutrplc(rows, run);
  // A one-line re-split reads that line's rows from cout through its tag pky and splits them
  // alone, as the issue detail window's refresh of one line does.
  run.hrn = kArticles / 2;
  std::vector<flows::CoutRow> line;
  for (const flows::CoutRow& c : rows)
    if (c.hostrn == run.hrn) line.push_back(c);
  const double mine = bench::mean_seconds(state, [&] {
    // The line as a refresh leaves it.
    for (flows::CoutRow& c : line) {
      c.cant = 0;
      c.operat.clear();
    }
    benchmark::DoNotOptimize(flows::coutrplc(line, run));
  });
  if (full_seconds > 0) state.counters["share_of_full_run"] = mine / full_seconds;
}
BENCHMARK(BM_CoutrplcOneLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
