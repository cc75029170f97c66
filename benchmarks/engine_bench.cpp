// The line writer against raw appends, in one run, in a firm of a million lines:
// - BM_RawLineAppend appends 100,000 line records to the line table (APPEND BLANK and the same
//   fields, flushed, every tag kept); BM_EngineLineSave saves 100,000 lines through the line
//   writer: the checks, the stock move under the row's lock, the numbered record. Its
//   "ratio_to_raw" counter is its time over the raw appends' (aim: within 5).
// - BM_RawDocumentScan seeks a document of 1,000 lines in the line tag and reads the line
//   fields of its records; BM_OpenDocument opens it (header and lines into the state). Its
//   "ratio_to_raw" is its time over the raw scan's (aim: within 3).
// - On the server (when the test server's connection is in TARVEL_TEST_ODBC, as
//   scripts/bench-server gives it): BM_ServerRawInsert sends 20,000 line inserts with bound
//   values straight to the server, BM_ServerLineSave saves as many lines through the line
//   writer (the triggers moving the stock in both), in a firm of a million lines; aim within 3.
//   build/benchmarks/engine_bench   or   scripts/bench-server build/benchmarks/engine_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/bench_bulk_fill.h"
#include "benchmarks/bench_table.h"
#include "data/documents/keys.h"
#include "data/sql/connection/handles.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/server_routines.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/session/session.h"
#include "transactions/document_writer/document_open.h"
#include "transactions/line_writer/line_writer.h"

namespace {

// Articles are numbered 1 to kArticles, and each has a stock row. The local loops pick one with i
// % kArticles + 1, so a line always names an article that exists. The SQL in server_firm writes
// the same 1000 as a literal and has to change together with this.
constexpr int kArticles = 1000;
// Records alternate between the two kinds, so a run of 2 * kDocLines records holds one document of
// each kind under the same number. The 2000 in server_firm's SQL is this product.
constexpr int kDocLines = 1000;  // the documents of the million lines
// At kSavedDocLines lines each, these saves make documents 1 to 5000 and give every article 100
// lines.
constexpr int kSaves = 100'000;
constexpr int kSavedDocLines = 20;  // the documents the benchmarks add

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

sql::Profile profile() {
  sql::Profile p;
  p.lotwi = 8;
  return p;
}

// Only builds the path: the table is there once firm() has run, which is why each local benchmark
// calls firm() first.
std::string path_of(const char* table) {
  return (bench::folder("engine_bench") / sql::local_file_name(sql::test::table(table))).string();
}

// The firm, made once: articles with their stock rows, a million lines in documents of
// kDocLines, the tags made over them at the end as the reindex does.
const std::string& firm() {
  // A static local runs its initialiser once, so all the local benchmarks share one set of files.
  // Lines appended by one benchmark are still there for the next; the forms RA and EA keep them
  // apart from the AA documents made here.
  static const std::string dir = [] {
    const std::string d = bench::folder("engine_bench").string() + "/";
    rt::Session s;
    for (const char* t : {"stoc", "kstoc", "fismat", "tran", "fisdoc"}) {
      if (!sql::create_local_table(s, sql::test::table(t), profile(),
                                   sql::test::macros_for(profile()), d))
        std::abort();
    }
    s.close_all();
    bench::fill_without_tags(s, path_of("tran"), [](rt::dbf::Table& tb) {
      auto idx = [&tb](const char* n) { return *tb.field_index(n); };
      const size_t f_fetr = idx("FETR"), f_fldo = idx("FLDO"), f_nrdo = idx("NRDO"),
                   f_no = idx("NO"), f_artnr = idx("ARTNR"), f_lp = idx("LP"), f_prun = idx("PRUN"),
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
    // From here each table goes to an area of its own, so fmdc stays open beside stoc and the loop
    // below can insert into both.
    o.in = 0;
    if (!s.use(path_of("stoc"), o)) std::abort();
    for (int a = 1; a <= kArticles; ++a) {
      if (!s.insert_into("fmdc", {{"artnr", rt::Value::numeric(a)}})) std::abort();
      // The row carries the same lp and prun (1 and 1) as the lines the benchmarks save, so those
      // lines have a stock row to match.
      if (!s.insert_into("stoc", {{"artnr", rt::Value::numeric(a)},
                                  {"tl", rt::Value::character("  ")},
                                  {"lp", rt::Value::numeric(1)},
                                  {"prun", rt::Value::numeric(1)},
                                  {"stoc", rt::Value::numeric(0)}}))
        std::abort();
    }
    o.alias = "fisdoc";
    if (!s.use(path_of("fisdoc"), o)) std::abort();
    // The one header in the local firm, for receipt AA 7: BM_OpenDocument needs it, while the raw
    // scan reads lines only.
    if (!s.insert_into("fisdoc", {{"fetr", rt::Value::character("re")},
                                  {"fldo", rt::Value::character("AA")},
                                  {"nrdo", rt::Value::numeric(7)}}))
      std::abort();
    // Each benchmark opens the tables again through a session of its own, in shared mode.
    s.close_all();
    return d;
  }();
  return dir;
}

// The articles' file is fismat but its alias is fmdc; the other aliases equal the table names. Any
// table that does not open ends the program, so callers need no check.
void open_firm(rt::Session& s) {
  const std::pair<const char*, const char*> tables[] = {
      {"stoc", "stoc"}, {"fismat", "fmdc"}, {"tran", "tran"}, {"fisdoc", "fisdoc"}};
  for (const auto& [name, alias] : tables) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    if (!s.use(path_of(name), o)) std::abort();
  }
}

// Mean seconds of the raw benchmarks, left here for the ones compared with them. They stay 0 when
// a filter leaves the raw benchmark out, and then no ratio is reported. The raw benchmark has to
// be registered first for its time to be there.
double raw_append_seconds = 0;
double raw_scan_seconds = 0;

void BM_RawLineAppend(benchmark::State& state) {
  firm();
  rt::Session s;
  open_firm(s);
  if (!s.select("tran")) std::abort();
  rt::WorkArea& w = *s.current();
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const rt::NameValues values = {{"fetr", rt::Value::character("va ")},
                                   {"fldo", rt::Value::character("RA")},
                                   {"nrdo", rt::Value::numeric(i / kSavedDocLines + 1)},
                                   {"no", rt::Value::numeric(i % kSavedDocLines + 1)},
                                   {"artnr", rt::Value::numeric(i % kArticles + 1)},
                                   {"lp", rt::Value::numeric(1)},
                                   {"prun", rt::Value::numeric(1)},
                                   {"cant", rt::Value::numeric(1)},
                                   {"tl", rt::Value::character("  ")}};
    if (!w.append_blank() || !w.replace(values) || !w.flush()) std::abort();
    total += seconds_since(start);
    ++i;
  }
  raw_append_seconds = total / static_cast<double>(state.iterations());
}
// The fixed count also keeps the library from calling the function several times in search of one;
// every call would start again at document 1.
BENCHMARK(BM_RawLineAppend)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

void BM_EngineLineSave(benchmark::State& state) {
  firm();
  rt::Session s;
  open_firm(s);
  lib::ScriptedMessages messages;
  trans::State st;
  trans::StockSettings ss;
  ss.layout.islot = true;
  // The stock and the writer work on the same State as the loop below: what is put into st.doc and
  // st.line is what save() takes, with no other argument.
  trans::Stock stock(s, messages, st, ss);
  trans::LineWriter writer(s, messages, st, stock, nullptr, trans::WriterSettings{});
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    // A new document every 20 lines, outside the timed part: i = 40 starts number 3. The form EA
    // keeps these documents apart from the raw benchmark's RA, which uses the same numbers.
    if (i % kSavedDocLines == 0) {
      st.doc = trans::Document{};
      st.doc.fetr = "va";
      st.doc.fldo = "EA";
      st.doc.nrdo = i / kSavedDocLines + 1;
      st.setfex("va");
    }
    // A fresh line each time, so nothing the previous save left in the state reaches this one.
    st.line = trans::Line{};
    st.line.artnr = i % kArticles + 1;
    st.line.lp = 1;
    st.line.prun = 1;
    st.line.cant = 1;
    const auto start = std::chrono::steady_clock::now();
    const trans::LineResult r = writer.save();
    total += seconds_since(start);
    // A refused line stops the benchmark with the writer's message and leaves the ratio unset,
    // since a mean over refused lines would mean nothing.
    if (!r.written) {
      state.SkipWithError(r.message.c_str());
      return;
    }
    ++i;
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (raw_append_seconds > 0) state.counters["ratio_to_raw"] = mine / raw_append_seconds;
}
BENCHMARK(BM_EngineLineSave)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

void BM_RawDocumentScan(benchmark::State& state) {
  firm();
  rt::Session s;
  open_firm(s);
  rt::WorkArea& w = *s.area("tran");
  if (!w.set_order("ffn")) std::abort();
  const std::string key = *data::doc_key("re", "AA", 7, 3);
  const char* const names[] = {"artnr", "cant", "lp",   "tl",  "prun", "prva",
                               "redu",  "tva",  "tvai", "lot", "no",   "sold"};
  std::vector<size_t> fields;
  for (const char* n : names) fields.push_back(*w.field_index(n));
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    n = 0;
    // Turned off before the seek so that the key may match as the beginning of a longer tag value.
    s.settings().exact = false;
    auto hit = w.seek(rt::Value::character(key));
    while (hit && *hit && !w.eof()) {
      // The document ends where the kind or the number changes. The kind is checked before a
      // record is read, with the field's trailing blank in the comparison; the number is checked
      // after the skip, so the first record of receipt 8 ends the loop uncounted.
      auto k = w.value("fetr");
      if (!k || k->text() != "re ") break;
      // DoNotOptimize keeps the compiler from dropping reads whose values nobody uses.
      for (size_t f : fields) benchmark::DoNotOptimize(w.value(f));
      ++n;
      if (!w.skip()) std::abort();
      auto d = w.value("nrdo");
      if (!d || d->number() != rt::Decimal(7)) break;
    }
    total += seconds_since(start);
  }
  // With no fixed iteration count the library may call this function more than once; the last
  // call's mean is the one that stays.
  raw_scan_seconds = total / static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(n);
}
BENCHMARK(BM_RawDocumentScan)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
  firm();
  rt::Session s;
  open_firm(s);
  trans::State st;
  double total = 0;
  size_t n = 0;
  for (auto _ : state) {
    // Only the key is given each time, so every iteration has to load the document anew. It is the
    // receipt the raw scan reads, and the "lines" counters of the two can be compared.
    st.doc = trans::Document{};
    st.doc.fetr = "re";
    st.doc.fldo = "AA";
    st.doc.nrdo = 7;
    const auto start = std::chrono::steady_clock::now();
    auto lines = trans::open_document(s, st);
    total += seconds_since(start);
    if (!lines) {
      state.SkipWithError(lines.error().message.c_str());
      return;
    }
    n = lines->size();
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (raw_scan_seconds > 0) state.counters["ratio_to_raw"] = mine / raw_scan_seconds;
  state.counters["lines"] = static_cast<double>(n);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

// The server side.
constexpr int kServerSaves = 20'000;
// server_firm drops the database of this name on the test server and makes it again in every run
// that needs it.
constexpr const char* kServerDb = "engine_bench";
double server_raw_seconds = 0;

// The database is appended straight to the variable's text, so the connection string in
// TARVEL_TEST_ODBC has to end with a semicolon.
std::string server_cs() {
  const char* v = std::getenv("TARVEL_TEST_ODBC");
  return std::string(v ? v : "") + "DATABASE=" + kServerDb + ";";
}

// Tables, routines and the writer's link are all made from this one profile, so that they agree on
// the structure.
sql::Profile server_profile() {
  sql::Profile p;
  p.server = true;
  return p;
}

// A failed statement is thrown as rt::Exception with its error; the benchmarks do not catch it, so
// it ends the run.
void run_or_abort(rt::odbc::Connection& c, const std::string& sql) {
  auto r = rt::odbc::sqlexec(c, sql);
  if (!r) throw rt::Exception(r.error());
}

// The server firm, made once: every table, a million lines (sent before the triggers, so
// that they are made quickly), articles with stock rows, then the routines and triggers.
void server_firm() {
  static const bool made = [] {
    // The first connection names no database, because it has to drop and create it; the work below
    // goes through a second one opened on it. The variable is set here, since main registers the
    // server benchmarks only then.
    auto root = rt::odbc::Connection::open(std::getenv("TARVEL_TEST_ODBC"));
    if (!root) std::abort();
    run_or_abort(**root, std::string("DROP DATABASE IF EXISTS ") + kServerDb);
    run_or_abort(**root, std::string("CREATE DATABASE ") + kServerDb);
    auto c = rt::odbc::Connection::open(server_cs());
    if (!c) std::abort();
    const sql::Profile p = server_profile();
    for (const sql::TableDef* t : sql::test::all_tables()) {
      if (!sql::present(*t, p)) continue;
      auto ddl = sql::create_table_sql(*t, p, sql::test::macros_for(p));
      if (!ddl) std::abort();
      run_or_abort(**c, *ddl);
    }
    // seq_0_to_999999 is a table of MariaDB's sequence engine, which yields the numbers without
    // storing them. The layout follows the local firm: seq 12001 gives 'va', document floor(12001
    // / 2000) + 1 = 7, article 2.
    run_or_abort(**c,
                 "insert into tran (fetr, fldo, nrdo, artnr, tl, lp, prun, prva, sold, tva, lot, "
                 "cant) select if(seq % 2, 'va', 're'), 'AA', floor(seq / 2000) + 1, seq % 1000 "
                 "+ 1, '', 1, 1, 0, 0, 19, '', 1 from seq_0_to_999999");
    run_or_abort(**c,
                 "insert into stoc (artnr, tl, lp, prun, lot, stoc, dtre, dflag, ultf) select seq, "
                 "'', 1, 1, "
                 "'', 0, '2026-01-01', 0, 0 "
                 "from seq_1_to_1000");
    auto sw = sql::routine_switches(p, false);
    if (!sw) std::abort();
    if (!sql::install_routines(**c, *sw).ok()) std::abort();
    return true;
  }();
  (void)made;
}

void BM_ServerRawInsert(benchmark::State& state) {
  server_firm();
  auto c = rt::odbc::Connection::open(server_cs());
  if (!c) std::abort();
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    // Unlike in the local raw append, the values are made before the clock starts.
    const std::vector<rt::Value> v = {rt::Value::numeric(i / kSavedDocLines + 1),
                                      rt::Value::numeric(i % kArticles + 1)};
    const auto start = std::chrono::steady_clock::now();
    // The callback gets a parameter's name and takes its second character as the index: "p0" gives
    // v[0], "p1" gives v[1]. One digit is all it reads, so "p10" would also give v[1].
    auto r = rt::odbc::sqlexec(
        **c,
        "INSERT INTO `tran` (`fetr`,`fldo`,`nrdo`,`artnr`,`tl`,`lp`,`prun`,`prva`,`sold`,`tva`,"
        "`lot`,`cant`) VALUES ('va','RA',?p0,?p1,'',1,1,0,0,19,'',1)",
        [&v](std::string_view n) -> std::optional<rt::Value> { return v[n[1] - '0']; });
    total += seconds_since(start);
    if (!r) {
      state.SkipWithError(r.error().message.c_str());
      return;
    }
    ++i;
  }
  server_raw_seconds = total / static_cast<double>(state.iterations());
}

void BM_ServerLineSave(benchmark::State& state) {
  server_firm();
  // No local table is opened in this session; the lines go through the link given to the writer
  // below.
  rt::Session s;
  lib::ScriptedMessages messages;
  sql::Handles handles;
  sql::SQS sqs{handles, messages, {server_cs(), kServerDb}, true};
  sql::CommandEnv env{s, messages};
  auto vztru = sql::Vztru::create(
      {.profile = server_profile(), .macros = sql::test::macros_for(server_profile())});
  // Asking for the connection here keeps the time of opening it out of the first saved line.
  if (!vztru || !sqs.connection()) std::abort();
  trans::ServerLink link{env, sqs, *vztru};
  trans::State st;
  trans::StockSettings ss;
  ss.layout.islot = true;
  trans::Stock stock(s, messages, st, ss);
  trans::LineWriter writer(s, messages, st, stock, nullptr, trans::WriterSettings{});
  // The writer holds a pointer to link, which is declared before it and so outlives it.
  writer.set_server(&link);
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    if (i % kSavedDocLines == 0) {
      st.doc = trans::Document{};
      st.doc.fetr = "va";
      st.doc.fldo = "EA";
      st.doc.nrdo = i / kSavedDocLines + 1;
      st.doc.first = false;
      st.setfex("va");
    }
    st.line = trans::Line{};
    st.line.artnr = i % kArticles + 1;
    st.line.lp = 1;
    st.line.prun = 1;
    st.line.cant = 1;
    // The same rate as in the raw insert's statement, so both sides send equal lines.
    st.line.tva = 19;
    const auto start = std::chrono::steady_clock::now();
    const trans::LineResult r = writer.save();
    total += seconds_since(start);
    if (!r.written) {
      state.SkipWithError(r.message.c_str());
      return;
    }
    ++i;
  }
  const double mine = total / static_cast<double>(state.iterations());
  if (server_raw_seconds > 0) state.counters["ratio_to_raw"] = mine / server_raw_seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // Registered by hand, so that without a server they do not exist at all and cannot fail. They
  // come after the BENCHMARK ones, the raw insert first, because the line save divides by its
  // time.
  if (std::getenv("TARVEL_TEST_ODBC")) {
    benchmark::RegisterBenchmark("BM_ServerRawInsert", BM_ServerRawInsert)
        ->Iterations(kServerSaves)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ServerLineSave", BM_ServerLineSave)
        ->Iterations(kServerSaves)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  // A mistyped option ends the program before any firm is made, since firms are made only when a
  // benchmark first asks for them.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
