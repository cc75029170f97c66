// For the tests of the document-changing print services on the test MariaDB: a firm's
// database with its routines and triggers, the kind table kept local (firm folder), the
// session, the document in entry, the engine's numbering on the server and the print
// services' env with the server link.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "printing/document_changes/doc_env.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace printing::test {

class PrintServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(trans::ServerLink{cenv, sqs, *vztru});
    const std::string dp = temp.path().string();
    ASSERT_NO_FATAL_FAILURE(trans::test::make_local_kinds(session, dp));
    numbering.set_server(&*link);
    env.server = &*link;
    env.dpath = dp + "/";
  }
  // A header of client 7 and `lines` lines of article 100 (3 each at place 1).
  void document(const std::string& fetr, const std::string& fldo, int nrdo, int lines) {
    firm.header(fetr, fldo, nrdo, "2026-12-01", 7, "c");
    for (int i = 0; i < lines; ++i) {
      sql::test::Line l;
      l.fetr = fetr;
      l.fldo = fldo;
      l.nrdo = nrdo;
      l.no = ++last_no_;
      firm.line(l);
    }
  }
  void open_document(const char* fetr, const char* fldo, int nrdo) {
    state.doc = trans::Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.setfex(fetr);
  }
  // The headers or lines as "fetr fldo nrdo" (lines with "/count"), in key order.
  std::string headers() {
    std::string out;
    for (auto& r : firm.rows("select concat(fetr, ' ', binary fldo, ' ', nrdo) from fisdoc "
                             "order by fetr, binary fldo, nrdo"))
      out += r[0] + ";";
    return out;
  }
  std::string lines() {
    std::string out;
    for (auto& r : firm.rows("select concat(fetr, ' ', binary fldo, ' ', nrdo, '/', count(*)) "
                             "from tran group by fetr, binary fldo, nrdo "
                             "order by fetr, binary fldo, nrdo"))
      out += r[0] + ";";
    return out;
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  trans::State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv cenv{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<trans::ServerLink> link;
  trans::Numbering numbering{session, messages, state};
  DocEnv env{session, messages, state};

 private:
  int last_no_ = 0;
};

}  // namespace printing::test
