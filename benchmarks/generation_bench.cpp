// The error rules of a document generator over a work table of 100,000 proposed lines, against
// a hand-written loop over the same predicates, in one run:
// - BM_HandLoop reads each live row's fields once and tests the eleven predicates in place,
//   keeping the record numbers each one finds.
// - BM_ErrRefr counts the eleven rules through ErrorRules::refresh (ERR_REFR). Its
//   "ratio_to_native" is its time over the hand loop's (aim: under 2).
//   build/benchmarks/generation_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "benchmarks/bench_timing.h"
#include "flows/generation/error_rules.h"
#include "runtime/session/session.h"

namespace {

constexpr int kRows = 100000;
const char* const kFields[] = {"cant", "tcant_", "pret", "pftva", "new", "ecb", "onrdo"};

using Test = std::function<bool(flows::RuleRow)>;

// The eleven predicates, each over the fields it names (indexes into kFields).
struct Predicate {
  std::vector<size_t> fields;
  Test test;
};
const std::vector<Predicate>& predicates() {
  static const std::vector<Predicate> p = {
      {{0}, [](flows::RuleRow v) { return v[0].number().is_zero(); }},
      {{0}, [](flows::RuleRow v) { return v[0].number().sign() < 0; }},
      {{0, 1}, [](flows::RuleRow v) { return v[0].number() != v[1].number(); }},
      {{2, 3}, [](flows::RuleRow v) { return v[0].number() != v[1].number(); }},
      {{4}, [](flows::RuleRow v) { return v[0].logical(); }},
      {{5}, [](flows::RuleRow v) { return v[0].logical(); }},
      {{6}, [](flows::RuleRow v) { return v[0].number().is_zero(); }},
      {{2}, [](flows::RuleRow v) { return v[0].number() > rt::Decimal(900); }},
      {{0, 2}, [](flows::RuleRow v) { return v[0].number() * v[1].number() > rt::Decimal(5000); }},
      {{4, 5}, [](flows::RuleRow v) { return v[0].logical() && v[1].logical(); }},
      {{3}, [](flows::RuleRow v) { return v[0].number().is_zero(); }},
  };
  return p;
}

rt::Session& work_table() {
  static rt::Session* s = [] {
    auto* s = new rt::Session;
    auto w = s->create_cursor("traut",
                              "cant N(10,3), tcant_ N(10,3), pret N(12,2), pftva N(12,2), new L, "
                              "ecb L, onrdo N(8)");
    if (!w) std::abort();
    for (int i = 0; i < kRows; ++i) {
      if (!s->insert_into("traut", {{"cant", rt::Value::numeric(rt::Decimal(i % 17 - 2))},
                                    {"tcant_", rt::Value::numeric(rt::Decimal(i % 13))},
                                    {"pret", rt::Value::numeric(rt::Decimal(i % 1000))},
                                    {"pftva", rt::Value::numeric(rt::Decimal(i % 999))},
                                    {"new", rt::Value::logical(i % 7 == 0)},
                                    {"ecb", rt::Value::logical(i % 11 == 0)},
                                    {"onrdo", rt::Value::numeric(rt::Decimal(i % 5))}}))
        std::abort();
    }
    return s;
  }();
  return *s;
}

double hand_seconds = 0;

void BM_HandLoop(benchmark::State& state) {
  rt::WorkArea& w = *work_table().area("traut");
  std::array<size_t, 7> index{};
  for (size_t i = 0; i < 7; ++i) index[i] = *w.field_index(kFields[i]);
  std::vector<std::vector<int32_t>> found(predicates().size());
  hand_seconds = bench::mean_seconds(state, [&] {
    for (auto& f : found) f.clear();
    std::array<rt::Value, 7> row;
    std::array<rt::Value, 2> args;
    for (int32_t r = 1; r <= kRows; ++r) {
      if (!w.go(r) || w.deleted()) continue;
      for (size_t i = 0; i < 7; ++i) row[i] = *w.value(index[i]);
      for (size_t p = 0; p < predicates().size(); ++p) {
        const Predicate& pr = predicates()[p];
        for (size_t k = 0; k < pr.fields.size(); ++k) args[k] = row[pr.fields[k]];
        if (pr.test(flows::RuleRow(args.data(), pr.fields.size()))) found[p].push_back(r);
      }
    }
    benchmark::DoNotOptimize(found);
  });
}

void BM_ErrRefr(benchmark::State& state) {
  rt::WorkArea& w = *work_table().area("traut");
  flows::ErrorRules rules;
  int n = 0;
  for (const Predicate& p : predicates()) {
    flows::RuleCheck check;
    for (size_t f : p.fields) check.fields.emplace_back(kFields[f]);
    check.holds = p.test;
    rules.add("r" + std::to_string(++n), 'e', "", check, true);
  }
  const double mine = bench::mean_seconds(state, [&] {
    if (!rules.refresh(w)) std::abort();
  });
  bench::ratio_to_native(state, mine, hand_seconds);
}

BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrRefr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
