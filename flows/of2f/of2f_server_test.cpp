// of2f_ on the SQL back end: a supplier offer in currency written from proposed lines, its
// lines and its header extension on the server, the offer the key document of its chain.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/of2f/of2f.h"
#include "flows/server_chain.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows::of2f {
namespace {

using rt::Value;

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class MariaDbOf2f : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    dp = temp.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    trans::test::kind_row(session, "fc", "OF", " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    trans::EngineSettings es;
    es.writer.dpath = dp;
    ASSERT_TRUE(status->ini(dp));
    es.header.docuser = "ana";
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = dp, .server = true});
    firm.exec("set sql_mode = ''");
    firm.exec("insert into fismat (artnr, dema, cath, prva, tva) values (10, 'BERE', '', 6, 19)");
    // The currencies as the session holds them.
    auto cur = session.create_cursor("valuta", {{"vta", 'C', 3, 0}, {"curs", 'N', 10, 4}});
    ASSERT_TRUE(cur) << cur.error().message;
    ASSERT_TRUE(session.insert_into(
        "valuta", {{"vta", Value::character("EUR")}, {"curs", Value::numeric(dec("4.9770"))}}));
    rt::cdx::TagSpec t;
    t.expression = "uppe(vta)";
    t.tag = "valuta";
    ASSERT_TRUE(session.area("valuta")->index_on(t));
    // The proposed lines as the header page's import leaves them.
    auto traut = session.create_table(dp + "traut.dbf",
                                      {{"artnr", 'N', 8, 0},
                                       {"cantit", 'N', 10, 3},
                                       {"pftva", 'N', 9, 5},
                                       {"palet", 'N', 6, 0},
                                       {"cpalet", 'N', 6, 1}},
                                      "traut");
    ASSERT_TRUE(traut) << traut.error().message;
  }
  void proposed(int artnr, const char* cantit, const char* pftva) {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", Value::numeric(artnr)},
                                              {"cantit", Value::numeric(dec(cantit))},
                                              {"pftva", Value::numeric(dec(pftva))}}));
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  std::string dp;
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

TEST_F(MariaDbOf2f, ANewOfferGetsItsLinesInCurrencyOneFdfcRowAndKeysItsOwnChain) {
  proposed(10, "5", "2.00924");
  proposed(10, "0", "1.5");  // set to 0 in the window: still a line
  proposed(10, "7", "9");
  ASSERT_TRUE(session.area("traut")->delete_records(rt::Scope::record(3)));
  state.doc = trans::Document{};
  state.doc.fetr = "fc";
  state.doc.fldo = "OF";
  state.doc.data = *rt::Date::from_dtos("20270105");
  state.doc.surs = 3;
  state.setfex("fc");
  ASSERT_TRUE(engine->numbering().inrmx());
  auto n = engine->numbering().inrdo();
  ASSERT_TRUE(n && *n);
  const int nr = static_cast<int>(state.doc.nrdo.round(0).to_int64());

  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  Of2fServices s{session, messages};
  s.frame = &frame;
  s.combo = [] { return std::optional<std::string>("EUR"); };
  s.link = &*link;
  s.status = &*status;
  s.dpath = dp;
  s.folder = dp;
  s.fc_header = [] { return FcHeader{"franco", "CE"}; };
  Of2f program(s);
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"))
                    << ::testing::PrintToString(messages.texts("msgbox"));
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(pret as char) from "
                                  "ftran where fldo = 'OF' and nrdo = {} order by No",
                                  nr)),
            (std::vector<std::vector<std::string>>{{"10", "5.000", "2.00924"},
                                                   {"10", "0.000", "1.50000"}}));
  EXPECT_EQ(firm.one(fmt::format("select count(*) from fdfc where nrdo = {}", nr)), "1");
  EXPECT_EQ(
      firm.one(fmt::format(
          "select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'OF' and nrdo = {}", nr)),
      fmt::format("fc/OF/{}", nr));
}

}  // namespace
}  // namespace flows::of2f
