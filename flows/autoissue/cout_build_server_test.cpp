// The candidate lots on the SQL back end: the same request builds the same candidates from the
// server's stock and place views as from the local tables.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/test_cout_firm.h"
#include "transactions/line_writer/test_firm.h"

namespace flows {
namespace {

using test::CoutFirm;
using test::StockSpec;

// SetUp updates the receipt day by lot name alone, so lot names must stay unique across the
// articles. L5 is inserted last but has the earliest day at its place, so insertion order cannot
// pass for the issue order. Z1 has stock 0.
const std::vector<StockSpec> kStock = {
    {10, "  ", 1, "2", "200", "L1", "20270101"}, {10, "  ", 2, "2", "42", "L2", "20270102"},
    {20, "  ", 1, "3", "0", "Z1", "20270101"},   {10, "  ", 3, "2.5", "100", "L3", "20270103"},
    {10, "c ", 7, "2", "4", "L4", "20270104"},   {30, "  ", 2, "1", "9", "M1", "20270101"},
    {10, "  ", 1, "2", "5", "L5", "20261201"},
};
// Holds a row for each tl and lp pair that kStock uses; a lot added at another place needs its
// place here too.
const std::vector<std::tuple<const char*, int, const char*>> kPlaces = {
    {"  ", 1, "A1301"}, {"  ", 2, "A1101"}, {"  ", 3, "A2205"}, {"c ", 7, "CLIENT"}};

// SetUp must not call GetParam, because the TEST_F refresh test shares this fixture and runs
// without a parameter.
class MariaDbCout : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can dereference link
    // without checking it.
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    firm.exec("set sql_mode = ''");
    // These sizes repeat the local.article calls of the comparison test and must change together
    // with them.
    firm.exec(
        "insert into fismat (artnr, dema, palet, cutie) values "
        "(10, 'A', 100, 10), (20, 'B', 0, 0), (30, 'C', 0, 3)");
    for (const auto& [tl, lp, lopa] : kPlaces)
      firm.exec(
          fmt::format("insert into lpk (tl, lp, lopa) values ('{}', {}, '{}')", tl, lp, lopa));
    for (const StockSpec& s : kStock)
      firm.exec(
          fmt::format("insert into stoc (artnr, tl, lp, prun, stoc, lot, dtre) values "
                      "({}, '{}', {}, {}, {}, '{}', '{}')",
                      s.artnr, s.tl, s.lp, s.prun, s.stoc, s.lot, s.dtre));
    // The server dates a new stock row itself; the receipt days are set afterwards.
    for (const StockSpec& s : kStock)
      firm.exec(fmt::format("update stoc set dtre = '{}' where lot = '{}'", s.dtre, s.lot));
  }

  // The rows the build gives over `stock` for the requests of 230 of article 10, 1 of 20 and
  // 7 of 30.
  std::vector<std::string> built(CoutFirm& f, CandidateStock& stock) {
    // The request order gives the line numbers 1 to 3. Article 10 has 351 in stock for the 230
    // asked, so the allocation has to choose among its lots.
    f.request(10, "230");
    f.request(20, "1");
    f.request(30, "7");
    AllocationSettings settings;
    PhaseAllocator allocator(settings, false);
    Cout cout(f.services(stock, &allocator));
    EXPECT_TRUE(cout.MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
    auto rows = cout.read_rows();
    EXPECT_TRUE(rows);
    std::vector<std::string> out = CoutFirm::described(*rows);
    // The stock key is appended so that the comparison also covers it.
    for (size_t i = 0; i < rows->size(); ++i) out[i] += " " + (*rows)[i].stkey;
    // MKCOUT still returns true when the total check complains, so only the messages reveal a
    // wrong split.
    EXPECT_TRUE(f.messages.texts("ww").empty()) << ::testing::PrintToString(f.messages.texts("ww"));
    return out;
  }

  // Declaration order matters: firm is built from profile, sqs from handles, messages and firm,
  // and link, which refers to env, sqs and vztru, is destroyed first.
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
};

TEST_P(MariaDbCout, TheSameRequestBuildsTheSameCandidatesAsTheLocalTables) {
  const std::string dges = GetParam();
  CoutFirm local(dges);
  ASSERT_NO_FATAL_FAILURE(local.make());
  local.article(10, "100", "10");
  local.article(20, "0", "0");
  local.article(30, "0", "3");
  for (const auto& [tl, lp, lopa] : kPlaces) local.place(tl, lp, lopa);
  for (const StockSpec& s : kStock) local.stock(s);
  LocalStock here(local.session);
  const std::vector<std::string> want = built(local, here);

  CoutFirm server(dges);
  ASSERT_NO_FATAL_FAILURE(server.make());
  // The server source is told the direction explicitly, while LocalStock follows the order of the
  // stock alias.
  ServerStock there(*link, {.islot = true, .lotwi = 8}, dges == "LIFO");
  const std::vector<std::string> got = built(server, there);
  EXPECT_EQ(got, want);
  // The worked split over the three valid lots of article 10, first in first out.
  if (dges == "FIFO") {
    // Five lots of article 10 and M1 of article 30 make six; Z1 gives no row.
    EXPECT_EQ(want.size(), 6u);
    // The first 30 characters leave out the appended stock key. L5 stands first of five yet is
    // allocated nothing.
    EXPECT_EQ(want[0].substr(0, 30), "1 L5 1/5 5.000 0.000  123 true");
  }
}

TEST_F(MariaDbCout, ARefreshReadsTheServersStockAgain) {
  CoutFirm f;
  ASSERT_NO_FATAL_FAILURE(f.make());
  f.request(10, "20");
  // No allocator is passed, so this test follows only stock and positions, not quantities.
  ServerStock there(*link, {.islot = true, .lotwi = 8}, false);
  Cout cout(f.services(there));
  ASSERT_TRUE(cout.MKCOUT(true));
  // Another station issues lot L1 whole and 2 of lot L2; a new lot comes in.
  firm.exec("update stoc set stoc = 0 where lot = 'L1'");
  firm.exec("update stoc set stoc = 40 where lot = 'L2'");
  // L6 shares place 3 with L3 but gets a later day, so it should rank directly after it.
  firm.exec("insert into stoc (artnr, tl, lp, prun, stoc, lot) values (10, '', 3, 9, 6, 'L6')");
  firm.exec("update stoc set dtre = '20270110' where lot = 'L6'");
  ASSERT_TRUE(cout.RFRCOUT(1));
  auto rows = cout.read_rows();
  ASSERT_TRUE(rows);
  std::vector<std::string> got;
  for (const CoutRow& c : *rows)
    got.push_back(fmt::format("{} {} {} {}/{}", c.hostrn, c.lot, c.stoc.to_string(), c.g_c, c.t_c));
  // Rows come in record order, so the new L6 is last although its position is 4. Detached L1 keeps
  // its old stock and 2/5, while L2 moves up to position 2; the total stays 5, as one lot left and
  // one came.
  EXPECT_EQ(got,
            (std::vector<std::string>{"1 L5 5.000 1/5", "-1 L1 200.000 2/5", "1 L2 40.000 2/5",
                                      "1 L3 100.000 3/5", "1 L4 4.000 5/5", "1 L6 6.000 4/5"}));
}

INSTANTIATE_TEST_SUITE_P(IssueOrders, MariaDbCout, ::testing::Values("FIFO", "LIFO"));

}  // namespace
}  // namespace flows
