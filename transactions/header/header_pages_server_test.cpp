// The header boxes' values on the SQL back end: a ten-digit primary-document number and the
// receipts count of a sale reach the server's header whole.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"
#include "transactions/header/header_pages_supplier.h"

namespace trans {
namespace {

// Runs the real engine against a test firm on the server. start() opens a document and save()
// writes one line of it, after which the test reads the header row back with plain SQL.
class MariaDbHeaderPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(ServerLink{env, sqs, *vztru});
    const std::string dp = temp.path().string();
    ASSERT_NO_FATAL_FAILURE(test::make_local_kinds(session, dp));
    // Both kinds the test uses need their row before start() asks for a number.
    for (auto [k, f] : {std::pair{"va", "MN"}, {"re", "AA"}})
      test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    EngineSettings es;
    es.writer.dpath = dp + "/";
    ASSERT_TRUE(status->ini(es.writer.dpath));
    es.stock.layout.islot = true;
    es.header.docuser = "ana";
    // A fixed day keeps the result independent of the machine's clock.
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
  }
  // Begins a fresh document, dropping whatever the last one held, and takes its number. Its
  // ASSERTs leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  void start(const char* fetr, const char* fldo) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.doc.ccod = state.doc.dest = 7;
    state.setfex(fetr);
    ASSERT_TRUE(engine->numbering().inrmx());
    auto n = engine->numbering().inrdo();
    ASSERT_TRUE(n && *n);
  }
  // The quantity comes as text and is parsed as a decimal, so it never passes through a double.
  void save(int artnr, const char* cant) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = *rt::Decimal::parse(cant);
    state.line.lp = 1;
    state.line.prun = 2;
    state.line.tva = 19;
    const LineResult r = engine->lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }

  // The order of the members matters: firm is built from profile, and sqs from handles, messages
  // and firm. The engine comes last, so it is destroyed before the status and the link it was
  // given pointers to.
  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  // These are optional because they can be built only in SetUp, once the firm is known to be
  // installed.
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  std::optional<data::NetworkStatus> status;
  std::optional<Engine> engine;
};

TEST_F(MariaDbHeaderPages, TenDigitPrimaryNumberAndReceiptsCountReachTheServerWhole) {
  ASSERT_NO_FATAL_FAILURE(start("re", "AA"));
  state.doc.nrdp = *rt::Decimal::parse(std::string(kNrdpMask));  // the widest number the box takes
  ASSERT_NO_FATAL_FAILURE(save(10, "5"));
  // Read as text, the value shows each digit, so a cut or rounded number would differ.
  EXPECT_EQ(firm.one("select cast(nrdp as char) from fisdoc where fetr = 're'"), "9999999999");

  ASSERT_NO_FATAL_FAILURE(start("va", "MN"));
  // Set after start(), which replaces the whole document and would lose it.
  state.doc.nr_bonuri = 3;
  ASSERT_NO_FATAL_FAILURE(save(10, "1"));
  EXPECT_EQ(firm.one("select cast(nr_bonuri as char) from fisdoc where fetr = 'va'"), "3");
}

}  // namespace
}  // namespace trans
