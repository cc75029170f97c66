// The totals and line margins of the issue detail window over 5,000 requested lines of 20 lots
// each (100,000 lots), against a plain loop over the same values in the same run:
// - BM_PlainTotals sums the value with VAT, the pieces, the mass and the cost of every lot,
//   and takes every line's lowest and average margin, from plain arrays.
// - BM_CoutDetTotals runs the window model's c_tot and adaos_min over the same rows.
//   "ratio_to_native": its time over the plain loop's (aim: under 3).
//   build/benchmarks/cout_det_bench
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "benchmarks/bench_timing.h"
#include "flows/autoissue/cout_det_model.h"

namespace {

constexpr int kLines = 5000;
constexpr int kLotsPerLine = 20;

double plain_seconds = 0;

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

struct Data {
  flows::CoutDetMemoryRows rows;
  flows::CoutDetMemoryLookup lookup;
  Data() {
    int recno = 0;
    for (int l = 1; l <= kLines; ++l) {
      flows::CoutDetLine line;
      line.recno = l;
      line.artnr = l;
      line.pftva = rt::Decimal(10 + l % 7);
      line.tva = 19;
      line.cant = rt::Decimal(kLotsPerLine);
      rows.traut.push_back(line);
      lookup.articles[std::to_string(l)] = {"a", "", "", 12, 12, dec("0.25"), 1, 1, 1, "g", 15};
      for (int k = 1; k <= kLotsPerLine; ++k) {
        flows::CoutDetLot lot;
        lot.recno = ++recno;
        lot.row.hostrn = l;
        lot.row.g_c = k;
        lot.row.stkey = std::to_string(recno);
        lot.row.cant = rt::Decimal(k % 3);
        lot.row.prun = rt::Decimal(5 + k % 9);
        lot.row.stoc = 10;
        rows.cout.push_back(lot);
        lookup.stocks[lot.row.stkey] = {10, lot.row.prun, "", ""};
      }
    }
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_PlainTotals(benchmark::State& state) {
  // The same values, as plain arrays of one line and its lots.
  struct Lot {
    rt::Decimal cant, prun;
  };
  struct Line {
    rt::Decimal pftva, tva, masa;
    std::vector<Lot> lots;
  };
  std::vector<Line> lines;
  const Data& d = data();
  size_t at = 0;
  for (const flows::CoutDetLine& l : d.rows.traut) {
    Line p{l.pftva, l.tva, dec("0.25"), {}};
    for (; at < d.rows.cout.size() && d.rows.cout[at].row.hostrn == l.recno; ++at)
      p.lots.push_back({d.rows.cout[at].row.cant, d.rows.cout[at].row.prun});
    lines.push_back(std::move(p));
  }
  std::vector<rt::Decimal> low(lines.size()), med(lines.size());
  plain_seconds = bench::mean_seconds(state, [&] {
    rt::Decimal value, pieces, mass, sales, cost;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      rt::Decimal q, lsales, lcost;
      std::optional<rt::Decimal> lowest;
      for (const Lot& lot : l.lots) {
        q += lot.cant;
        cost += lot.prun * lot.cant;
        if (lot.cant.is_zero()) continue;
        const rt::Decimal m = ((l.pftva - lot.prun) / lot.prun * rt::Decimal(100)).round(1);
        if (!lowest || m < *lowest) lowest = m;
        lsales += l.pftva * lot.cant;
        lcost += lot.prun * lot.cant;
      }
      value += l.pftva * q * (rt::Decimal(1) + l.tva / rt::Decimal(100));
      sales += l.pftva * q;
      pieces += q;
      mass += l.masa * q;
      low[i] = lowest.value_or(rt::Decimal(0));
      med[i] = ((lsales - lcost) / lcost * rt::Decimal(100)).round(1);
    }
    rt::Decimal margin = ((sales - cost) / cost * rt::Decimal(100)).round(2);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(margin);
    benchmark::DoNotOptimize(low.data());
    benchmark::DoNotOptimize(med.data());
  });
}
BENCHMARK(BM_PlainTotals)->Unit(benchmark::kMillisecond);

void BM_CoutDetTotals(benchmark::State& state) {
  Data& d = data();
  flows::CoutDetModel model(d.rows, d.lookup, {});
  if (!model.refresh().is_ok()) {
    state.SkipWithError("refresh");
    return;
  }
  const double mine = bench::mean_seconds(state, [&] {
    benchmark::DoNotOptimize(model.c_tot());
    (void)model.adaos_min();
  });
  state.counters["v_total"] = model.totals().v_total.to_double();
  bench::ratio_to_native(state, mine, plain_seconds);
}
BENCHMARK(BM_CoutDetTotals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
