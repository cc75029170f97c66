// The timing of the benchmarks that compare the program's path with a plain one in the same
// run: the mean seconds of a benchmark's iterations, and the ratio counter of one time to the
// other's.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Runs `body` once per iteration of `state`; the mean wall-clock seconds of one.
template <class Body>
double mean_seconds(benchmark::State& state, Body body) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return total / static_cast<double>(state.iterations());
}

// The same after one run of `body` before the timed ones, shown apart as the counter
// "first_ms" (what a process pays once: files first read, memory first taken).
template <class Body>
double mean_after_first(benchmark::State& state, Body body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return mean_seconds(state, body);
}

// "ratio_to_native": `mine` over `native`, once the native time is known.
inline void ratio_to_native(benchmark::State& state, double mine, double native) {
  if (native > 0) state.counters["ratio_to_native"] = mine / native;
}

}  // namespace bench
