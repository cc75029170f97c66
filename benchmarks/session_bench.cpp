// Work-area walks over a table of a million records, against hand-written loops over the
// same file in the same run:
// - BM_HandCount counts  code = "C3" .and. qty > 500  with Table::read_block and decoded
//   values; BM_AreaCount does it as COUNT FOR in a work area (record order). Its
//   "ratio_to_hand" counter is its time over the hand loop's.
// - BM_HandTagWalk walks a tag with cdx::Order and reads each record; BM_AreaTagWalk does
//   GO TOP / SKIP in the same order in a work area ("ratio_to_hand" likewise).
//   build/benchmarks/session_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchmarks/bench_table.h"
#include "runtime/cdx/order.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/session/session.h"

namespace {

namespace fs = std::filesystem;
using rt::dbf::Record;
using rt::dbf::Table;

using bench::kBlock;
using bench::kRecords;

const fs::path& folder() { return bench::folder("session_bench"); }

// code C(10), qty N(12,3), name C(40), with a tag on name.
const std::string& big_table() {
  static const std::string path = [] {
    const std::string p = (folder() / "big.dbf").string();
    bench::build_table(p, {{"NAME", 'C', 40}}, [](Table& tb, Record& r, uint32_t i) {
      tb.set(r, 2, rt::Value::character("article " + std::to_string((i * 7919) % kRecords)))
          .check();
    });
    rt::Session s;
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto a = s.use(p, o);
    rt::cdx::TagSpec spec;
    spec.expression = "name";
    spec.tag = "name";
    (*a)->index_on(spec).check();
    return p;
  }();
  return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double hand_count_seconds = 0;
double hand_walk_seconds = 0;

void BM_HandCount(benchmark::State& state) {
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  const Table& tb = **t;
  std::string buf;
  const size_t rs = tb.structure().record_size;
  const rt::Decimal limit(500);
  rt::Value code, qty;
  double total = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hits = 0;
    for (uint32_t first = 1; first <= tb.record_count(); first += kBlock) {
      const uint32_t n = *tb.read_block(first, kBlock, buf);
      for (uint32_t k = 0; k < n; ++k) {
        std::string_view rec(buf.data() + k * rs, rs);
        tb.value_into(rec, 0, code).check();
        if (code.text().compare(0, 2, "C3") != 0) continue;
        tb.value_into(rec, 1, qty).check();
        if (qty.number() > limit) ++hits;
      }
    }
    total += seconds_since(start);
  }
  hand_count_seconds = total / static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_AreaCount(benchmark::State& state) {
  rt::Session s;
  auto a = s.use(big_table());
  if (!a) {
    state.SkipWithError(a.error().message.c_str());
    return;
  }
  double total = 0;
  uint32_t hits = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hits = *(*a)->count(rt::Scope::where("code = \"C3\" .and. qty > 500"));
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  state.counters["hits"] = hits;
  if (hand_count_seconds > 0) state.counters["ratio_to_hand"] = mine / hand_count_seconds;
}

void BM_HandTagWalk(benchmark::State& state) {
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  rt::Settings settings;
  auto ix = rt::cdx::TableIndexes::open(**t, settings);
  rt::cdx::Order order(*ix, "name");
  Record rec;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t n = 0;
    for (uint32_t r = *order.top(); r != 0; r = *order.next()) {
      (*t)->read(r, rec).check();
      ++n;
    }
    benchmark::DoNotOptimize(n);
    total += seconds_since(start);
  }
  hand_walk_seconds = total / static_cast<double>(state.iterations());
}

void BM_AreaTagWalk(benchmark::State& state) {
  rt::Session s;
  rt::UseOptions o;
  o.order = "name";
  auto a = s.use(big_table(), o);
  if (!a) {
    state.SkipWithError(a.error().message.c_str());
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t n = 0;
    for ((*a)->go_top().check(); !(*a)->eof(); (*a)->skip().check()) ++n;
    benchmark::DoNotOptimize(n);
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (hand_walk_seconds > 0) state.counters["ratio_to_hand"] = mine / hand_walk_seconds;
}

BENCHMARK(BM_HandCount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AreaCount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HandTagWalk)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AreaTagWalk)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
