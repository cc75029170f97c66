// A station killed at random points while it starts new documents and saves their lines
// through the document's steps, many times, the tables reindexed after each kill as after a
// crash: afterwards no two headers share a key, every live line has its header, and the checks
// repair the rest: the header compaction removes a header a kill left without lines, and the
// last numbers recomputed are never behind a saved document. TARVEL_SEED=<n> replays a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "data/maintenance/delete_marks.h"
#include "data/sql/local_maintenance/reindex.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/document_steps.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// With the variable set its text is read as a decimal number, and text without leading digits
// gives seed 0.
uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// Runs only in the forked child and never returns. Its own exits, 2 when the tables did not open
// and 4 when no number could be had, make the parent's check fail. std::_Exit skips destructors,
// so the child does not remove the temporary directory it shares with the parent.
[[noreturn]] void station(const std::string& dpath, uint64_t seed) {
  rt::Session s;
  test::open_document_tables(s, dpath);
  // A fatal assertion inside a helper only returns from that helper, so the child has to ask
  // whether one happened.
  if (::testing::Test::HasFatalFailure()) std::_Exit(2);
  lib::ScriptedMessages m;
  State state;
  Numbering numbering(s, m, state);
  HeaderWriter headers(s, m, state, numbering, HeaderSettings{});
  Totals totals(s, state);
  DocumentSteps steps(headers, totals, numbering);
  StockSettings st;
  st.layout = test::lot_layout(test::document_profile());
  Stock stock(s, m, state, st);
  data::NetworkStatus status(s, m, data::StationId{"PC1#t", 1});
  WriterSettings ws;
  ws.dpath = dpath;
  LineWriter lines(s, m, state, stock, &status, ws);
  lines.set_hooks(&steps);
  std::mt19937_64 rng(seed);
  for (;;) {
    state.doc = Document{};
    state.doc.fetr = "re";
    state.doc.fldo = "AA";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex("re");
    // The last number is recomputed before one is proposed, because the station killed before this
    // one may have saved a document without getting as far as raising it.
    if (!numbering.inrmx() || !numbering.inrdo().value()) std::_Exit(4);
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) {
      state.line = Line{};
      state.line.artnr = 10;
      state.line.cant = 1 + static_cast<int>(rng() % 5);
      state.line.prun = 2;
      state.line.lp = 1;
      (void)lines.save();
    }
  }
}

TEST(DocumentStepsKill, AKilledStationsLeftoversAreRepairedByTheChecks) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::mt19937_64 rng(seed);
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
  {
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
    test::add_article(s, 10);
    test::kind_row(s, "re", "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  // A kill can leave records and indexes out of step, so the indexes are rebuilt before the next
  // station searches them. The session is local and closed at the end, so the next fork inherits
  // no open table from it.
  auto reindex = [&] {
    rt::Session s;
    lib::ScriptedMessages m;
    sql::ReindexEnv env{
        .session = s, .messages = m, .dpath = dpath, .ppath = dpath, .stpath = dpath, .keys = {}};
    const sql::MacroLookup macros = sql::test::macros_for(test::document_profile());
    for (const char* k : {"tk", "k", "k1", "ouk", "tk_pl", "tk_", "tkpl_", "tk1", "nk", "tnk"})
      env.keys[k] = macros(k);
    for (const char* t : {"stoc", "tran", "fismat", "fisdoc"}) {
      auto done = sql::ri(env, 'd', t);
      ASSERT_TRUE(done) << t << ": " << done.error().message;
    }
    s.close_all();
  };
  constexpr int kRuns = 15;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = fork();
    // Each run has a seed of its own: base seed 100 gives the stations 100 to 114. A replay
    // repeats their choices and the waits, though the exact point of each kill still depends on
    // scheduling.
    if (pid == 0) station(dpath, seed + static_cast<uint64_t>(run));
    // The wait is between 5 and just under 65 milliseconds, so a kill may come early in the
    // station's work or after many saves.
    usleep(static_cast<useconds_t>(5000 + rng() % 60000));
    kill(pid, SIGKILL);
    int st = 0;
    // Waiting for the child makes sure that it is gone, with its locks and open files, before the
    // tables are reindexed.
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "station ended by itself: " << WEXITSTATUS(st);
    SCOPED_TRACE(testing::Message() << "after run " << run);
    ASSERT_NO_FATAL_FAILURE(reindex());
  }
  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  // The number alone can serve as the key because every document here is of kind "re" and type
  // "AA".
  std::map<int, int> lines_of;
  for (auto& l : test::rows(s, "tran")) {
    if (!l["*deleted"].logical()) ++lines_of[l["nrdo"].as_int()];
  }
  // A multiset keeps duplicates, so the count of exactly one below fails for a missing header as
  // well as for a doubled one.
  auto live_headers = [&] {
    std::multiset<int> out;
    for (auto& h : test::rows(s, "fisdoc")) {
      if (!h["*deleted"].logical()) out.insert(h["nrdo"].as_int());
    }
    return out;
  };
  const std::multiset<int> before = live_headers();
  for (const auto& [nrdo, n] : lines_of) {
    EXPECT_EQ(before.count(nrdo), 1u) << "document " << nrdo << " with " << n << " lines";
  }
  // Without any saved line the loop above would pass without checking anything.
  EXPECT_FALSE(lines_of.empty());
  // The checks: the header compaction, then the last numbers recomputed.
  {
    lib::ScriptedMessages m;
    data::NetWait wait{m};
    data::Compaction c{s, m, wait, dpath};
    s.close_all();
    auto n = data::fdkmpkt(c, 1, "fetr+fldo+str(nrdo,7)");
    ASSERT_TRUE(n) << n.error().message;
  }
  s.close_all();
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  const std::multiset<int> after = live_headers();
  // Looking up a number without lines adds it to the map with 0, which fails here. Together with
  // the equal sizes below, this pairs each remaining header with one document that has lines.
  for (int nrdo : after) EXPECT_GT(lines_of[nrdo], 0) << "header " << nrdo << " without lines";
  EXPECT_EQ(after.size(), lines_of.size());
  lib::ScriptedMessages m;
  State state;
  state.doc.fetr = "re";
  Numbering numbering(s, m, state);
  ASSERT_TRUE(numbering.inrmx());
  auto rows = numbering.rows("re");
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ((*rows)[0].trmx, rt::Decimal(*after.rbegin()));
}

}  // namespace
}  // namespace trans
