// A station killed at random points while it starts documents of two kinds through the
// assembled engine, saves their lines and deletes whole documents again, many times, the tables
// reindexed after each kill as after a crash: afterwards no two headers share a key, every live
// line has its header, the header compaction removes a header a kill left without lines, and
// the last numbers recomputed are never behind a saved document. TARVEL_SEED=<n> replays a run.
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
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

constexpr const char* kKinds[] = {"re", "va"};

[[noreturn]] void station(const std::string& dpath, uint64_t seed) {
  rt::Session s;
  test::open_document_tables(s, dpath);
  if (::testing::Test::HasFatalFailure()) std::_Exit(2);
  lib::ScriptedMessages m;
  State state;
  data::NetworkStatus status(s, m, data::StationId{"PC1#t", 1});
  EngineSettings es;
  es.writer.dpath = dpath;
  es.stock.layout = test::lot_layout(test::document_profile());
  Engine engine(s, m, state, &status, es);
  std::mt19937_64 rng(seed);
  for (;;) {
    const char* kind = kKinds[rng() % 2];
    state.doc = Document{};
    state.doc.fetr = kind;
    state.doc.fldo = "AA";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.doc.ccod = state.doc.dest = 7;
    state.setfex(kind);
    if (rng() % 3 == 0) {
      // A document deleted again, when there is one.
      if (!engine.numbering().inrmx()) std::_Exit(4);
      auto rows = engine.numbering().rows(kind);
      if (!rows || rows->empty()) std::_Exit(4);
      const int64_t last = (*rows)[0].trmx.to_int64();
      if (last < 1) continue;
      state.doc.nrdo = 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(last));
      state.doc.first = false;
      (void)engine.removal().remove();
      continue;
    }
    if (!engine.numbering().inrmx() || !engine.numbering().inrdo().value()) std::_Exit(4);
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) {
      state.line = Line{};
      state.line.artnr = 10;
      state.line.cant = 1 + static_cast<int>(rng() % 5);
      state.line.prun = 2;
      state.line.prva = 3;
      state.line.lp = 1;
      (void)engine.lines().save();
    }
  }
}

TEST(EngineKill, AKilledStationsLeftoversAreRepairedByTheChecks) {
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
    for (const char* k : kKinds) test::kind_row(s, k, "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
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
    if (pid == 0) station(dpath, seed + static_cast<uint64_t>(run));
    usleep(static_cast<useconds_t>(5000 + rng() % 60000));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "station ended by itself: " << WEXITSTATUS(st);
    SCOPED_TRACE(testing::Message() << "after run " << run);
    ASSERT_NO_FATAL_FAILURE(reindex());
  }
  using Key = std::pair<std::string, int>;  // kind, number
  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  // A document counts as deleted when its kind is in capitals: a kill between a line's kind
  // going into capitals and its delete mark leaves such a record unmarked.
  auto live = [](std::map<std::string, rt::Value>& r) {
    const std::string k = lib::trimmed(r["fetr"].text());
    return !r["*deleted"].logical() && k == rt::ascii_lower(k);
  };
  std::map<Key, int> lines_of;
  for (auto& l : test::rows(s, "tran")) {
    if (live(l)) ++lines_of[{lib::trimmed(l["fetr"].text()), l["nrdo"].as_int()}];
  }
  auto live_headers = [&] {
    std::multiset<Key> out;
    for (auto& h : test::rows(s, "fisdoc")) {
      if (live(h)) out.insert({lib::trimmed(h["fetr"].text()), h["nrdo"].as_int()});
    }
    return out;
  };
  const std::multiset<Key> before = live_headers();
  for (const auto& [key, n] : lines_of) {
    EXPECT_EQ(before.count(key), 1u) << key.first << " " << key.second << " with " << n << " lines";
  }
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
  const std::multiset<Key> after = live_headers();
  for (const Key& k : after) {
    EXPECT_GT(lines_of[k], 0) << "header " << k.first << " " << k.second << " without lines";
  }
  EXPECT_EQ(after.size(), lines_of.size());
  for (const char* kind : kKinds) {
    int highest = 0;
    for (const Key& k : after) {
      if (k.first == kind) highest = std::max(highest, k.second);
    }
    lib::ScriptedMessages m;
    State state;
    state.doc.fetr = kind;
    Numbering numbering(s, m, state);
    ASSERT_TRUE(numbering.inrmx());
    auto rows = numbering.rows(kind);
    ASSERT_TRUE(rows && rows->size() == 1u);
    EXPECT_GE((*rows)[0].trmx, rt::Decimal(highest)) << kind;
  }
}

}  // namespace
}  // namespace trans
