// Table scans and appends.
// - BM_RawRead reads a table of a million 200-byte records with plain preads in 800 KB
//   blocks; BM_ScanFilter scans the same file through rt::dbf::Table::read_block, evaluating
//   the compiled filter  code = "C3" .and. qty > 500  through the record resolver of index
//   keys and FOR conditions (rt::cdx::RecordResolver). Its
//   "throughput_ratio" counter is its speed over the raw read's in the same run (aim: >= 0.6).
//   Each runs alone (argument 0) and with a second process holding the table open shared (1).
// - BM_Append1 / BM_Append4: appends (shared open, header lock per append, one memo each)
//   per second from one process and from four processes at once.
//   build/benchmarks/dbf_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchmarks/bench_table.h"
#include "runtime/cdx/record_resolver.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"

namespace {

namespace fs = std::filesystem;
using rt::dbf::OpenMode;
using rt::dbf::Record;
using rt::dbf::Table;

using bench::kBlock;
using bench::kRecords;

const fs::path& folder() { return bench::folder("dbf_bench"); }

// A million records of 200 bytes: code C(10), qty N(12,3), day D, name C(100), price
// N(12,2), ok L, pad C(56).
const std::string& big_table() {
  static const std::string path = [] {
    const std::string p = (folder() / "big.dbf").string();
    const rt::Date start = *rt::Date::from_ymd(2026, 1, 1);
    bench::build_table(
        p, {{"DAY", 'D'}, {"NAME", 'C', 100}, {"PRICE", 'N', 12, 2}, {"OK", 'L'}, {"PAD", 'C', 56}},
        [&](Table& tb, Record& r, uint32_t i) {
          tb.set(r, 2, rt::Value::date(start.plus_days(i % 365))).check();
          tb.set(r, 3, rt::Value::character("article " + std::to_string(i))).check();
          tb.set(r, 4, rt::Value::numeric(rt::Decimal::from_units(i % 99999, 2))).check();
          tb.set(r, 5, rt::Value::logical(i % 2 == 0)).check();
        });
    return p;
  }();
  return path;
}

double raw_seconds[2] = {};  // per argument: 0 alone, 1 with a second process holding it

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RawRead(benchmark::State& state) {
  const std::string& path = big_table();
  bench::Holder holder(path, state.range(0) == 1);
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::string buf(size_t(kBlock) * 200, '\0');
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t deleted = 0;
    off_t at = 0;
    ssize_t n;
    while ((n = ::pread(fd, buf.data(), buf.size(), at)) > 0) {
      for (ssize_t i = 0; i < n; i += 200) deleted += buf[static_cast<size_t>(i)] == '*';
      at += n;
    }
    benchmark::DoNotOptimize(deleted);
    total += seconds_since(start);
    state.SetBytesProcessed(state.bytes_processed() + at);
  }
  ::close(fd);
  raw_seconds[state.range(0)] = total / static_cast<double>(state.iterations());
}

void BM_ScanFilter(benchmark::State& state) {
  auto t = Table::open(big_table(), OpenMode::Shared);
  if (!t) {
    state.SkipWithError(t.error().message.c_str());
    return;
  }
  const Table& tb = **t;
  bench::Holder holder(big_table(), state.range(0) == 1);
  rt::cdx::RecordResolver r(tb, nullptr);
  rt::Settings s;
  auto e = rt::Expression::compile("code = \"C3\" .and. qty > 500");
  if (!e) {
    state.SkipWithError(e.error().message.c_str());
    return;
  }
  auto bound = e->bind(r);
  std::string buf;
  const size_t rs = tb.structure().record_size;
  double total = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hits = 0;
    for (uint32_t first = 1; first <= tb.record_count(); first += kBlock) {
      const uint32_t n = *tb.read_block(first, kBlock, buf);
      for (uint32_t k = 0; k < n; ++k) {
        r.set_record(std::string_view(buf.data() + k * rs, rs), first + k);
        if (*bound.condition(s)) ++hits;
      }
    }
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(hits);
  if (raw_seconds[state.range(0)] > 0)
    state.counters["throughput_ratio"] = raw_seconds[state.range(0)] / mine;
}

// The same filter written by hand on the decoded values, to show the share of the
// expression engine.
void BM_ScanHandFilter(benchmark::State& state) {
  auto t = Table::open(big_table(), OpenMode::Shared);
  const Table& tb = **t;
  bench::Holder holder(big_table(), state.range(0) == 1);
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
        const std::string_view rec(buf.data() + k * rs, rs);
        tb.value_into(rec, 0, code).check();
        if (code.text().compare(0, 2, "C3") != 0) continue;
        tb.value_into(rec, 1, qty).check();
        if (qty.number() > limit) ++hits;
      }
    }
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(hits);
  if (raw_seconds[state.range(0)] > 0)
    state.counters["throughput_ratio"] = raw_seconds[state.range(0)] / mine;
}

constexpr int kAppendsPerProcess = 20'000;

int append_many(const std::string& path) {
  auto t = Table::open(path, OpenMode::Shared);
  if (!t) return 1;
  for (int i = 0; i < kAppendsPerProcess; ++i) {
    Record r = (*t)->blank();
    (*t)->set(r, 0, rt::Value::character("row " + std::to_string(i))).check();
    (*t)->set(r, 1, rt::Value::memo("memo of row " + std::to_string(i))).check();
    if (!(*t)->append(r)) return 1;
  }
  return 0;
}

void appends(benchmark::State& state, int processes) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = (folder() / "append.dbf").string();
    Table::create(path, {{"NAME", 'C', 40}, {"NOTE", 'M'}}).value().reset();
    state.ResumeTiming();
    std::vector<pid_t> pids;
    for (int p = 0; p < processes; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) _exit(append_many(path));
      pids.push_back(pid);
    }
    for (pid_t pid : pids) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("an append failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * processes * kAppendsPerProcess);
}

void BM_Append1(benchmark::State& state) { appends(state, 1); }
void BM_Append4(benchmark::State& state) { appends(state, 4); }

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_ScanFilter)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_ScanHandFilter)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_Append1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Append4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
