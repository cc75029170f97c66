// of2_ on the SQL back end: an offer made into a client order, its lines read from the server.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/autoissue/of2.h"
#include "flows/server_chain.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows {
namespace {

class MariaDbOf2 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    dp = temp.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    for (auto [k, f] : {std::pair{"cc", "OF"}, {"cc", "CD"}})
      trans::test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    trans::EngineSettings es;
    es.writer.dpath = dp;
    es.writer.line_alias = "ctran";
    ASSERT_TRUE(status->ini(dp));
    es.stock.layout.islot = true;
    es.header.docuser = "ana";
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = dp, .line_alias = "ctran", .server = true});
    // The fixture names only the columns it needs; the others take their type's blank.
    firm.exec("set sql_mode = ''");
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva) values "
        "(10, 'BERE', 'B1', 6, 19), (20, 'APA', 'A1', 2, 9)");
  }
  void offer_line(int no, int artnr, const char* cant, const char* prva) {
    firm.exec(
        fmt::format("insert into ctran (fetr, fldo, nrdo, no, artnr, cant, redu, prva, "
                    "sold, tva) values ('cc', 'OF', 5, {}, {}, {}, 0, {}, 0, 19)",
                    no, artnr, cant, prva));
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

TEST_F(MariaDbOf2, AnOfferMadeIntoAClientOrderGivesOneLinePerArticleLinkedToTheOffer) {
  firm.header("cc", "OF", 5, "2027-01-03", 7);
  offer_line(1, 20, "1", "2.5");
  offer_line(2, 10, "2", "5");
  offer_line(3, 20, "3", "2.5");
  state.doc = trans::Document{};
  state.doc.fetr = "cc";
  state.doc.fldo = "CD";
  state.doc.data = *rt::Date::from_dtos("20270105");
  state.doc.ccod = state.doc.dest = 7;
  state.setfex("cc");
  ASSERT_TRUE(engine->numbering().inrmx());
  auto n = engine->numbering().inrdo();
  ASSERT_TRUE(n && *n);
  const int cd = static_cast<int>(state.doc.nrdo.round(0).to_int64());

  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  Dflow& d = frame.key(1);
  const Entering e{"cc", "CD", {}};
  auto found = d.fill1(Link{"cc", "OF", 5}.key(), e);
  ASSERT_TRUE(found) << found.error().message;
  if (!*found) {
    d.nr[1] = 5;
    d.fill2(1);
  }
  Of2Services s{session, messages};
  s.frame = &frame;
  s.server = true;
  s.link = &*link;
  s.status = &*status;
  s.dpath = dp;
  s.folder = dp;
  Of2 program(s);
  ASSERT_TRUE(program.sel(state, Link{"cc", "OF", 5}.key()));
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(prva as char) from "
                                  "ctran where fldo = 'CD' and nrdo = {} order by No",
                                  cd)),
            (std::vector<std::vector<std::string>>{{"20", "4.000", "2.5000"},
                                                   {"10", "2.000", "5.0000"}}));
  const std::string offer = "cc/OF/5";
  EXPECT_EQ(
      firm.one(fmt::format(
          "select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'CD' and nrdo = {}", cd)),
      offer);
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where fldo = 'OF'"), offer);
}

}  // namespace
}  // namespace flows
