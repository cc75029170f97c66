// Work-area walks over a table of a million records, against hand-written loops over the
// same file in the same run:
// - BM_HandCount counts  code = "C3" .and. qty > 500  with Table::read_block and decoded
//   values; BM_AreaCount does it as COUNT FOR in a work area (record order). Its
//   "ratio_to_hand" counter is its time over the hand loop's (aim: under 2).
// - BM_PlainTagWalk reads the records with plain preads and no locks, in the order of the
//   tag on name (taken from the tag before the clock starts); BM_HandTagWalk walks the tag
//   with cdx::Order and reads each record with Table::read; BM_AreaTagWalk does GO TOP /
//   SKIP in the same order in a work area, each record read. "ratio_to_plain" is a walk's
//   time over the plain reads' (aim for the area: under 3).
// - BM_PlainKeyWalk / BM_AreaKeyWalk: the same under SET KEY TO RANGE "article 1", "article 2"
//   (the rows whose name starts with "article 1" or "article 2"): plain preads of those
//   records in key order against GO TOP / SKIP in the work area, "ratio_to_plain" as above.
// Each runs with the argument 0 alone, 1 with a second process holding the table open
// shared (not writing), 2 (the area's tag walk) with a second process appending to it all
// along ("appended" counts its appends during the walk).
//   build/benchmarks/session_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// A second process on the table for the length of one benchmark: it opens the table shared
// with its index and then holds it (kind 1) or appends records to it until stopped (kind 2).
// The count of its appends comes back through a pipe when it stops.
class Peer {
 public:
  explicit Peer(int64_t kind) {
    if (kind == 0) return;
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(done[0]);
      _exit(run(kind, ready[1], done[1]));
    }
    ::close(ready[1]);
    ::close(done[1]);
    char c = 0;
    if (::read(ready[0], &c, 1) != 1) std::abort();
    ::close(ready[0]);
    done_ = done[0];
  }
  ~Peer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(done_);
  }
  // Appends made so far, read once the peer stopped; call once, at the end of the timing.
  long stop() {
    if (pid_ <= 0) return 0;
    ::kill(pid_, SIGTERM);
    long n = 0;
    if (::read(done_, &n, sizeof n) != sizeof n) n = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(done_);
    pid_ = 0;
    return n;
  }

 private:
  static volatile sig_atomic_t stopping;
  static int run(int64_t kind, int ready, int done) {
    ::signal(SIGTERM, [](int) { stopping = 1; });
    rt::Session s;
    auto a = s.use(big_table());
    if (!a) return 1;
    Table& t = (*a)->table();
    const char c = 'r';
    if (::write(ready, &c, 1) != 1) return 1;
    long appended = 0;
    while (!stopping) {
      if (kind == 1) {
        ::usleep(1000);
        continue;
      }
      Record r = t.blank();
      t.set(r, 0, rt::Value::character("C" + std::to_string(appended % 10))).check();
      t.set(r, 2, rt::Value::character("article " + std::to_string((appended * 104729) % kRecords)))
          .check();
      if (!t.append(r)) return 1;
      ++appended;
    }
    if (::write(done, &appended, sizeof appended) != sizeof appended) return 1;
    return 0;
  }
  pid_t pid_ = 0;
  int done_ = -1;
};
volatile sig_atomic_t Peer::stopping = 0;

// Seconds per run of the baselines, by peer kind.
double hand_count_seconds[3] = {};
double plain_walk_seconds[3] = {};

void BM_HandCount(benchmark::State& state) {
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  Peer peer(state.range(0));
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
  hand_count_seconds[state.range(0)] = total / static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_AreaCount(benchmark::State& state) {
  rt::Session s;
  auto a = s.use(big_table());
  if (!a) {
    state.SkipWithError(a.error().message.c_str());
    return;
  }
  Peer peer(state.range(0));
  double total = 0;
  uint32_t hits = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    hits = *(*a)->count(rt::Scope::where("code = \"C3\" .and. qty > 500"));
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  state.counters["hits"] = hits;
  if (hand_count_seconds[state.range(0)] > 0)
    state.counters["ratio_to_hand"] = mine / hand_count_seconds[state.range(0)];
}

// The record numbers of the tag on name, in its order.
const std::vector<uint32_t>& key_order() {
  static const std::vector<uint32_t> order = [] {
    auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
    rt::Settings settings;
    auto ix = rt::cdx::TableIndexes::open(**t, settings);
    rt::cdx::Order o(*ix, "name");
    std::vector<uint32_t> out;
    out.reserve(kRecords);
    for (uint32_t r = *o.top(); r != 0; r = *o.next()) out.push_back(r);
    return out;
  }();
  return order;
}

void BM_PlainTagWalk(benchmark::State& state) {
  const std::vector<uint32_t>& order = key_order();
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  const size_t header = (*t)->structure().header_size;
  const size_t rs = (*t)->structure().record_size;
  t->reset();
  Peer peer(state.range(0));
  const int fd = ::open(big_table().c_str(), O_RDONLY);
  std::string rec(rs, '\0');
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t deleted = 0;
    for (uint32_t r : order) {
      if (::pread(fd, rec.data(), rs, off_t(header + size_t(r - 1) * rs)) != ssize_t(rs))
        std::abort();
      deleted += rec[0] == '*';
    }
    benchmark::DoNotOptimize(deleted);
    total += seconds_since(start);
  }
  ::close(fd);
  plain_walk_seconds[state.range(0)] = total / static_cast<double>(state.iterations());
}

// The records of key_order() whose name lies in the benchmarks' key range, in that order.
const std::vector<uint32_t>& range_order() {
  static const std::vector<uint32_t> order = [] {
    auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
    std::vector<uint32_t> out;
    Record rec;
    for (uint32_t r : key_order()) {
      (*t)->read(r, rec).check();
      const std::string name = (*t)->value(rec, 2)->text();
      if (name.compare(0, 9, "article 1") >= 0 && name.compare(0, 9, "article 2") <= 0)
        out.push_back(r);
    }
    return out;
  }();
  return order;
}

double plain_range_seconds[2] = {};

void BM_PlainKeyWalk(benchmark::State& state) {
  const std::vector<uint32_t>& order = range_order();
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  const size_t header = (*t)->structure().header_size;
  const size_t rs = (*t)->structure().record_size;
  t->reset();
  Peer peer(state.range(0));
  const int fd = ::open(big_table().c_str(), O_RDONLY);
  std::string rec(rs, '\0');
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t deleted = 0;
    for (uint32_t r : order) {
      if (::pread(fd, rec.data(), rs, off_t(header + size_t(r - 1) * rs)) != ssize_t(rs))
        std::abort();
      deleted += rec[0] == '*';
    }
    benchmark::DoNotOptimize(deleted);
    total += seconds_since(start);
  }
  ::close(fd);
  plain_range_seconds[state.range(0)] = total / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(order.size());
}

void BM_AreaKeyWalk(benchmark::State& state) {
  rt::Session s;
  rt::UseOptions o;
  o.order = "name";
  auto a = s.use(big_table(), o);
  if (!a) {
    state.SkipWithError(a.error().message.c_str());
    return;
  }
  (*a)->set_key_range(rt::Value::character("article 1"), rt::Value::character("article 2")).check();
  Peer peer(state.range(0));
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    n = 0;
    for ((*a)->go_top().check(); !(*a)->eof(); (*a)->skip().check()) ++n;
    benchmark::DoNotOptimize(n);
    total += seconds_since(start);
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (plain_range_seconds[state.range(0)] > 0)
    state.counters["ratio_to_plain"] = mine / plain_range_seconds[state.range(0)];
  state.counters["rows"] = static_cast<double>(n);
}

void BM_HandTagWalk(benchmark::State& state) {
  auto t = Table::open(big_table(), rt::dbf::OpenMode::Shared);
  rt::Settings settings;
  auto ix = rt::cdx::TableIndexes::open(**t, settings);
  rt::cdx::Order order(*ix, "name");
  Peer peer(state.range(0));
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
  const double mine = total / static_cast<double>(state.iterations());
  if (plain_walk_seconds[state.range(0)] > 0)
    state.counters["ratio_to_plain"] = mine / plain_walk_seconds[state.range(0)];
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
  Peer peer(state.range(0));
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    n = 0;
    for ((*a)->go_top().check(); !(*a)->eof(); (*a)->skip().check()) ++n;
    benchmark::DoNotOptimize(n);
    total += seconds_since(start);
  }
  const long appended = peer.stop();
  const double mine = total / static_cast<double>(state.iterations());
  // The plain reads ran without a writer: the walk while one appends is held to them too.
  const double plain = plain_walk_seconds[state.range(0) == 2 ? 0 : state.range(0)];
  if (plain > 0) state.counters["ratio_to_plain"] = mine / plain;
  state.counters["rows"] = static_cast<double>(n);
  if (state.range(0) == 2) state.counters["appended"] = static_cast<double>(appended);
}

BENCHMARK(BM_HandCount)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(BM_AreaCount)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainTagWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1);
BENCHMARK(BM_HandTagWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainKeyWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1);
BENCHMARK(BM_AreaKeyWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1);
// The appending peer runs last: the table it grows is the one the others read.
BENCHMARK(BM_AreaTagWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
