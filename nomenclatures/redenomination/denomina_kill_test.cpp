// A station killed at random points of a redenomination, many times over the same firm: after
// every kill the old firm has all its rows and amounts, and a new firm that soc names has its
// folder whole (every line, the prices divided); what a kill left behind is cleared by the
// next run, which makes the new firm whole. TARVEL_SEED=<n> replays a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/redenomination/denomina.h"
#include "nomenclatures/redenomination/test_redenomination_firm.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using namespace testfirm;

constexpr int kLines = 20000;

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// The rows of a table: how many, and the sum of a price field.
std::pair<int, rt::Decimal> summed(const std::string& path, const char* field) {
  rt::Session s;
  rt::UseOptions o;
  o.in = 0;
  o.no_index = true;
  o.mode = rt::dbf::OpenMode::ReadOnly;
  auto a = s.use(path, o);
  if (!a) return {-1, 0};
  int n = 0;
  rt::Decimal sum;
  (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    ++n;
    auto v = (*a)->value(field);
    if (v) sum += v->number();
    return true;
  });
  return {n, sum};
}

std::vector<std::string> soc_rows(const std::string& root) {
  rt::Session s;
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::ReadOnly;
  auto a = s.use(root + "soc.dbf", o);
  std::vector<std::string> out;
  if (!a) return {"?"};
  (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto v = rt::evaluate("trim(firma)+'|'+trim(spdir)", s, s.settings());
    out.push_back(v ? v->text() : "?");
    return true;
  });
  return out;
}

[[noreturn]] void station(const std::string& root) {
  rt::Session s;
  lib::ScriptedMessages m;
  DenominaEnv env{s, m, root, root + "FIRMA123/", "FIRMA123", false, "wvzuser.dbf", {}};
  auto r = denomina(env, 2);
  std::_Exit(r && r->done ? 0 : 3);
}

TEST(DenominaKill, AKilledRunLeavesTheOldFirmAndAWholeNewFirmOrNone) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::mt19937_64 rng(seed);
  tst::TempDir dir;
  const std::string root = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(make_firm(root));
  const std::string old_tran = root + "FIRMA123/date/tran.dbf";
  {
    rt::Session s;
    auto a = s.use(old_tran);
    ASSERT_TRUE(a);
    for (int i = 1; i < kLines; ++i) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", c("va")},
                                 {"nrdo", Value::numeric(i / 10 + 1)},
                                 {"artnr", Value::numeric(1)},
                                 {"prun", Value::numeric(rt::Decimal(10000 + i))},
                                 {"prva", Value::numeric(rt::Decimal(20000 + i))}}));
    }
  }
  const auto old = summed(old_tran, "prun");
  ASSERT_EQ(old.first, kLines);
  // The new firm's lines as a whole run makes them, to compare with.
  const std::string new_tran = root + "_FIRMA12/date/tran.dbf";
  double run_seconds = 0;
  {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) station(root);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    run_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto whole = summed(new_tran, "prun");
  ASSERT_EQ(whole.first, kLines);
  // Back to a firm that was never redenominated, then killed runs.
  fs::remove_all(root + "_FIRMA12");
  ASSERT_NO_FATAL_FAILURE(
      make(root + "soc.dbf",
           {{"firma", 'C', 30}, {"spdir", 'C', 8}, {"active", 'L', 1}, {"pvar", 'C', 2}},
           {{{"firma", c("Alfa SRL")}, {"spdir", c("FIRMA123")}}}));
  const auto window = static_cast<uint64_t>(run_seconds * 1e6);
  constexpr int kRuns = 8;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(testing::Message() << "after run " << run);
    const pid_t pid = fork();
    if (pid == 0) station(root);
    usleep(static_cast<useconds_t>(rng() % (window + 1)));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    if (WIFEXITED(st)) {
      ASSERT_EQ(WEXITSTATUS(st), 0);
    }
    EXPECT_EQ(summed(old_tran, "prun"), old);
    const auto firms = soc_rows(root);
    ASSERT_GE(firms.size(), 1u);
    if (firms.size() == 2) {
      EXPECT_EQ(firms[1], "Alfa SRL|_FIRMA12");
      EXPECT_EQ(summed(new_tran, "prun"), whole);
      EXPECT_TRUE(fs::exists(root + "_FIRMA12/vzini.dbf"));
    } else {
      EXPECT_EQ(firms[0], "Alfa SRL|FIRMA123");
    }
  }
  const pid_t pid = fork();
  if (pid == 0) station(root);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_EQ(soc_rows(root), (std::vector<std::string>{".alfa srl|FIRMA123", "Alfa SRL|_FIRMA12"}));
  EXPECT_EQ(summed(new_tran, "prun"), whole);
  EXPECT_EQ(summed(old_tran, "prun"), old);
  for (const char* left : {"_FIRMA12.new", "_FIRMA12.old"}) EXPECT_FALSE(fs::exists(root + left));
}

}  // namespace
}  // namespace nom
