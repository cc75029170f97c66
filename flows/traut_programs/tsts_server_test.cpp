// Transfers from a checked list on the SQL back end: one row per accepted line, the receiving
// half kept by the server, the links written on the server's headers.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/server_chain.h"
#include "flows/traut_programs/tsts.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows {
namespace {

// The parse result is dereferenced unchecked, so pass only valid decimal literals.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Builds a server firm, local kind tables and a transaction engine joined to the server, then an
// automatic document runner that shares the same entry state. Tests first record receipts to
// create stock, then start a transfer, fill traut by hand and let the runner drive the program.
class MariaDbTsts : public ::testing::Test {
 protected:
  // The order matters: the link takes the server objects made just before it, the engine takes the
  // status, and the runner takes the engine's own parts, so each must exist before the next is
  // built.
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    const std::string dp = temp.path().string();
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    // Receipts use form AA and transfers form BT, which the links and the note expected in the
    // test repeat.
    for (auto [k, f] : {std::pair{"re", "AA"}, {"ts", "BT"}})
      trans::test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    trans::EngineSettings es;
    es.writer.dpath = dp + "/";
    ASSERT_TRUE(status->ini(es.writer.dpath));
    es.stock.layout.islot = true;
    es.header.docuser = "ana";
    // A fixed day keeps the run independent of the system clock.
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    // The table has no err, chnged or schpret column, so the program's reads of a missing field as
    // blank are used here too.
    auto made = session.create_table(dp + "/traut.dbf",
                                     {{"artnr", 'N', 8, 0},
                                      {"tl", 'C', 2, 0},
                                      {"lp", 'N', 5, 0},
                                      {"prun", 'N', 18, 8},
                                      {"lot", 'C', 8, 0},
                                      {"cant", 'N', 10, 3},
                                      {"prva", 'N', 14, 4},
                                      {"tva", 'N', 2, 0},
                                      {"stoc", 'N', 14, 3},
                                      {"ft1", 'C', 2, 0},
                                      {"fd1", 'C', 2, 0},
                                      {"nd1", 'N', 7, 0}},
                                     "traut");
    ASSERT_TRUE(made) << made.error().message;
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = es.writer.dpath, .server = true});
  }
  // Replaces the whole document, so nothing from the previous one remains, then draws a number;
  // callers can read nrdo as soon as this returns.
  void start(const char* fetr, const char* fldo, int dest) {
    state.doc = trans::Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.doc.ccod = state.doc.dest = dest;
    state.setfex(fetr);
    ASSERT_TRUE(engine->numbering().inrmx());
    auto n = engine->numbering().inrdo();
    ASSERT_TRUE(n && *n);
  }
  // Saves directly through the engine's line writer, without the program, to put stock in place 1
  // at price 2. The proposed rows use the same place and price.
  void receive(int artnr, const char* cant) {
    state.line = trans::Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = 1;
    state.line.prun = dec("2");
    state.line.tva = 19;
    const trans::LineResult r = engine->lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }
  // Every row claims a stock of 10, above the quantities used in the test, so none is counted as
  // going negative. The number must be that of a recorded receipt for the source link to find its
  // header.
  void proposed(int artnr, const char* cant, int nd1) {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(artnr)},
                                              {"tl", rt::Value::character("  ")},
                                              {"lp", rt::Value::numeric(1)},
                                              {"prun", rt::Value::numeric(2)},
                                              {"cant", rt::Value::numeric(dec(cant))},
                                              {"prva", rt::Value::numeric(5)},
                                              {"tva", rt::Value::numeric(19)},
                                              {"stoc", rt::Value::numeric(10)},
                                              {"ft1", rt::Value::character("re")},
                                              {"fd1", rt::Value::character("AA")},
                                              {"nd1", rt::Value::numeric(nd1)}}));
  }

  // Members are initialised in this order and destroyed in reverse: firm needs the profile, and
  // sqs needs the handles, the messages and firm. The optional ones come last, so they go before
  // the objects they refer to.
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  trans::State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  std::optional<data::NetworkStatus> status;
  std::optional<trans::Engine> engine;
  std::optional<trans::AutoDocRunner> runner;
};

TEST_F(MariaDbTsts, OneRowPerAcceptedLineAndTheServerKeepsTheReceivingHalf) {
  ASSERT_NO_FATAL_FAILURE(start("re", "AA", 0));
  receive(10, "10");
  receive(20, "10");
  ASSERT_NO_FATAL_FAILURE(start("ts", "BT", 2));
  // Read before the run, to build the expected link text independently of what the program writes.
  const int ts = static_cast<int>(state.doc.nrdo.round(0).to_int64());
  proposed(10, "3", 1);
  proposed(20, "0", 1);  // not written
  proposed(20, "4", 1);
  // Record 3 is the row of quantity 4, so it drops out by its deletion mark while record 2 drops
  // out by its zero quantity; only the row of article 10 is left.
  ASSERT_TRUE(session.area("traut")->delete_records(rt::Scope::record(3)));
  ServerChain chain(firm.connection());
  // With no windows and no memory given, the program uses its silent default windows and a memory
  // of its own.
  TstsProgram program(TstsDeps{&chain, nullptr, nullptr, "traut"});
  auto r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  // The transfer has one row in each table, which shows that the receiving half was not sent as a
  // second line.
  EXPECT_EQ(firm.one("select count(*) from tran where fetr = 'ts'"), "1");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "1");
  // Article 10 arrives in place 2, the destination given to start, with quantity 3.
  EXPECT_EQ(firm.one("select concat(artnr, '/', lp, '/', cast(cant as char)) from tran_tsi"),
            "10/2/3.000");
  // Of the 10 received in place 1, 3 moved to place 2, leaving 7.
  EXPECT_EQ(firm.stock(10, 1), "7.000");
  EXPECT_EQ(firm.stock(10, 2), "3.000");
  const std::string self = "ts/BT/" + std::to_string(ts);
  // Both headers must carry the transfer's own identity: the transfer is the key of its chain, and
  // the receipt points to it.
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where fetr = 'ts'"), self);
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where fetr = 're'"), self);
  // The note is built as " cf.AA-1"; the query's trim takes off the leading space.
  EXPECT_EQ(firm.one("select trim(nota) from fisdoc where fetr = 'ts'"), "cf.AA-1");
}

}  // namespace
}  // namespace flows
