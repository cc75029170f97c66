// A compiled key expression, str(nrdo,7)+str(no,4), and a filter, fetr='va' .and. dema>=d1,
// evaluated over a million in-memory rows through a bound resolver, against hand-written C++
// computing the same key and the same test on the same rows in the same run. The Expr lines'
// "ratio_to_hand" counter is their time over the hand-written one's (aim: within 3).
//   build/benchmarks/expr_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/value/format.h"

namespace {

constexpr size_t kRows = 1'000'000;
enum Column { kNrdo, kNo, kFetr, kDema, kColumns };

struct Table {
  std::vector<std::vector<rt::Value>> rows;
  rt::Date d1 = *rt::Date::from_ymd(2026, 6, 1);
};

const Table& table() {
  static const Table t = [] {
    Table t;
    t.rows.reserve(kRows);
    rt::Date start = *rt::Date::from_ymd(2026, 1, 1);
    for (size_t i = 0; i < kRows; ++i) {
      std::vector<rt::Value> row(kColumns);
      row[kNrdo] = rt::Value::numeric(rt::Decimal(static_cast<long long>(i / 10)));
      row[kNo] = rt::Value::numeric(rt::Decimal(static_cast<long long>(i % 10 + 1)));
      row[kFetr] = rt::Value::character(i % 3 ? "va" : "ie");
      row[kDema] = rt::Value::date(start.plus_days(static_cast<long long>(i % 365)));
      t.rows.push_back(std::move(row));
    }
    return t;
  }();
  return t;
}

// The current row of the table as the fields of the current area, and d1 as a variable.
class RowResolver : public rt::Resolver {
 public:
  explicit RowResolver(const Table& t) : t_(t), d1_(rt::Value::date(t.d1)) {}
  size_t row = 0;

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    static constexpr std::string_view kNames[] = {"nrdo", "no", "fetr", "dema"};
    if (!ref.variable_only) {
      for (int c = 0; c < kColumns; ++c) {
        if (ref.name == kNames[c]) return rt::Slot{c};
      }
    }
    if (ref.name == "d1") return rt::Slot{-1};
    return rt::Error(rt::err::kVariableNotFound, "not found");
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    if (slot < 0) return d1_;
    return *peek(slot);
  }
  const rt::Value* peek(rt::Slot slot) override {
    if (slot < 0) return &d1_;
    return &t_.rows[row][static_cast<size_t>(slot)];
  }

 private:
  const Table& t_;
  rt::Value d1_;
};

double hand_key_seconds = 0;
double hand_filter_seconds = 0;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HandKey(benchmark::State& state) {
  const Table& t = table();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (const auto& row : t.rows) {
      std::string key = rt::str(row[kNrdo].number(), 7) + rt::str(row[kNo].number(), 4);
      bytes += key.size();
    }
    benchmark::DoNotOptimize(bytes);
    total += seconds_since(start);
  }
  hand_key_seconds = total / static_cast<double>(state.iterations());
}

void BM_ExprKey(benchmark::State& state) {
  const Table& t = table();
  RowResolver r(t);
  rt::Settings s;
  auto e = rt::Expression::compile("str(nrdo,7)+str(no,4)");
  if (!e) {
    state.SkipWithError(e.error().message.c_str());
    return;
  }
  auto bound = e->bind(r);
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (r.row = 0; r.row < t.rows.size(); ++r.row) {
      auto key = bound.eval(s);
      bytes += key->text().size();
    }
    benchmark::DoNotOptimize(bytes);
    total += seconds_since(start);
  }
  double mine = total / static_cast<double>(state.iterations());
  if (hand_key_seconds > 0) state.counters["ratio_to_hand"] = mine / hand_key_seconds;
}

void BM_HandFilter(benchmark::State& state) {
  const Table& t = table();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    size_t hits = 0;
    for (const auto& row : t.rows) {
      const std::string& fetr = row[kFetr].text();
      if (fetr.compare(0, 2, "va") == 0 && row[kDema].date() >= t.d1) ++hits;
    }
    benchmark::DoNotOptimize(hits);
    total += seconds_since(start);
  }
  hand_filter_seconds = total / static_cast<double>(state.iterations());
}

void BM_ExprFilter(benchmark::State& state) {
  const Table& t = table();
  RowResolver r(t);
  rt::Settings s;
  auto e = rt::Expression::compile("fetr='va' .and. dema>=d1");
  if (!e) {
    state.SkipWithError(e.error().message.c_str());
    return;
  }
  auto bound = e->bind(r);
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    size_t hits = 0;
    for (r.row = 0; r.row < t.rows.size(); ++r.row) {
      auto c = bound.condition(s);
      if (*c) ++hits;
    }
    benchmark::DoNotOptimize(hits);
    total += seconds_since(start);
  }
  double mine = total / static_cast<double>(state.iterations());
  if (hand_filter_seconds > 0) state.counters["ratio_to_hand"] = mine / hand_filter_seconds;
}

BENCHMARK(BM_HandKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExprKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExprFilter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
