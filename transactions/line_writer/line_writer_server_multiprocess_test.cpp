// Four connections saving, changing and deleting lines on the test server at once: after each
// round every stock row is its initial stock plus its live lines (the receiving halves of
// tran_tsi too), and no key has two rows. A connection killed at random points, many times,
// leaves each line statement whole with its stock. TARVEL_SEED=<n> replays a failing run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/pass_through.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// One connection's random calls; its exit code: 0 when every call answered.
int run_station(const std::string& cs, const std::string& db, const sql::Profile& profile,
                const std::string& dpath, int index, uint64_t seed, int steps) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  rt::Session session;
  lib::ScriptedMessages messages;
  sql::Handles handles;
  sql::SQS sqs{handles, messages, {cs, db}, true};
  if (!sqs.connection()) return 4;
  sql::CommandEnv env{session, messages};
  auto vztru = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
  if (!vztru) return 5;
  ServerLink link{env, sqs, *vztru};
  State state;
  StockSettings st;
  st.layout.islot = true;
  Stock stock(session, messages, state, st);
  data::NetworkStatus status(session, messages,
                             data::StationId{"PC" + std::to_string(index) + "#t", index});
  WriterSettings ws;
  ws.dpath = dpath;
  LineWriter writer(session, messages, state, stock, &status, ws);
  writer.set_server(&link);
  static const char* const kQty[] = {"1", "2.5", "4", "0.125", "7"};
  auto random_line = [&] {
    state.line = Line{};
    state.line.artnr = 10 * (1 + pick(3));
    state.line.lp = 1 + pick(2);
    state.line.prun = 1;
    state.line.lot = pick(2) ? "A" : "";
    state.line.cant = *rt::Decimal::parse(kQty[pick(5)]);
    state.line.tva = 19;
  };
  auto document = [&](const std::string& ft, const std::string& fldo, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.setfex(ft);
  };
  for (int i = 0; i < steps; ++i) {
    const int what = pick(10);
    std::vector<std::vector<rt::Value>> lines;
    if (what >= 6) {
      auto r = rt::odbc::sqlexec(*sqs.connection(), "select No, fetr, fldo, nrdo from tran");
      if (!r) return 6;
      if (!r->result_sets.empty()) lines = r->result_sets[0].rows;
    }
    if (lines.empty()) {
      static const char* const kKinds[] = {"re", "re", "va", "ts", "to", "ti", "co"};
      document(kKinds[pick(7)], "AA", index * 100 + pick(4));
      random_line();
      (void)writer.save();
      continue;
    }
    const auto& row = lines[static_cast<size_t>(pick(static_cast<int>(lines.size())))];
    long long no = 0;
    if (!row[0].whole_number(no)) return 7;
    document(row[1].text(), row[2].text(), row[3].as_int());
    if (what < 9) {
      random_line();
      (void)writer.change(static_cast<int32_t>(no));
    } else {
      (void)writer.remove(static_cast<int32_t>(no));
    }
  }
  return 0;
}

// Every stock row against its initial stock and the live lines (the receiving halves of
// tran_tsi adding), no line without its key's row, no key with two rows.
void expect_stock_equals_lines(sql::test::ServerFirm& firm) {
  const std::string moves =
      "(select fttip(fetr) * cant q, artnr, tl, lp, prun, lot from tran union all select "
      "cant, artnr, tl, lp, prun, lot from tran_tsi)";
  const std::string same =
      " x.artnr = s.artnr and x.tl = s.tl and x.lp = s.lp and x.prun = s.prun and x.lot = s.lot";
  const std::string implied = "coalesce((select sum(x.q) from " + moves + " x where" + same +
                              "), 0) + coalesce((select x.stoc from kstoc x where" + same + "), 0)";
  const auto diff = firm.rows("select s.artnr, s.tl, s.lp, s.lot, cast(s.stoc as char), cast(" +
                              implied + " as char) from stoc s where s.stoc <> " + implied);
  EXPECT_TRUE(diff.empty()) << testing::PrintToString(diff);
  EXPECT_EQ(firm.one("select count(*) from " + moves +
                     " x where not exists (select 1 from stoc s where" + same + ")"),
            "0");
  EXPECT_EQ(firm.one("select count(*) from (select 1 from stoc group by artnr, tl, lp, prun, "
                     "lot having count(*) > 1) d"),
            "0");
}

TEST(MariaDbLineWriterConnections, AConnectionKilledAnywhereLeavesEachLineWithItsStock) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  const sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile, /*islot=*/true};
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC1#t", 1});
    ASSERT_TRUE(status.ini(dpath));
  }
  for (int run = 0; run < 12; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::_Exit(run_station(firm.db().connection_string(), firm.db().name(), profile, dpath, 1,
                             seed + static_cast<uint64_t>(run), 1'000'000));
    }
    usleep(static_cast<useconds_t>(50000 + rng() % 150000));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(st)) << "the connection's process ended before it was killed";
  }
  std::cout << firm.one("select count(*) from tran") << " lines\n";
  EXPECT_NE(firm.one("select count(*) from tran"), "0");
  expect_stock_equals_lines(firm);
}

TEST(MariaDbLineWriterConnections, StockStaysWhatTheLinesImplyWithFourConnections) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::cout << "seed " << seed << "\n";
  const sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile, /*islot=*/true};  // the firm keeps stock by lot
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  {
    rt::Session s;
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<pid_t> children;
    for (int i = 1; i <= 4; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        std::_Exit(run_station(firm.db().connection_string(), firm.db().name(), profile, dpath, i,
                               seed + 1000 * round + i, 40));
      }
      children.push_back(pid);
    }
    for (pid_t c : children) {
      int st = 0;
      ASSERT_EQ(waitpid(c, &st, 0), c);
      ASSERT_TRUE(WIFEXITED(st)) << "a connection's process died";
      EXPECT_EQ(WEXITSTATUS(st), 0);
    }
    expect_stock_equals_lines(firm);
    std::cout << "round " << round << ": " << firm.one("select count(*) from tran") << " lines\n";
    if (testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace trans
