// A station saving documents of two kinds on the test server (new documents of one to three
// lines, lines changed and deleted) killed with SIGKILL at random moments, again and again:
// each save is one transaction, so after every kill no header stands without its lines, no line
// without its header, no two documents of a kind share a number and every stock row is its
// initial stock plus its live lines. With transfers among the kinds, their receiving halves
// (tran_tsi, written by the triggers) count too: each sending line has its half and each half
// its sending line, and the stock of the receiving place is its initial stock plus the halves.
// TARVEL_SEED=<n> replays a failing run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/pass_through.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

void open_kinds(rt::Session& s, const std::string& dpath) {
  rt::UseOptions o;
  o.alias = "fetr";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  if (!s.use(test::table_path(dpath, "FETR_"), o)) std::_Exit(2);
}

// The station's random saves until it is killed; its exit code (it should never exit): 0 after
// `steps` saves, otherwise why it could not go on.
int run_station(const std::string& cs, const std::string& db, const sql::Profile& profile,
                const std::string& dpath, const std::vector<std::string>& kinds, uint64_t seed,
                int steps) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  rt::Session session;
  open_kinds(session, dpath);
  lib::ScriptedMessages messages;
  data::NetworkStatus status(session, messages, data::StationId{"PC1#t", 1});
  test::ServerStation station(session, messages, cs, db, profile, dpath, &status);
  if (!station.ok()) return 4;
  sql::SQS& sqs = station.sqs;
  Numbering& numbering = station.numbering;
  State& state = station.state;
  LineWriter& writer = station.writer;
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
  auto document = [&](const std::string& ft, int nrdo, bool first) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.first = first;
    state.doc.data = *rt::Date::from_dtos("20261201");
    if (ft == "ts") {
      state.doc.dest = 3;  // the receiving place, apart from the lines' own
      state.doc.td = "c ";
    }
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
      document(kinds[static_cast<size_t>(pick(static_cast<int>(kinds.size())))], 0, true);
      if (!numbering.inrmx() || !numbering.inrdo()) return 7;
      const int count = 1 + pick(3);
      for (int k = 0; k < count; ++k) {
        random_line();
        if (!writer.save().written && k == 0) break;
      }
      continue;
    }
    const auto& row = lines[static_cast<size_t>(pick(static_cast<int>(lines.size())))];
    long long no = 0;
    if (!row[0].whole_number(no)) return 8;
    document(row[1].text(), row[3].as_int(), false);
    if (what < 9) {
      random_line();
      (void)writer.change(static_cast<int32_t>(no));
    } else {
      (void)writer.remove(static_cast<int32_t>(no));
    }
  }
  return 0;
}

// The checks after a kill; false when one failed.
bool expect_whole(sql::test::ServerFirm& firm) {
  const std::string same_doc = "t.fetr = h.fetr and t.fldo = h.fldo and t.nrdo = h.nrdo";
  EXPECT_EQ(firm.rows("select t.No, t.fetr, t.nrdo from tran t where not exists (select 1 from "
                      "fisdoc h where " +
                      same_doc + ")"),
            std::vector<std::vector<std::string>>{})
      << "lines without their header";
  EXPECT_EQ(firm.rows("select h.fetr, h.nrdo from fisdoc h where not exists (select 1 from tran "
                      "t where " +
                      same_doc + ")"),
            std::vector<std::vector<std::string>>{})
      << "headers without lines";
  EXPECT_EQ(firm.rows("select fetr, nrdo, count(*) from fisdoc group by fetr, nrdo having "
                      "count(*) > 1"),
            std::vector<std::vector<std::string>>{})
      << "numbers taken twice";
  const std::string same =
      " x.artnr = s.artnr and x.tl = s.tl and x.lp = s.lp and x.prun = s.prun and x.lot = s.lot";
  // A receiving half always adds (its trigger adds its quantity).
  const std::string moves =
      "(select fttip(fetr) * cant q, artnr, tl, lp, prun, lot from tran union all select cant, "
      "artnr, tl, lp, prun, lot from tran_tsi)";
  const std::string implied = "coalesce((select sum(x.q) from " + moves + " x where" + same +
                              "), 0) + coalesce((select x.stoc from kstoc x where" + same + "), 0)";
  EXPECT_EQ(firm.rows("select s.artnr, s.tl, s.lp, s.lot, cast(s.stoc as char), cast(" + implied +
                      " as char) from stoc s where s.stoc <> " + implied),
            std::vector<std::vector<std::string>>{})
      << "stock rows that are not their initial stock plus their lines";
  EXPECT_EQ(firm.one("select count(*) from " + moves +
                     " x where not exists (select 1 from stoc s where" + same + ")"),
            "0")
      << "lines without their stock row";
  const std::string half = "i.fldo = t.fldo and i.nrdo = t.nrdo and i.no = t.no";
  EXPECT_EQ(firm.rows("select t.No, t.fetr, t.nrdo from tran t where ft_tip_tso(t.fetr) = 1 and "
                      "not exists (select 1 from tran_tsi i where " +
                      half + ")"),
            std::vector<std::vector<std::string>>{})
      << "transfer lines without their receiving half";
  EXPECT_EQ(firm.rows("select i.no, i.fetr, i.nrdo from tran_tsi i where not exists (select 1 "
                      "from tran t where ft_tip_tso(t.fetr) = 1 and " +
                      half + ")"),
            std::vector<std::vector<std::string>>{})
      << "receiving halves without their sending line";
  return !testing::Test::HasFailure();
}

struct KillCase {
  const char* name;
  std::vector<std::string> kinds;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class MariaDbDocumentStepsKill : public testing::TestWithParam<KillCase> {};

TEST_P(MariaDbDocumentStepsKill, AStationKilledAnywhereInASaveLeavesEachDocumentWhole) {
  const std::vector<std::string>& kinds = GetParam().kinds;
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
    const auto p = test::local_profile();
    ASSERT_TRUE(
        sql::create_local_table(s, sql::test::table("FETR_"), p, sql::test::macros_for(p), dpath));
    s.close_all();
    open_kinds(s, dpath);
    for (const std::string& k : kinds) test::kind_row(s, k.c_str(), "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC1#t", 1});
    ASSERT_TRUE(status.ini(dpath));
  }
  constexpr int kKills = 40;
  for (int run = 0; run < kKills; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::_Exit(run_station(firm.db().connection_string(), firm.db().name(), profile, dpath, kinds,
                             seed + static_cast<uint64_t>(run), 1'000'000));
    }
    usleep(static_cast<useconds_t>(60000 + rng() % 200000));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(st)) << "the station ended before it was killed, exit "
                                 << WEXITSTATUS(st);
    SCOPED_TRACE(testing::Message() << "after kill " << run + 1);
    if (!expect_whole(firm)) break;
  }
  std::cout << firm.one("select count(*) from fisdoc") << " documents, "
            << firm.one("select count(*) from tran") << " lines\n";
  for (const std::string& k : kinds)
    EXPECT_NE(firm.one("select count(*) from fisdoc where fetr = '" + k + "'"), "0") << k;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MariaDbDocumentStepsKill,
                         testing::Values(KillCase{"ReceiptsAndSales", {"re", "va"}},
                                         KillCase{"TransfersAndReceipts", {"ts", "re"}}),
                         [](const testing::TestParamInfo<KillCase>& i) { return i.param.name; });

}  // namespace
}  // namespace trans
