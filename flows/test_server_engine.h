// For the tests of the automatic programs on the SQL back end: the engine of a document window
// over a firm on the test server: the structure catalogue and the server link, the local kinds
// table with the kinds the test enters, the station's network status, the engine on the server
// and the runner of automatic documents. The fixture's rows name only the columns they need
// (the server's strict mode is off for them).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows::test {

class ServerEngineTest : public ::testing::Test {
 protected:
  struct Start {
    std::vector<std::pair<const char*, const char*>> kinds;  // kind and form rows
    std::string line_alias = "tran";                         // the lines the engine writes
    bool islot = false;
  };
  void start(const Start& s) {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{env, sqs, *vztru});
    dp = temp.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    for (auto [k, f] : s.kinds) trans::test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    ASSERT_TRUE(status->ini(dp));
    trans::EngineSettings es;
    es.writer.dpath = dp;
    es.writer.line_alias = s.line_alias;
    es.stock.layout.islot = s.islot;
    es.header.docuser = "ana";
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
    runner.emplace(session, messages, state, engine->lines(), engine->headers(),
                   engine->numbering(), &engine->totals(), &*status,
                   trans::AutoDocSettings{.dpath = dp, .line_alias = s.line_alias, .server = true});
    firm.exec("set sql_mode = ''");
  }
  // A new document of that kind and form on 05.01.2027, numbered; its number.
  int new_document(const char* fetr, const char* fldo, int client = 0) {
    state.doc = trans::Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos("20270105");
    if (client) state.doc.ccod = state.doc.dest = client;
    state.setfex(fetr);
    EXPECT_TRUE(engine->numbering().inrmx());
    auto n = engine->numbering().inrdo();
    EXPECT_TRUE(n && *n);
    return static_cast<int>(state.doc.nrdo.round(0).to_int64());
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

}  // namespace flows::test
