// The type-ahead of a lookup grid form over a hundred thousand articles: each character
// typed into the title box seeks the text in the table's name order and repaints the grid
// (FrmgK::tba_changed). BM_LookupTypeAhead types a name of five characters and clears it,
// so one iteration is six searches; the time per character is what a user waits for.
//   QT_QPA_PLATFORM=offscreen build/benchmarks/lookup_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "ui/grid/lookups/lookup_form.h"

namespace {

namespace fs = std::filesystem;

std::string make_articles(const fs::path& dir, int n) {
  const std::string path = (dir / "art.dbf").string();
  auto t = rt::dbf::Table::create(path, {{"id", 'N', 7, 0}, {"denu", 'C', 20, 0}});
  if (!t) std::abort();
  for (int i = 1; i <= n; ++i) {
    rt::dbf::Record rec = (*t)->blank();
    std::string digits = std::to_string(1000000 + i).substr(1);
    (void)(*t)->set(rec, 0, rt::Value::numeric(rt::Decimal(i)));
    (void)(*t)->set(rec, 1,
                    rt::Value::character("art" + std::string(digits.rbegin(), digits.rend())));
    if (!(*t)->append(rec)) std::abort();
  }
  return path;
}

void BM_LookupTypeAhead(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "lookup_bench";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("lookup_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    rt::Session session;
    auto area = session.use(make_articles(dir, 100000));
    if (!area) std::abort();
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    if (!(*area)->index_on(tag)) std::abort();
    lib::ScriptedMessages messages;
    ui::FormEnv env;
    env.messages = &messages;
    grid::HostRegistry hosts;
    grid::FrmgK form(env, session, hosts, "frmgkart");
    form.query().set_folder(dir);
    form.grsource = "art";
    form.fillarray("", "id", "Id", 60);
    form.fillarray("", "denu", "Denumire", 140);
    form.resize(400, 300);
    form.grdrepair();
    form.set_keres(2);
    const std::string typed = "art73";
    for (auto _ : state) {
      form.set_keresmode(true);
      for (size_t i = 1; i <= typed.size(); ++i) {
        form.tba().setText(QString::fromStdString(typed.substr(0, i)));
        form.tba_changed();
      }
      form.tba().clear();
      form.tba_changed();
      form.set_keresmode(false);
    }
    state.counters["per_char_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LookupTypeAhead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
