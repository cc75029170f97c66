// The automatic-issue object on the SQL back end: a sale typed by hand, split over the server's
// stock lots and recorded through the engine; the server's triggers move the stock.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/autoissue/dout.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows {
namespace {

class Window : public DoutWindow {
 public:
  void set_nogridsetfocus(bool) override {}
  bool cshow(Dout& d) override { return d.mk_cout(true); }
  void c_tot() override {}
  bool detok() override { return true; }
  void set_date_added(bool on) override { date_added = on; }
  bool date_added = false;
};

class NotDout : public trans::AutoDocProgram {
 public:
  trans::AutoResult action(std::string_view, trans::AutoDocContext&) override {
    return {false, "nu dout", false};
  }
};

class MariaDbDout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    dp = temp.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    trans::test::kind_row(session, "va", "FA", " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    ASSERT_TRUE(status->ini(dp));
    trans::EngineSettings es;
    es.writer.dpath = dp;
    es.header.docuser = "ana";
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = dp, .server = true});
    firm.exec("set sql_mode = ''");
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva, palet, cutie) values "
        "(10, 'BERE', 'B1', 6, 19, 0, 0), (20, 'APA', 'A1', 2, 9, 0, 0)");
    firm.exec("insert into lpk (tl, lp, lopa) values ('', 1, 'A1301'), ('', 2, 'A1101')");
    firm.exec(
        "insert into stoc (artnr, tl, lp, prun, stoc, lot) values "
        "(10, '', 1, 2, 4, ''), (10, '', 2, 2.5, 10, ''), (20, '', 1, 1, 8, '')");
    // The server dates a new stock row itself: the receipt days are set afterwards.
    firm.exec("update stoc set dtre = if(lp = 1, '20270101', '20270102')");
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

TEST_F(MariaDbDout, ATypedSaleIsWrittenOneLinePerLotAndTheServerMovesTheStock) {
  ServerStock stock(*link, {}, false);
  DoutServices sv{session, messages};
  sv.status = &*status;
  sv.dpath = sv.folder = dp;
  sv.stock = &stock;
  sv.server = true;
  Window* shown = nullptr;
  sv.make_window = [&shown] {
    auto w = std::make_unique<Window>();
    shown = w.get();
    return w;
  };
  Dout d(sv);
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  for (auto [a, q] : {std::pair{10, "6"}, {20, "3"}}) {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(a)},
                                              {"cant", rt::Value::numeric(*rt::Decimal::parse(q))},
                                              {"pftva", rt::Value::numeric(5)},
                                              {"tva", rt::Value::numeric(19)}}));
  }
  ASSERT_TRUE(d.run("detalii").ok) << ::testing::PrintToString(messages.texts("ww"));
  ASSERT_NE(shown, nullptr);

  state.doc = trans::Document{};
  state.doc.fetr = "va";
  state.doc.fldo = "FA";
  state.doc.data = *rt::Date::from_dtos("20270105");
  state.doc.ccod = state.doc.dest = 7;
  state.setfex("va");
  ASSERT_TRUE(engine->numbering().inrmx());
  auto n = engine->numbering().inrdo();
  ASSERT_TRUE(n && *n);
  const int fa = static_cast<int>(state.doc.nrdo.round(0).to_int64());
  runner->set_dout(&d, trans::LinesPage{true, 1});
  NotDout program;
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.rows(fmt::format("select artnr, lp, cast(cant as char), cast(prva as "
                                  "char) from tran where fetr = 'va' and nrdo = {} order by No",
                                  fa)),
            (std::vector<std::vector<std::string>>{{"10", "2", "6.000", "5.0000"},
                                                   {"20", "1", "3.000", "5.0000"}}));
  // The lots not split keep their stock; no stock row was added.
  EXPECT_EQ(firm.rows("select artnr, lp, cast(stoc as char) from stoc order by artnr, lp"),
            (std::vector<std::vector<std::string>>{
                {"10", "1", "4.000"}, {"10", "2", "4.000"}, {"20", "1", "5.000"}}));
  EXPECT_TRUE(shown->date_added);
}

}  // namespace
}  // namespace flows
