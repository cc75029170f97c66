// A grid window over an article table of 1,000 and of 1,000,000 records in the table's name
// order (a tag): how long the window takes to show its first screen, and how long GO BOTTOM
// with the grid following the pointer (the move to the last row) takes, beside a tag walk
// that reads one screen of records (BM_TagWalkScreen), the least any grid must read;
// BM_MoveToLastRowCells times the move and the model's cells of that screen, without the paint;
// BM_MoveToMiddleRowCells the same for a record in the middle of the order. The walk starts, as
// the move does, from an area that has read only the top of its order (BM_TagWalkScreenWarm:
// the same walk repeated on one area).
//   QT_QPA_PLATFORM=offscreen build/benchmarks/grid_window_bench
// GRID_BENCH_DIR names a folder where the tables are made once and kept for later runs (a
// profiler's run then skips making them); without it they go to a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreen = 30;  // rows a grid window shows at once

QApplication& app() {
  static int argc = 1;
  static char name[] = "grid_window_bench";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

const char* kept_folder() { return std::getenv("GRID_BENCH_DIR"); }

const fs::path& folder() {
  static const fs::path dir =
      kept_folder() ? fs::path(kept_folder())
                    : fs::temp_directory_path() / ("grid_window_bench_" + std::to_string(getpid()));
  return dir;
}

// The table of `n` articles with its name tag, made once per size.
std::string articles(int n) {
  static std::map<int, std::string> made;
  if (auto it = made.find(n); it != made.end()) return it->second;
  const fs::path dir = folder() / std::to_string(n);
  const std::string path = (dir / "art.dbf").string();
  if (kept_folder() && fs::exists(dir / "done")) return made[n] = path;
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto t = rt::dbf::Table::create(path, {{"id", 'N', 7, 0}, {"denu", 'C', 20, 0}});
    if (!t) std::abort();
    for (int i = 1; i <= n; ++i) {
      rt::dbf::Record rec = (*t)->blank();
      std::string digits = std::to_string(10000000 + i).substr(1);
      (void)(*t)->set(rec, 0, rt::Value::numeric(rt::Decimal(i)));
      (void)(*t)->set(rec, 1,
                      rt::Value::character("art" + std::string(digits.rbegin(), digits.rend())));
      if (!(*t)->append(rec)) std::abort();
    }
  }
  rt::Session s;
  auto area = s.use(path);
  if (!area) std::abort();
  rt::cdx::TagSpec tag;
  tag.expression = "denu";
  tag.tag = "denu";
  if (!(*area)->index_on(tag)) std::abort();
  s.close_all();
  if (kept_folder()) std::ofstream(dir / "done").put('1');
  made[n] = path;
  return path;
}

struct Window {
  rt::Session session;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
  std::unique_ptr<grid::Frmg> form;
};

// Opens the grid window over the table in its name order and paints its first screen.
void open(Window& w, const std::string& path) {
  auto area = w.session.use(path);
  if (!area || !(*area)->set_order("denu")) std::abort();
  ui::FormEnv env;
  env.messages = &w.messages;
  w.form = std::make_unique<grid::Frmg>(env, w.session, w.hosts, "frmgart");
  grid::Frmg& f = *w.form;
  f.grsource = "art";
  f.fillarray("", "id", "Id", 60);
  f.fillarray("", "denu", "Denumire", 140);
  f.resize(400, 22 * kScreen);
  f.grdrepair();
  f.show();
  (void)f.grab();
  QApplication::processEvents();
}

void BM_OpenGridWindow(benchmark::State& state) {
  app();
  const std::string path = articles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto w = std::make_unique<Window>();
    open(*w, path);
    benchmark::DoNotOptimize(w->form->model()->rowCount());
    state.PauseTiming();
    // The window and its session close outside the timing.
    w.reset();
    state.ResumeTiming();
  }
}

// Times `go` (GO BOTTOM, GO to a record) with the grid following the pointer, then `after`
// (what the window does with the row), on a window opened afresh each time; the counter
// "reads" is the records the grid's model read for it.
// The timed part of a move, kept out of line so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*timed_move*').
template <class Go, class After>
[[gnu::noinline]] void timed_move(Window& w, rt::WorkArea& area, Go& go, After& after) {
  if (!go(area)) std::abort();
  w.form->grd1().sync_to_pointer();
  after(w);
}

template <class Go, class After>
void move_to_row(benchmark::State& state, Go go, After after) {
  app();
  const std::string path = articles(static_cast<int>(state.range(0)));
  uint64_t reads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>();
    open(*w, path);
    rt::WorkArea& area = *w->session.area("art");
    const uint64_t before = w->form->model()->reads();
    state.ResumeTiming();
    timed_move(*w, area, go, after);
    state.PauseTiming();
    reads += w->form->model()->reads() - before;
    const QModelIndex at = w->form->grd1().currentIndex();
    if (!at.isValid() || w->form->model()->recno_of(at.row()) != area.recno()) std::abort();
    // The window and its session close outside the timing.
    w.reset();
    state.ResumeTiming();
  }
  state.counters["reads"] =
      benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}

template <class After>
void move_to_last_row(benchmark::State& state, After after) {
  move_to_row(
      state, [](rt::WorkArea& area) { return area.go_bottom().is_ok(); }, after);
}

// The model's cells of the screen around row `at`, what the paint would ask of it.
void screen_cells(Window& w, int at) {
  const grid::GridModel& model = *w.form->model();
  for (int r = std::max(0, at - kScreen / 2); r < at + kScreen / 2 && r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) {
      benchmark::DoNotOptimize(model.index(r, c).data(Qt::DisplayRole));
    }
  }
}

void BM_MoveToLastRow(benchmark::State& state) {
  move_to_last_row(state, [](Window& w) { (void)w.form->grab(); });
}

// The same move without the window's paint: the model gives the cells of the screen that ends
// at the last row, what the paint would ask of it.
void BM_MoveToLastRowCells(benchmark::State& state) {
  move_to_last_row(state, [](Window& w) {
    const grid::GridModel& model = *w.form->model();
    const int last = w.form->grd1().currentIndex().row();
    for (int r = std::max(0, last - kScreen + 1); r <= last; ++r) {
      for (int c = 0; c < model.columnCount(); ++c) {
        benchmark::DoNotOptimize(model.index(r, c).data(Qt::DisplayRole));
      }
    }
  });
}

// A record in the middle of the name order (record 5, "art5000000": the names of the records
// whose number ends in 0..4 come before it) reached by GO, the grid following the pointer,
// and the model's cells of the screen around it.
void BM_MoveToMiddleRowCells(benchmark::State& state) {
  move_to_row(
      state, [](rt::WorkArea& area) { return area.go(5).is_ok(); },
      [](Window& w) { screen_cells(w, w.form->grd1().currentIndex().row()); });
}

// One screen read from the bottom of the order; out of line as timed_move is.
[[gnu::noinline]] void walk_screen(rt::WorkArea& a) {
  (void)a.go_bottom();
  for (int i = 0; i < kScreen && !a.bof(); ++i) {
    benchmark::DoNotOptimize(a.value(1));
    (void)a.skip(-1);
  }
}

// The screen read from the bottom as the grid's move reads it: on an area opened afresh whose
// first screen from the top was read (what the window's opening read), outside the timing.
void BM_TagWalkScreen(benchmark::State& state) {
  const std::string path = articles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<rt::Session>();
    auto area = s->use(path);
    if (!area || !(*area)->set_order("denu") || !(*area)->go_top()) std::abort();
    rt::WorkArea& a = **area;
    for (int i = 0; i < kScreen && !a.eof(); ++i) {
      benchmark::DoNotOptimize(a.value(1));
      (void)a.skip(1);
    }
    state.ResumeTiming();
    walk_screen(a);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}

// The same walk again and again on one area, its index pages read long before (no window reads
// the bottom of its order warm like this on its first move there).
void BM_TagWalkScreenWarm(benchmark::State& state) {
  const std::string path = articles(static_cast<int>(state.range(0)));
  rt::Session s;
  auto area = s.use(path);
  if (!area || !(*area)->set_order("denu")) std::abort();
  rt::WorkArea& a = **area;
  for (auto _ : state) walk_screen(a);
}

BENCHMARK(BM_OpenGridWindow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToLastRow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToLastRowCells)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToMiddleRowCells)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagWalkScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagWalkScreenWarm)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!kept_folder()) fs::remove_all(folder(), ec);
  return 0;
}
