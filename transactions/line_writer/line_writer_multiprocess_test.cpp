// Four stations saving, changing and deleting lines in one data folder at once: after each
// round every stock row is what its initial stock and the live lines imply, and no key has two
// rows. TARVEL_SEED=<n> replays a failing run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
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
// 50 times), TARVEL_STRESS_JOBS runs at once (4 unless set), each in a process of its own and
// its own folder; run i from seed TARVEL_SEED + i * 10007 (a random seed without TARVEL_SEED).
// No stock row may be off by any amount in any run. Each failing run's seed is printed; with
// TARVEL_REPEAT=1 and that seed it replays.
TEST(LineWriterStress, FourStationsRepeated) {
  const char* repeat = std::getenv("TARVEL_REPEAT");
  if (!repeat) GTEST_SKIP() << "TARVEL_REPEAT=<runs> runs it";
  const int runs = std::atoi(repeat);
  const char* j = std::getenv("TARVEL_STRESS_JOBS");
  const int jobs = std::max(1, j ? std::atoi(j) : 4);
  const uint64_t seed = base_seed();
  std::cout << "seed " << seed << ", " << runs << " runs, " << jobs << " at once" << std::endl;
  std::map<pid_t, uint64_t> running;
  std::vector<uint64_t> failed;
  auto wait_one = [&] {
    int st = 0;
    const pid_t done = waitpid(-1, &st, 0);
    ASSERT_GT(done, 0);
    auto it = running.find(done);
    ASSERT_NE(it, running.end());
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) failed.push_back(it->second);
    running.erase(it);
  };
  for (int i = 0; i < runs; ++i) {
    while (static_cast<int>(running.size()) >= jobs) ASSERT_NO_FATAL_FAILURE(wait_one());
    const uint64_t run_seed = seed + uint64_t(i) * 10007;
    std::cout.flush();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const auto wrong = four_stations(run_seed, false);
      if (!wrong.empty())
        std::cout << "run " << i << ", replay with TARVEL_SEED=" << run_seed
                  << " TARVEL_REPEAT=1: " << testing::PrintToString(wrong) << std::endl;
      std::_Exit(wrong.empty() && !::testing::Test::HasFailure() ? 0 : 1);
    }
    running[pid] = run_seed;
  }
  while (!running.empty()) ASSERT_NO_FATAL_FAILURE(wait_one());
  std::cout << failed.size() << " of " << runs << " runs failed" << std::endl;
  EXPECT_TRUE(failed.empty()) << "failing seeds: " << testing::PrintToString(failed);
}

}  // namespace
}  // namespace trans
