// The redenomination of a firm of a million document lines (and a hundred thousand stock
// rows), against copying the same folders plainly, file by file, in the same run:
// - CopyAndDivision: the data tables copied and their prices divided, against the plain copy
//   of the data folder (aim: under 3);
// - Redenomination: the whole run (the firm folder too, the structure update, which rebuilds
//   every table from its template, and the indexes built again), against the plain copy of
//   the firm folder with its data folder.
// "ratio_to_native" is our time over the plain copy's.
//   build/benchmarks/redenomination_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench_bulk_fill.h"
#include "bench_table.h"
#include "bench_timing.h"
#include "lib/messages/scripted_messages.h"
#include "nomenclatures/redenomination/denomina.h"
#include "nomenclatures/redenomination/test_redenomination_firm.h"

namespace {

namespace fs = std::filesystem;

const int kLines =
    std::getenv("DENOM_BENCH_LINES") ? std::atoi(std::getenv("DENOM_BENCH_LINES")) : 1'000'000;
const int kStock = kLines / 10;

struct Firm {
  std::string root;
  Firm() {
    const fs::path folder = bench::folder("redenomination_bench");
    fs::remove_all(folder);
    fs::create_directories(folder);
    root = folder.string() + "/";
    nom::testfirm::make_firm(root);
    const std::string data = root + "FIRMA123/date/";
    rt::Session s;
    // Line i: article i % kStock + 1, price 1000 + i % 9973 lei, in documents of ten lines.
    bench::fill_without_tags(s, data + "tran.dbf", [&](rt::dbf::Table& t) {
      const size_t fetr = *t.field_index("fetr"), fldo = *t.field_index("fldo"),
                   nrdo = *t.field_index("nrdo"), artnr = *t.field_index("artnr"),
                   prun = *t.field_index("prun"), prva = *t.field_index("prva"),
                   cant = *t.field_index("cant");
      for (int i = 0; i < kLines; ++i) {
        rt::dbf::Record r = t.blank();
        t.set(r, fetr, rt::Value::character("va")).check();
        t.set(r, fldo, rt::Value::character("FA")).check();
        t.set(r, nrdo, rt::Value::numeric(i / 10 + 1)).check();
        t.set(r, artnr, rt::Value::numeric(i % kStock + 1)).check();
        t.set(r, prun, rt::Value::numeric(rt::Decimal(1000 + i % 9973))).check();
        t.set(r, prva, rt::Value::numeric(rt::Decimal(1200 + i % 9973))).check();
        t.set(r, cant, rt::Value::numeric(rt::Decimal(1 + i % 7))).check();
        t.append(r).check();
      }
    });
    bench::fill_without_tags(s, data + "stoc.dbf", [&](rt::dbf::Table& t) {
      const size_t artnr = *t.field_index("artnr"), lp = *t.field_index("lp"),
                   prun = *t.field_index("prun");
      for (int i = 0; i < kStock; ++i) {
        rt::dbf::Record r = t.blank();
        t.set(r, artnr, rt::Value::numeric(i + 1)).check();
        t.set(r, lp, rt::Value::numeric(1)).check();
        t.set(r, prun, rt::Value::numeric(rt::Decimal(1000 + i % 9973))).check();
        t.append(r).check();
      }
    });
  }
};

Firm& firm() {
  static Firm f;
  return f;
}

double plain_seconds = 0;
double plain_data_seconds = 0;

void BM_PlainCopyOfTheData(benchmark::State& state) {
  const std::string into = firm().root + "plain_data/";
  plain_data_seconds = bench::mean_seconds(state, [&] {
    fs::remove_all(into);
    fs::copy(firm().root + "FIRMA123/date", into,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  });
  fs::remove_all(into);
}
BENCHMARK(BM_PlainCopyOfTheData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyAndDivision(benchmark::State& state) {
  lib::ScriptedMessages messages;
  const std::string into = firm().root + "divided/";
  bool ok = true;
  const double mine = bench::mean_seconds(state, [&] {
    fs::remove_all(into);
    const std::string from = firm().root + "FIRMA123/date/";
    ok = ok && nom::copy_data_tables(messages, from, into, into, "im").is_ok();
    ok = ok && nom::divide_prices(messages, into, "im", 2).is_ok();
  });
  fs::remove_all(into);
  if (!ok) state.SkipWithError("the copy or the division failed");
  bench::ratio_to_native(state, mine, plain_data_seconds);
}
BENCHMARK(BM_CopyAndDivision)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainCopyOfTheFirm(benchmark::State& state) {
  const std::string into = firm().root + "plain/";
  plain_seconds = bench::mean_seconds(state, [&] {
    fs::remove_all(into);
    fs::copy(firm().root + "FIRMA123", into,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  });
  fs::remove_all(into);
}
BENCHMARK(BM_PlainCopyOfTheFirm)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Redenomination(benchmark::State& state) {
  rt::Session session;
  lib::ScriptedMessages messages;
  bool done = true;
  const double mine = bench::mean_seconds(state, [&] {
    nom::DenominaEnv env{session,    messages, firm().root,   firm().root + "FIRMA123/",
                         "FIRMA123", false,    "wvzuser.dbf", {}};
    auto r = nom::denomina(env, 2);
    done = done && r && r->done;
  });
  if (!done) state.SkipWithError("the redenomination did not end");
  bench::ratio_to_native(state, mine, plain_seconds);
}
BENCHMARK(BM_Redenomination)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
