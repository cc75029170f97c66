// What the marks of interrupted writes cost a document's save, in a firm of a million lines:
// BM_TenLineSave saves documents of ten lines (each line's stock move under its row's lock and
// the numbered line record, every tag kept) through the line writer, alternately by a station
// that writes the marks (the record intents of the tables with tags and the line steps' intent)
// and by one that leaves them out, so both see the same files at the same moment. Counters:
// "with_us" and "without_us" per document, and "ratio" of the two (aim: at most 1.2).
//   build/benchmarks/save_intent_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_table.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "transactions/line_writer/line_writer.h"

namespace {

constexpr int kArticles = 1000;
constexpr int kDocLines = 1000;  // the documents of the million lines
constexpr int kLines = 10;       // the documents saved
constexpr int kDocuments = 2000;

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

sql::Profile profile() {
  sql::Profile p;
  p.lotwi = 8;
  return p;
}

std::string path_of(const char* table) {
  return (bench::folder("save_intent_bench") / sql::local_file_name(sql::test::table(table)))
      .string();
}

// The firm, made once: articles with their stock rows and a million lines, the tags made over
// them at the end as the reindex does.
void make_firm() {
  const std::string d = bench::folder("save_intent_bench").string() + "/";
  rt::Session s;
  for (const char* t : {"stoc", "kstoc", "fismat", "tran", "fisdoc"}) {
    if (!sql::create_local_table(s, sql::test::table(t), profile(),
                                 sql::test::macros_for(profile()), d))
      std::abort();
  }
  s.close_all();
  bench::fill_without_tags(s, path_of("tran"), [](rt::dbf::Table& tb) {
    auto idx = [&tb](const char* n) { return *tb.field_index(n); };
    const size_t f_fetr = idx("FETR"), f_fldo = idx("FLDO"), f_nrdo = idx("NRDO"), f_no = idx("NO"),
                 f_artnr = idx("ARTNR"), f_lp = idx("LP"), f_prun = idx("PRUN"),
                 f_cant = idx("CANT"), f_tl = idx("TL");
    for (uint32_t i = 0; i < bench::kRecords; ++i) {
      rt::dbf::Record r = tb.blank();
      tb.set(r, f_fetr, rt::Value::character(i % 2 ? "va " : "re ")).check();
      tb.set(r, f_fldo, rt::Value::character("AA")).check();
      tb.set(r, f_nrdo, rt::Value::numeric(static_cast<int>(i / (2 * kDocLines)) + 1)).check();
      tb.set(r, f_no, rt::Value::integer(static_cast<int32_t>(i / 2 % kDocLines) + 1)).check();
      tb.set(r, f_artnr, rt::Value::numeric(static_cast<int>(i % kArticles) + 1)).check();
      tb.set(r, f_lp, rt::Value::numeric(1)).check();
      tb.set(r, f_prun, rt::Value::numeric(1)).check();
      tb.set(r, f_cant, rt::Value::numeric(1)).check();
      tb.set(r, f_tl, rt::Value::character("  ")).check();
      tb.append(r).check();
    }
  });
  rt::UseOptions o;
  o.alias = "fmdc";
  if (!s.use(path_of("fismat"), o)) std::abort();
  o.alias = "stoc";
  o.in = 0;
  if (!s.use(path_of("stoc"), o)) std::abort();
  for (int a = 1; a <= kArticles; ++a) {
    if (!s.insert_into("fmdc", {{"artnr", rt::Value::numeric(a)}})) std::abort();
    if (!s.insert_into("stoc", {{"artnr", rt::Value::numeric(a)},
                                {"tl", rt::Value::character("  ")},
                                {"lp", rt::Value::numeric(1)},
                                {"prun", rt::Value::numeric(1)},
                                {"stoc", rt::Value::numeric(0)}}))
      std::abort();
  }
  s.close_all();
}

// One station: its own session over the firm's tables, its stock and its line writer.
struct Station {
  explicit Station(bool intents) {
    session.settings().write_intents = intents;
    const std::pair<const char*, const char*> tables[] = {
        {"stoc", "stoc"}, {"fismat", "fmdc"}, {"tran", "tran"}, {"fisdoc", "fisdoc"}};
    for (const auto& [name, alias] : tables) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      if (!session.use(path_of(name), o)) std::abort();
    }
    trans::StockSettings ss;
    ss.layout.islot = true;
    stock = std::make_unique<trans::Stock>(session, messages, state, ss);
    trans::WriterSettings ws;
    ws.intents = intents;
    writer = std::make_unique<trans::LineWriter>(session, messages, state, *stock, nullptr, ws);
  }

  // A document of kLines lines, number `nrdo`, saved; its time in seconds.
  double save(int nrdo) {
    state.doc = trans::Document{};
    state.doc.fetr = "va";
    state.doc.fldo = "EA";
    state.doc.nrdo = nrdo;
    state.setfex("va");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLines; ++i) {
      state.line = trans::Line{};
      state.line.artnr = (nrdo * kLines + i) % kArticles + 1;
      state.line.lp = 1;
      state.line.prun = 1;
      state.line.cant = 1;
      if (!writer->save().written) std::abort();
    }
    return seconds_since(start);
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  trans::State state;
  std::unique_ptr<trans::Stock> stock;
  std::unique_ptr<trans::LineWriter> writer;
};

void BM_TenLineSave(benchmark::State& state) {
  make_firm();
  Station with(true);
  Station without(false);
  double with_s = 0, without_s = 0;
  int nrdo = 0;
  int round = 0;
  for (auto _ : state) {
    // Which goes first alternates, so neither always finds the pages the other just read.
    if (round++ % 2 == 0) {
      with_s += with.save(++nrdo);
      without_s += without.save(++nrdo);
    } else {
      without_s += without.save(++nrdo);
      with_s += with.save(++nrdo);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["with_us"] = with_s / n * 1e6;
  state.counters["without_us"] = without_s / n * 1e6;
  state.counters["ratio"] = with_s / without_s;
}
BENCHMARK(BM_TenLineSave)->Iterations(kDocuments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
