// A document of a thousand lines shown in the lines grid of the document window, against the
// engine's opening of the same document (trans::open_document), side by side, on a firm of one
// and of ten sales of a thousand lines each (the argument); the grid keeps to the document shown
// (doccurent) and runs its statement (the lines with their header and article joined) on the local
// SQL engine, then reads the rows a screen shows.
//   BM_OpenDocument        E1: the header and the thousand lines read into the entry state
//   BM_GridShowsDocument   the grid's refresh of the document and its first screen of cells
//   BM_GridOpensDocument   the grid made, filled and shown for the document, from nothing
//   QT_QPA_PLATFORM=offscreen build/benchmarks/lines_grid_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "benchmarks/bench_grid_screen.h"
#include "lib/messages/scripted_messages.h"
#include "transactions/document_writer/document_open.h"
#include "transactions/document_writer/test_documents.h"
#include "ui/transactions/lines/lines_grid.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1000;

QApplication& app() {
  static int argc = 1;
  static char name[] = "lines_grid_bench";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

struct Firm {
  fs::path dir;
  rt::Session session;
  explicit Firm(int docs) {
    dir = fs::temp_directory_path() /
          ("lines_grid_bench_" + std::to_string(getpid()) + "_" + std::to_string(docs));
    fs::create_directories(dir);
    const std::string dpath = dir.string() + "/";
    trans::test::make_document_tables(dpath);
    trans::test::open_document_tables(session, dpath);
    trans::test::add_article(session, 10, "BERE");
    trans::test::add_article(session, 20, "APA");
    for (int d = 1; d <= docs; ++d) {
      if (!session.insert_into("fisdoc",
                               {{"fetr", rt::Value::character("va")},
                                {"fldo", rt::Value::character("FA")},
                                {"nrdo", rt::Value::numeric(d)},
                                {"data", rt::Value::date(*rt::Date::from_dtos("20270104"))}}))
        std::abort();
      for (int no = 1; no <= kLines; ++no) {
        if (!session.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                          {"fldo", rt::Value::character("FA")},
                                          {"nrdo", rt::Value::numeric(d)},
                                          {"no", rt::Value::numeric(no)},
                                          {"artnr", rt::Value::numeric(no % 2 ? 10 : 20)},
                                          {"cant", rt::Value::numeric(no % 7 + 1)},
                                          {"prva", rt::Value::numeric(5)},
                                          {"lp", rt::Value::numeric(1)}}))
          std::abort();
      }
    }
  }
  ~Firm() {
    session.close_all();
    fs::remove_all(dir);
  }
};

// The firms by their number of documents, made once each.
Firm& firm(int docs) {
  static std::map<int, std::unique_ptr<Firm>> firms;
  auto& f = firms[docs];
  if (!f) f = std::make_unique<Firm>(docs);
  return *f;
}

grid::ColumnArray sale_columns() {
  grid::ColumnArray a;
  auto add = [&](std::string alias, std::string source, std::string caption, int width,
                 bool wr = false, std::string valid = {}) {
    a.fillarray(
        {std::move(alias), std::move(source), std::move(caption), width, wr, std::move(valid), {}},
        "", "");
  };
  add("fisdoc", "data", "Data", 88);
  add("", "fetr", "fetr", 25);
  add("", "fldo", "Doc", 25);
  add("", "nrdo", "NrDoc", 65);
  add("fmdc", "dema", "Denumire articol", 150);
  add("fmdc", "cath", "Caracteristici", 50);
  add("", "cant", "Cantitate", 70);
  add("", "prun", "PretGest", 75);
  add("", "prva", "PretVa", 75);
  add("fisdoc", "nota", "Nota", 40);
  add("fisdoc", "vali", "Validat", 30, true, ".");
  add("fisdoc", "listat", "Listat", 30, true, ".");
  add("fisdoc", "docuser", "docUser", 30);
  add("fmdc", "codbar", "codbar", 30);
  return a;
}

// The document shown: the last one of the firm.

std::unique_ptr<ui::Frmgt> make_grid(Firm& f, int doc, lib::Messages& messages,
                                     const grid::HostRegistry& hosts,
                                     const grid::ColumnArray& columns) {
  ui::FormEnv env;
  env.messages = &messages;
  env.user_level = 2;
  ui::FrmgtSettings s;
  s.kind = "va";
  s.query_folder = f.dir;
  auto g = std::make_unique<ui::Frmgt>(env, f.session, hosts, columns, s, ui::FrmgtServices{});
  g->resize(1000, 600);
  g->set_doccurent(true, {"va", "FA", rt::Decimal(doc)});
  return g;
}

void BM_OpenDocument(benchmark::State& state) {
  app();
  const int docs = static_cast<int>(state.range(0));
  Firm& f = firm(docs);
  for (auto _ : state) {
    trans::State s;
    s.doc.fetr = "va";
    s.doc.fldo = "FA";
    s.doc.nrdo = docs;
    auto lines = trans::open_document(f.session, s);
    if (!lines || lines->size() != static_cast<size_t>(kLines)) std::abort();
    benchmark::DoNotOptimize(lines->back().cant);
  }
}
BENCHMARK(BM_OpenDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_GridShowsDocument(benchmark::State& state) {
  app();
  const int docs = static_cast<int>(state.range(0));
  Firm& f = firm(docs);
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  const grid::ColumnArray columns = sale_columns();
  auto g = make_grid(f, docs, messages, hosts, columns);
  if (!g->dorstype()) std::abort();
  g->show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (!g->refresh()) std::abort();
    if (g->model()->rowCount() != kLines) std::abort();
    benchmark::DoNotOptimize(bench::read_screen(*g));
  }
}
BENCHMARK(BM_GridShowsDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_GridOpensDocument(benchmark::State& state) {
  app();
  const int docs = static_cast<int>(state.range(0));
  Firm& f = firm(docs);
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  const grid::ColumnArray columns = sale_columns();
  for (auto _ : state) {
    auto g = make_grid(f, docs, messages, hosts, columns);
    if (!g->dorstype()) std::abort();
    g->show();
    QApplication::processEvents();
    if (g->model()->rowCount() != kLines) std::abort();
    benchmark::DoNotOptimize(bench::read_screen(*g));
  }
}
BENCHMARK(BM_GridOpensDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
