// The chain read of a flow page's key object against a direct seek, in one run, among a
// million local document headers (in chains of five):
// - BM_DirectChainSeek seeks the link key of a chain of five in the header table's link tag
//   ffn_ and reads the kind, form, number and date of its headers.
// - BM_Fill1 reads the same chain through the key object (fill1 of the chain's list: the
//   document's link by the document tag, then the chain by the link tag, the boxes and the
//   chain's level). Its "ratio_to_direct" is its time over the direct seek's (aim: under 2).
//   build/benchmarks/flows_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_table.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "flows/dflow.h"
#include "flows/local_chain.h"
#include "runtime/session/session.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::string path_of() {
  return (bench::folder("flows_bench") / sql::local_file_name(sql::test::table("fisdoc"))).string();
}

const std::string kChainKey = flows::Link{"cc", "OF", 12}.key();

// The header table, made once: a million headers in chains of five, the tags made over them
// at the end as the reindex does, then the chain read: offer 12, order 15, lists 21 and 22,
// invoice 25.
void firm() {
  static const bool made = [] {
    sql::Profile p;
    rt::Session s;
    if (!sql::create_local_table(s, sql::test::table("fisdoc"), p, sql::test::macros_for(p),
                                 bench::folder("flows_bench").string()))
      std::abort();
    s.close_all();
    bench::fill_without_tags(s, path_of(), [](rt::dbf::Table& tb) {
      auto idx = [&tb](const char* n) { return *tb.field_index(n); };
      const size_t f_fetr = idx("FETR"), f_fldo = idx("FLDO"), f_nrdo = idx("NRDO"),
                   f_data = idx("DATA"), f_ft = idx("FT"), f_fd = idx("FD"), f_nd = idx("ND");
      const rt::Date day = *rt::Date::from_ymd(2026, 1, 1);
      for (uint32_t i = 0; i < bench::kRecords; ++i) {
        const int nr = static_cast<int>(i) + 1000;
        rt::dbf::Record r = tb.blank();
        tb.set(r, f_fetr, rt::Value::character(i % 2 ? "va" : "cc")).check();
        tb.set(r, f_fldo, rt::Value::character(i % 2 ? "FA" : "CD")).check();
        tb.set(r, f_nrdo, rt::Value::numeric(nr)).check();
        tb.set(r, f_data, rt::Value::date(day)).check();
        tb.set(r, f_ft, rt::Value::character("cc")).check();
        tb.set(r, f_fd, rt::Value::character("OF")).check();
        tb.set(r, f_nd, rt::Value::numeric(nr / 5 * 5)).check();
        tb.append(r).check();
      }
    });
    rt::UseOptions o;
    o.alias = "fisdoc";
    if (!s.use(path_of(), o)) std::abort();
    const std::pair<const char*, int> chain[] = {
        {"ccOF", 12}, {"ccCD", 15}, {"vafa", 21}, {"vafa", 22}, {"vaFA", 25}};
    for (const auto& [kf, nr] : chain) {
      const std::string k(kf);
      if (!s.insert_into("fisdoc", {{"fetr", rt::Value::character(k.substr(0, 2))},
                                    {"fldo", rt::Value::character(k.substr(2, 2))},
                                    {"nrdo", rt::Value::numeric(nr)},
                                    {"data", rt::Value::date(*rt::Date::from_ymd(2026, 2, 1))},
                                    {"ft", rt::Value::character("cc")},
                                    {"fd", rt::Value::character("OF")},
                                    {"nd", rt::Value::numeric(12)}}))
        std::abort();
    }
    s.close_all();
    return true;
  }();
  (void)made;
}

void open_headers(rt::Session& s) {
  rt::UseOptions o;
  o.alias = "fisdoc";
  o.mode = rt::dbf::OpenMode::Shared;
  if (!s.use(path_of(), o)) std::abort();
}

double direct_seconds = 0;

void BM_DirectChainSeek(benchmark::State& state) {
  firm();
  rt::Session s;
  open_headers(s);
  rt::WorkArea& w = *s.area("fisdoc");
  if (!w.set_order("ffn_")) std::abort();
  const size_t f_fetr = *w.field_index("fetr"), f_fldo = *w.field_index("fldo"),
               f_nrdo = *w.field_index("nrdo"), f_data = *w.field_index("data"),
               f_ft = *w.field_index("ft"), f_fd = *w.field_index("fd"),
               f_nd = *w.field_index("nd");
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    n = 0;
    auto hit = w.seek(rt::Value::character(kChainKey));
    while (hit && *hit && !w.eof()) {
      auto ft = w.value(f_ft);
      auto fd = w.value(f_fd);
      auto nd = w.value(f_nd);
      if (!ft || !fd || !nd || ft->text() != "cc" || fd->text() != "OF" ||
          nd->number() != rt::Decimal(12))
        break;
      for (size_t f : {f_fetr, f_fldo, f_nrdo, f_data}) benchmark::DoNotOptimize(w.value(f));
      ++n;
      if (!w.skip()) std::abort();
    }
    total += seconds_since(start);
  }
  direct_seconds = total / static_cast<double>(state.iterations());
  state.counters["headers"] = static_cast<double>(n);
}
BENCHMARK(BM_DirectChainSeek)->Unit(benchmark::kMicrosecond);

void BM_Fill1(benchmark::State& state) {
  firm();
  rt::Session s;
  open_headers(s);
  flows::LocalChain source(s);
  flows::Dflow flow(1, source);
  const std::string list = flows::Link{"va", "fa", 21}.key();
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    flow.del();
    const auto start = std::chrono::steady_clock::now();
    auto found = flow.fill1(list);
    total += seconds_since(start);
    if (!found || !*found) {
      state.SkipWithError("the chain was not found");
      return;
    }
    n = flow.a.size();
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (direct_seconds > 0) state.counters["ratio_to_direct"] = mine / direct_seconds;
  state.counters["headers"] = static_cast<double>(n);
}
BENCHMARK(BM_Fill1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
