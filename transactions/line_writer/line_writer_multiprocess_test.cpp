// Four stations saving, changing and deleting lines in one data folder at once: after each
// round every stock row is what its initial stock and the live lines imply, and no key has two
// rows. TARVEL_SEED=<n> replays a failing run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "transactions/line_writer/test_station.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// Runs `steps` random calls of station `index` in a child process, once `gate` is closed
// by the parent (so that the stations start together); its exit code.
pid_t start_station(const std::string& dpath, int index, uint64_t seed, int steps, int gate[2]) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  close(gate[1]);
  char c = 0;
  (void)!read(gate[0], &c, 1);
  int code = 0;
  {
    rt::Session s;
    s.settings().lock_retry_ms = 5000;
    rt::UseOptions o;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    const std::pair<const char*, const char*> tables[] = {
        {"stoc", "stoc"}, {"fismat", "fmdc"}, {"tran", "tran"}};
    for (const auto& [name, alias] : tables) {
      o.alias = alias;
      if (!s.use(test::table_path(dpath, name), o)) code = 2;
    }
    if (code == 0) {
      test::Station station(s, dpath, index, seed, test::lot_layout());
      for (int i = 0; i < steps && code == 0; ++i) {
        if (!station.step()) code = 3;
      }
    }
  }
  std::_Exit(code);
}

TEST(LineWriterMultiProcess, StockStaysWhatTheLinesImplyWithFourStations) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::cout << "seed " << seed << "\n";
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(test::make_station_firm(dpath, data::StationId{"PC0#t", 0}));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<pid_t> children;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    for (int i = 1; i <= 4; ++i) {
      children.push_back(start_station(dpath, i, seed + 1000 * round + i, 80, gate));
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t c : children) {
      int st = 0;
      ASSERT_EQ(waitpid(c, &st, 0), c);
      ASSERT_TRUE(WIFEXITED(st)) << "a station died";
      EXPECT_EQ(WEXITSTATUS(st), 0);
    }
    rt::Session s;
    test::open_tables(s, dpath);
    const data::StockKeyLayout layout = test::lot_layout();
    auto diff = test::stock_differences(s, layout, &fttip);
    EXPECT_TRUE(diff.empty()) << testing::PrintToString(diff);
    const size_t lines = test::rows(s, "tran").size();
    std::cout << "round " << round << ": " << lines << " line records\n";
    EXPECT_GT(lines, 0u);
    if (!diff.empty()) break;
  }
}

}  // namespace
}  // namespace trans
