// Compound index speed on a table of a million records (name C(10), amount N(12,2), qty I):
//   BuildTag     INDEX ON name TAG name; "ratio_to_sort" is its time over sorting the same
//                (key, record) pairs in memory in the same run (aim: under 2).
//   RandomSeek   SEEK of random existing keys on that tag; items_per_second is seeks per second.
//   Append       appends to a table with three tags open; "ratio_to_none" is its time over
//                appends to the same table with no index, in the same run.
//   build/benchmarks/cdx_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/cdx/indexed_table.h"
#include "runtime/cdx/order.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRecords = 1'000'000;

struct Folder {
  fs::path path;
  Folder() {
    std::string t = (fs::temp_directory_path() / "cdx-bench-XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("no temporary folder");
    path = t;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

const std::vector<rt::dbf::FieldSpec> kFields = {
    {"name", 'C', 10}, {"amount", 'N', 12, 2}, {"qty", 'I'}};

std::string random_name(std::mt19937& rng) {
  std::string s(10, ' ');
  const size_t n = 4 + rng() % 7;
  for (size_t i = 0; i < n; ++i) s[i] = char('A' + rng() % 26);
  return s;
}

void fill(rt::dbf::Table& t, rt::dbf::Record& rec, std::mt19937& rng) {
  t.set(rec, 0, rt::Value::character(random_name(rng))).check();
  t.set(rec, 1, rt::Value::numeric(rt::Decimal::from_units(rng() % 100000000, 2))).check();
  t.set(rec, 2, rt::Value::integer(int32_t(rng() % 100000))).check();
}

// The million-record table, made once.
const std::string& big_table() {
  static const std::string path = [] {
    const std::string p = (folder().path / "big.dbf").string();
    auto t = rt::dbf::Table::create(p, kFields);
    t.value()->lock_file().check();
    std::mt19937 rng(1);
    for (uint32_t i = 0; i < kRecords; ++i) {
      rt::dbf::Record rec = (*t)->blank();
      fill(**t, rec, rng);
      (*t)->append(rec).check();
    }
    return p;
  }();
  return path;
}

rt::cdx::TagSpec spec(const char* expr, const char* tag) {
  rt::cdx::TagSpec s;
  s.expression = expr;
  s.tag = tag;
  return s;
}

double sort_seconds(rt::dbf::Table& t) {
  std::vector<std::pair<std::string, uint32_t>> keys;
  keys.reserve(kRecords);
  std::string buf;
  const size_t size = t.structure().record_size;
  const uint32_t offset = t.field(0).offset;
  for (uint32_t first = 1; first <= kRecords; first += 4096) {
    const uint32_t n = t.read_block(first, 4096, buf).value();
    for (uint32_t i = 0; i < n; ++i)
      keys.emplace_back(buf.substr(size_t(i) * size + offset, 10), first + i);
  }
  const auto start = Clock::now();
  std::sort(keys.begin(), keys.end());
  benchmark::DoNotOptimize(keys.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BuildTag(benchmark::State& state) {
  auto t = rt::cdx::open_indexed(big_table(), rt::dbf::OpenMode::Exclusive).value();
  double built = 0, sorted = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    t.indexes->index_on(spec("name", "name")).check();
    built += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    sorted += sort_seconds(*t.table);
    state.ResumeTiming();
  }
  state.counters["ratio_to_sort"] = built / sorted;
}
BENCHMARK(BuildTag)->Unit(benchmark::kMillisecond)->Iterations(3);

void RandomSeek(benchmark::State& state) {
  auto t = rt::cdx::open_indexed(big_table(), rt::dbf::OpenMode::Shared).value();
  if (t.indexes->tags()->empty()) t.indexes->index_on(spec("name", "name")).check();
  std::vector<rt::Value> keys;
  std::mt19937 rng(5);
  for (int i = 0; i < 10000; ++i) {
    rt::dbf::Record rec;
    t.table->read(1 + rng() % kRecords, rec).check();
    keys.push_back(t.table->value(rec, 0).value());
  }
  rt::cdx::Order order(t.indexes, "name");
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += order.seek(keys[i++ % keys.size()]).value().found;
  }
  if (found != size_t(state.iterations())) state.SkipWithError("a key was not found");
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(RandomSeek);

double append_seconds(bool indexed, int count) {
  const std::string p = (folder().path / (indexed ? "app3.dbf" : "app0.dbf")).string();
  rt::dbf::Table::create(p, kFields).value();
  auto t = rt::cdx::open_indexed(p, rt::dbf::OpenMode::Shared).value();
  if (indexed) {
    t.indexes->index_on(spec("name", "name")).check();
    t.indexes->index_on(spec("amount", "amount")).check();
    t.indexes->index_on(spec("STR(qty,6)+name", "qtyname")).check();
  }
  std::mt19937 rng(9);
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    rt::dbf::Record rec = t.table->blank();
    fill(*t.table, rec, rng);
    t.table->append(rec).check();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Append(benchmark::State& state) {
  constexpr int kAppends = 20000;
  double with = 0, without = 0;
  for (auto _ : state) {
    with += append_seconds(true, kAppends);
    state.PauseTiming();
    without += append_seconds(false, kAppends);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kAppends);
  state.counters["ratio_to_none"] = with / without;
}
BENCHMARK(Append)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
