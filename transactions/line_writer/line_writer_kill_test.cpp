// A station killed at random points while it saves, changes and deletes lines, many times:
// afterwards every table opens and each record decodes, after the reindex each tag finds every
// record, and the per-key stock rule finds what is left over (a move whose line was never
// written); its repair makes the stock equal the lines. TARVEL_SEED=<n> replays a run.
//
// The tables have no journal: a kill between a record's write and its keys' update leaves the
// tags behind the records until the reindex, and a station working on such tags would not find
// a stock row just written and add a second one. So, as after any crash, the tables are
// reindexed before the next station starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "data/sql/local_maintenance/reindex.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "transactions/line_writer/test_station.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

void open_for_station(rt::Session& s, const std::string& dpath) {
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  const std::pair<const char*, const char*> tables[] = {
      {"stoc", "stoc"}, {"fismat", "fmdc"}, {"tran", "tran"}};
  for (const auto& [name, alias] : tables) {
    o.alias = alias;
    if (!s.use(test::table_path(dpath, name), o)) std::_Exit(2);
  }
}

// The per-key rule: each key's stock made what its initial stock and the lines imply.
void repair(rt::Session& s, const data::StockKeyLayout& l) {
  const auto implied = test::implied_stock(s, l, &fttip);
  rt::WorkArea* w = s.area("stoc");
  ASSERT_NE(w, nullptr);
  std::map<std::string, bool> seen;
  const uint32_t n = *w->table().refresh_count();
  for (uint32_t r = 1; r <= n; ++r) {
    ASSERT_TRUE(w->go(static_cast<int32_t>(r)));
    if (w->deleted()) continue;
    data::StockKeyParts p{w->value("artnr")->number(),
                          w->value("tl")->text(),
                          w->value("lp")->number(),
                          w->value("prun")->number(),
                          {},
                          w->value("lot")->text()};
    const std::string k = *data::stock_key(l, p);
    auto it = implied.find(k);
    const rt::Decimal want = it == implied.end() ? rt::Decimal(0) : it->second;
    ASSERT_TRUE(w->replace({{"stoc", rt::Value::numeric(want)}}));
    seen[k] = true;
  }
  for (const auto& [k, q] : implied) {
    if (seen.count(k)) continue;
    ASSERT_TRUE(s.insert_into("stoc", {{"artnr", *data::efk("a", k, l)},
                                       {"tl", *data::efk("t", k, l)},
                                       {"lp", *data::efk("l", k, l)},
                                       {"prun", *data::efk("p", k, l)},
                                       {"lot", *data::efk("lt", k, l)},
                                       {"stoc", rt::Value::numeric(q)}}));
  }
}

TEST(LineWriterKill, AStationKilledAnywhereLeavesTablesThatOpenAndAStockTheRuleRepairs) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  std::cout << "seed " << seed << "\n";
  std::mt19937_64 rng(seed);
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(test::make_station_firm(dpath, data::StationId{"PC1#t", 1}));
  // Each record of the tables a kill left decodes.
  auto decodes = [&] {
    rt::Session s;
    test::open_tables(s, dpath);
    for (const char* alias : {"stoc", "tran", "fmdc"}) {
      SCOPED_TRACE(alias);
      rt::WorkArea* w = s.area(alias);
      ASSERT_NE(w, nullptr);
      auto count = w->table().refresh_count();
      ASSERT_TRUE(count);
      for (uint32_t r = 1; r <= *count; ++r) {
        rt::dbf::Record rec;
        ASSERT_TRUE(w->table().read(r, rec)) << r;
        for (size_t i = 0; i < w->table().field_count(); ++i) {
          EXPECT_TRUE(w->table().value(rec, i)) << "record " << r << " field " << i;
        }
      }
    }
    s.close_all();
  };
  // The reindex of the three tables, as after a crash.
  auto reindex = [&] {
    rt::Session s;
    lib::ScriptedMessages m;
    sql::ReindexEnv env{
        .session = s, .messages = m, .dpath = dpath, .ppath = dpath, .stpath = dpath, .keys = {}};
    const sql::MacroLookup macros = sql::test::macros_for(test::local_profile());
    for (const char* k : {"tk", "k", "k1", "ouk", "tk_pl", "tk_", "tkpl_", "tk1", "nk", "tnk"})
      env.keys[k] = macros(k);
    for (const char* t : {"stoc", "tran", "fismat"}) {
      auto done = sql::ri(env, 'd', t);
      ASSERT_TRUE(done) << t << ": " << done.error().message;
      EXPECT_TRUE(*done) << t;
    }
    s.close_all();
  };
  int killed_while_running = 0;
  for (int run = 0; run < 25; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      rt::Session s;
      open_for_station(s, dpath);
      test::Station station(s, dpath, 1, seed + static_cast<uint64_t>(run), test::lot_layout());
      for (;;) (void)station.step();
    }
    usleep(static_cast<useconds_t>(2000 + rng() % 40000));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    killed_while_running += WIFSIGNALED(st) ? 1 : 0;
    SCOPED_TRACE(testing::Message() << "after run " << run);
    ASSERT_NO_FATAL_FAILURE(decodes());
    ASSERT_NO_FATAL_FAILURE(reindex());
  }
  EXPECT_EQ(killed_while_running, 25);

  rt::Session s;
  test::open_tables(s, dpath);
  EXPECT_GT(s.area("tran")->reccount(), 0u);
  s.close_all();

  // After the last reindex each tag finds every record by its key.
  test::open_tables(s, dpath);
  for (const char* alias : {"stoc", "tran", "fmdc"}) {
    rt::WorkArea* w = s.area(alias);
    ASSERT_TRUE(s.select(alias));
    for (const std::string& tag : w->tags()) {
      SCOPED_TRACE(std::string(alias) + " tag " + tag);
      ASSERT_TRUE(w->set_order(tag));
      const std::string expr = w->current_order()->key_expression();
      const uint32_t n = w->reccount();
      uint32_t walked = 0;
      ASSERT_TRUE(w->go_top());
      while (!w->eof()) {
        ++walked;
        ASSERT_TRUE(w->skip());
      }
      EXPECT_EQ(walked, n);
      for (uint32_t r = 1; r <= n; ++r) {
        ASSERT_TRUE(w->go(static_cast<int32_t>(r)));
        auto key = rt::evaluate(expr, s, s.settings());
        ASSERT_TRUE(key) << key.error().message;
        auto hit = w->seek(*key);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(*hit) << "record " << r;
      }
    }
    ASSERT_TRUE(w->set_order(""));
  }
  // Each difference the rule finds is repaired, and then there is none.
  const data::StockKeyLayout layout = test::lot_layout();
  const auto before = test::stock_differences(s, layout, &fttip);
  std::cout << before.size() << " stock differences left by the kills\n";
  for (const std::string& d : before) EXPECT_EQ(d.find("rows"), std::string::npos) << d;
  ASSERT_NO_FATAL_FAILURE(repair(s, layout));
  const auto after = test::stock_differences(s, layout, &fttip);
  EXPECT_TRUE(after.empty()) << testing::PrintToString(after);
}

}  // namespace
}  // namespace trans
