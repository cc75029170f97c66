// A station killed at random points while it saves documents of two kinds through the
// assembled engine, changes and deletes their lines and deletes whole documents, hundreds of
// times, and the next station simply opens the tables as they are and goes on, as an office
// does after a power cut: nobody reindexes. Afterwards every tag holds exactly one key per
// record, no two documents of a kind share a number, every live line has its header and every
// stock row is its initial stock plus its live lines, one row per key. TARVEL_SEED=<n> replays a
// run; TARVEL_KILLS=<n> sets how many kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/cdx/test_tags.h"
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

int kills() {
  if (const char* s = std::getenv("TARVEL_KILLS")) return std::atoi(s);
#if defined(__SANITIZE_ADDRESS__)
  return 40;  // the sanitizer build runs each station several times slower
#else
  return 220;
#endif
}

// How much longer a station lives before its kill: the sanitizer build's stations start and save
// several times slower, and a kill must still fall after some saves.
constexpr int kSlower =
#if defined(__SANITIZE_ADDRESS__)
    6;
#else
    1;
#endif

constexpr const char* kKinds[] = {"re", "va"};

// A live line of the line table at random (0 when there is none).
int32_t some_line(rt::Session& s, std::mt19937_64& rng) {
  rt::WorkArea* w = s.area("tran");
  const uint32_t n = w->table().refresh_count().value();
  if (n == 0) return 0;
  for (int tries = 0; tries < 20; ++tries) {
    const auto r = static_cast<int32_t>(1 + rng() % n);
    if (!w->go(r).is_ok() || w->deleted()) continue;
    const std::string k = lib::trimmed(w->value("fetr")->text());
    if (k == "re" || k == "va") return r;
  }
  return 0;
}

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
    const unsigned what = rng() % 6;
    state.doc = Document{};
    state.doc.fetr = kind;
    state.doc.fldo = "AA";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.doc.ccod = state.doc.dest = 7;
    if (what <= 1) {
      // A line of a saved document changed or deleted.
      const int32_t recno = some_line(s, rng);
      if (recno == 0) continue;
      rt::WorkArea* w = s.area("tran");
      state.doc.fetr = lib::trimmed(w->value("fetr")->text());
      state.doc.nrdo = w->value("nrdo")->number();
      state.doc.first = false;
      state.setfex(state.doc.fetr);
      if (!engine.lines().load(recno).is_ok()) std::_Exit(5);
      if (what == 0) {
        state.line.cant = 1 + static_cast<int>(rng() % 7);
        (void)engine.lines().change(recno);
      } else {
        (void)engine.lines().remove(recno);
      }
      continue;
    }
    state.setfex(kind);
    if (what == 2) {
      // A whole document deleted, when there is one.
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
      state.line.artnr = 10 + static_cast<int>(rng() % 2);
      state.line.cant = 1 + static_cast<int>(rng() % 5);
      state.line.prun = 2;
      state.line.prva = 3;
      state.line.lp = 1;
      (void)engine.lines().save();
    }
  }
}

TEST(EngineKillNoReindex, TheNextStationGoesOnFromTablesAKillLeftWithoutAReindex) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::mt19937_64 rng(seed);
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  const data::StockKeyLayout layout = test::lot_layout(test::document_profile());
  ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
  {
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
    test::add_article(s, 10);
    test::add_article(s, 11);
    for (const char* k : kKinds) test::kind_row(s, k, "AA");
    // An initial stock of article 10, kept in kstoc as the stock rule reads it.
    for (const char* t : {"stoc", "kstoc"})
      ASSERT_TRUE(s.insert_into(t, {{"artnr", rt::Value::numeric(10)},
                                    {"tl", rt::Value::character("  ")},
                                    {"lp", rt::Value::numeric(1)},
                                    {"prun", rt::Value::numeric(2)},
                                    {"stoc", rt::Value::numeric(500)}}));
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  const int runs = kills();
  int killed = 0;
  for (int run = 0; run < runs; ++run) {
    const pid_t pid = fork();
    if (pid == 0) station(dpath, seed + static_cast<uint64_t>(run));
    usleep(static_cast<useconds_t>(kSlower * (8000 + rng() % 40000)));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "station ended by itself: " << WEXITSTATUS(st);
    ++killed;
  }
  EXPECT_EQ(killed, runs);

  // The next station: it opens the tables as they are and settles what the last kill left.
  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  {
    lib::ScriptedMessages m;
    State state;
    EngineSettings es;
    es.writer.dpath = dpath;
    es.stock.layout = layout;
    Engine engine(s, m, state, nullptr, es);
    ASSERT_TRUE(engine.lines().settle());
  }
  for (const char* t : {"stoc", "kstoc", "tran", "fismat", "fisdoc"}) {
    auto it = rt::cdx::open_indexed(test::table_path(dpath, t), rt::dbf::OpenMode::Shared);
    ASSERT_TRUE(it) << t << ": " << it.error().message;
    EXPECT_EQ(rt::cdx::test::tag_mismatches(*it), std::vector<std::string>{}) << t;
  }

  using Key = std::pair<std::string, int>;  // kind, number
  // A document counts as deleted when its kind is in capitals (a delete's first step). A record
  // with no kind is the blank a kill left between an append and its values: no document of any
  // kind, and never found by a kind's seek.
  auto live = [](std::map<std::string, rt::Value>& r) {
    const std::string k = lib::trimmed(r["fetr"].text());
    return !r["*deleted"].logical() && !k.empty() && k == rt::ascii_lower(k);
  };
  std::map<Key, int> lines_of;
  for (auto& l : test::rows(s, "tran"))
    if (live(l)) ++lines_of[{lib::trimmed(l["fetr"].text()), l["nrdo"].as_int()}];
  std::multiset<Key> headers;
  for (auto& h : test::rows(s, "fisdoc"))
    if (live(h)) headers.insert({lib::trimmed(h["fetr"].text()), h["nrdo"].as_int()});
  for (const Key& k : headers)
    EXPECT_EQ(headers.count(k), 1u) << "number " << k.second << " of " << k.first << " twice";
  for (const auto& [key, n] : lines_of)
    EXPECT_EQ(headers.count(key), 1u)
        << key.first << " " << key.second << " with " << n << " lines and no header";
  EXPECT_GT(lines_of.size(), 10u) << "the stations saved too little to show anything";
  const auto differences = test::stock_differences(s, layout, &fttip);
  EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
}

}  // namespace
}  // namespace trans
