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

// One run of the four stations from `seed`, three rounds of 80 calls each: what went wrong
// (a station that died or failed to answer, every stock row off and every key with two rows
// after the first round that has any), empty when nothing did.
std::vector<std::string> four_stations(uint64_t seed, bool verbose) {
  std::vector<std::string> wrong;
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  test::make_station_firm(dpath, data::StationId{"PC0#t", 0});
  if (::testing::Test::HasFatalFailure()) return {"the firm was not made"};
  for (int round = 0; round < 3 && wrong.empty(); ++round) {
    std::vector<pid_t> children;
    int gate[2];
    if (pipe(gate) != 0) return {"no pipe"};
    for (int i = 1; i <= 4; ++i) {
      children.push_back(start_station(dpath, i, seed + 1000 * round + i, 80, gate));
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t c : children) {
      int st = 0;
      if (waitpid(c, &st, 0) != c || !WIFEXITED(st)) {
        wrong.push_back("round " + std::to_string(round) + ": a station died");
      } else if (WEXITSTATUS(st) != 0) {
        wrong.push_back("round " + std::to_string(round) + ": a station ended with " +
                        std::to_string(WEXITSTATUS(st)));
      }
    }
    rt::Session s;
    test::open_tables(s, dpath);
    const data::StockKeyLayout layout = test::lot_layout();
    for (auto& d : test::stock_differences(s, layout, &fttip))
      wrong.push_back("round " + std::to_string(round) + ": " + d);
    const size_t lines = test::rows(s, "tran").size();
    if (verbose) std::cout << "round " << round << ": " << lines << " line records\n";
    if (lines == 0) wrong.push_back("round " + std::to_string(round) + ": no line written");
  }
  return wrong;
}

TEST(LineWriterMultiProcess, StockStaysWhatTheLinesImplyWithFourStations) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::cout << "seed " << seed << "\n";
  const auto wrong = four_stations(seed, true);
  EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

// The run above repeated TARVEL_REPEAT times (skipped without it; ctest's label "long" runs it
// 50 times), run i from seed TARVEL_SEED + i * 10007 (a random seed without TARVEL_SEED): no
// stock row may be off by any amount in any run. Each failing run's seed is printed; with
// TARVEL_REPEAT=1 and that seed it replays.
TEST(LineWriterStress, FourStationsRepeated) {
  const char* repeat = std::getenv("TARVEL_REPEAT");
  if (!repeat) GTEST_SKIP() << "TARVEL_REPEAT=<runs> runs it";
  const int runs = std::atoi(repeat);
  const uint64_t seed = base_seed();
  std::cout << "seed " << seed << ", " << runs << " runs\n";
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    const uint64_t run_seed = seed + uint64_t(i) * 10007;
    const auto wrong = four_stations(run_seed, false);
    if (wrong.empty()) continue;
    ++failed;
    ADD_FAILURE() << "run " << i << ", replay with TARVEL_SEED=" << run_seed
                  << " TARVEL_REPEAT=1: " << testing::PrintToString(wrong);
  }
  std::cout << failed << " of " << runs << " runs failed\n";
}

}  // namespace
}  // namespace trans
