// The engine put together on the SQL back end: a document's lines with one header, exact
// totals and the kind's last number; a supplier order's settlement rows taken back with it.
#include <gtest/gtest.h>

#include <functional>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// BR_ACH as the test wants it: each proposal edited by `edit` (none: taken as proposed).
class EditingPick : public SettlementPick {
 public:
  bool pick(std::vector<Proposal>& rows) override {
    if (edit) edit(rows);
    return true;
  }
  std::function<void(std::vector<Proposal>&)> edit;
};

class MariaDbEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(ServerLink{env, sqs, *vztru});
    // The kind table stays local (firm folder).
    const std::string dp = temp.path().string();
    ASSERT_NO_FATAL_FAILURE(test::make_local_kinds(session, dp));
    for (auto [k, f] : {std::pair{"va", "FA"}, {"re", "AA"}, {"cf", "CD"}})
      test::kind_row(session, k, f, " ", 1, 999);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    EngineSettings es;
    es.writer.dpath = dp + "/";
    ASSERT_TRUE(status->ini(es.writer.dpath));
    es.stock.layout.islot = true;
    es.header.docuser = "ana";
    es.header.today = [] { return *rt::Date::from_dtos("20270105"); };
    es.settlement.use_cstoc = true;
    es.pick = &pick;
    engine.emplace(session, messages, state, &*status, es);
    engine->set_server(&*link);
  }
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
  void set_line(int artnr, const char* cant, const char* prva = "0") {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.prva = dec(prva);
    state.line.lp = 1;
    state.line.prun = dec("2");
    state.line.tva = 19;
  }
  int save(int artnr, const char* cant, const char* prva = "0") {
    set_line(artnr, cant, prva);
    const LineResult r = engine->lines().save();
    EXPECT_TRUE(r.written) << r.message;
    return r.no;
  }
  // The saved line `no` of the open document changed to `cant` of `artnr`.
  LineResult change(int no, int artnr, const char* cant) {
    set_line(artnr, cant);
    state.line.no = no;
    return engine->lines().change(no);
  }
  std::string cstoc() {
    return firm.one(
        "select group_concat(concat(nrdo, '/', nrcf, if(status = ' ', '_', status), cast(stoc as "
        "char)) order by nrdo, nrcf, status) from cstoc where stoc <> 0");
  }
  std::string ctrana(const char* kind) {
    return firm.one(
        "select group_concat(concat(nrda, ':', cast(cant as char)) order by nrda) from ctrana "
        "where fetr = '" +
        std::string(kind) + "'");
  }
  // The quantity of the order line `no` (the server keeps the orders' lines in ctran).
  std::string cant_of(int no) {
    return firm.one("select cast(cant as char) from ctran where `No` = " + std::to_string(no));
  }
  void reopen(const char* fetr, const char* fldo, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.setfex(fetr);
  }
  std::string trmx(const char* kind) {
    auto rs = engine->numbering().rows(kind);
    EXPECT_TRUE(rs && !rs->empty());
    return rs && !rs->empty() ? (*rs)[0].trmx.to_string(0) : "";
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  State state;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  std::optional<data::NetworkStatus> status;
  EditingPick pick;
  std::optional<Engine> engine;
};

TEST_F(MariaDbEngine, ADocumentsLinesWriteOneHeaderWithExactTotalsAndDeletionGivesStockBack) {
  ASSERT_NO_FATAL_FAILURE(start("re", "AA"));
  save(10, "5");
  EXPECT_EQ(firm.stock(10, 1), "5.000");
  ASSERT_NO_FATAL_FAILURE(start("va", "FA"));
  state.doc.flpl = "BO";
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(1));
  // Each line's value and VAT rounded to the cent before the sum (unrounded: 35.85).
  save(10, "3", "3.335");
  save(20, "1", "0.125");
  save(10, "2", "10");
  EXPECT_EQ(firm.headers("fetr = 'va'"), "1");
  EXPECT_EQ(firm.one("select cast(supl as char) from fisdoc where fetr = 'va'"), "35.86");
  EXPECT_EQ(state.doc.vtfac.to_string(2), "35.86");
  EXPECT_EQ(firm.one("select count(*) from tran where fetr = 'va'"), "3");
  EXPECT_EQ(firm.stock(10, 1), "0.000");
  EXPECT_EQ(trmx("va"), "1");

  reopen("va", "FA", 1);
  auto r = engine->removal().remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.stock(10, 1), "5.000");
  EXPECT_EQ(firm.stock(20, 1), "0.000");
  EXPECT_EQ(firm.headers("fetr = 'va'"), "0");
  EXPECT_EQ(firm.headers("fetr = 're'"), "1");
}

TEST_F(MariaDbEngine, DeletingASupplierOrderTakesItsSettlementRowsBack) {
  firm.header("cc", "CD", 1, "2026-12-05", 7);
  firm.header("cc", "CD", 2, "2026-12-01", 7);
  firm.exec(
      "insert into cstoc (artnr, nrdo, nrcf, status, stoc) values (10, 1, 0, ' ', 4), "
      "(10, 2, 0, ' ', 3)");
  // The caller settles many lines at once: the lines settle nothing as they are saved.
  engine->settlement().set_deferred(true);
  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  const int no = save(10, "6");
  save(20, "1");
  // The caller proposes and confirms the line's settlements.
  auto proposed = engine->settlement().ach_s(10, 6, ' ');
  ASSERT_TRUE(proposed) << proposed.error().message;
  ASSERT_EQ(proposed->size(), 2u);
  auto done = engine->settlement().ach_v(*proposed, ' ', 'o', state.doc.nrdo, "cf", "CD",
                                         state.doc.nrdo, no, false);
  ASSERT_TRUE(done && *done);
  firm.exec(
      "insert into ctrana (fetr, fldo, nrdo, nrda, nrcf, no, artnr, cant) values "
      "('cf', 'CD', 9, 1, 9, 1, 10, 1)");  // another order's settlement
  ASSERT_EQ(firm.one("select count(*) from ctrana where nrdo = 1"), "2");

  reopen("cf", "CD", 1);
  auto r = engine->removal().remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.one("select count(*) from ctrana where nrdo = 1"), "0");
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "1");
  EXPECT_EQ(firm.one("select group_concat(concat(nrdo, if(status = ' ', '_', status), cast(stoc as "
                     "char)) order by "
                     "nrdo, status) from cstoc where stoc <> 0"),
            "1_4.000,2_3.000");
  EXPECT_EQ(firm.headers("fetr = 'cf'"), "0");
  EXPECT_EQ(firm.one("select count(*) from ctran where fetr = 'cf'"), "0");
}

TEST_F(MariaDbEngine, OrdersAndAReceiptSavedThroughTheEngineSettleAndDeletionUndoesIt) {
  for (auto [k, f] : {std::pair{"cc", "CD"}}) test::kind_row(session, k, f, " ", 1, 999);
  auto cstoc = [&] {
    return firm.one(
        "select group_concat(concat(nrdo, '/', nrcf, if(status = ' ', '_', status), cast(stoc as "
        "char)) "
        "order by nrdo, nrcf, status) from cstoc where stoc <> 0");
  };
  // Two client orders, the second one older.
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261205");
  save(10, "4");
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261201");
  save(10, "3");
  EXPECT_EQ(cstoc(), "1/0_4.000,2/0_3.000");
  // A supplier order of 5 settles the older order first, then 2 of the other.
  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  save(10, "5");
  EXPECT_EQ(cstoc(), "1/0_2.000,1/1o2.000,2/1o3.000");
  EXPECT_EQ(firm.one("select group_concat(concat(nrda, ':', cast(cant as char)) order by nrda) "
                     "from ctrana where fetr = 'cf'"),
            "1:2.000,2:3.000");
  // A receipt of 4 moves the ordered quantities to received, oldest order first.
  ASSERT_NO_FATAL_FAILURE(start("re", "AA"));
  save(10, "4");
  EXPECT_EQ(cstoc(), "1/0_2.000,1/1o1.000,1/1r1.000,2/1r3.000");
  // Deleting the receipt and then the supplier order brings every reservation back.
  reopen("re", "AA", 1);
  auto r = engine->removal().remove();
  ASSERT_TRUE(r && *r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(cstoc(), "1/0_2.000,1/1o2.000,2/1o3.000");
  reopen("cf", "CD", 1);
  r = engine->removal().remove();
  ASSERT_TRUE(r && *r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(cstoc(), "1/0_4.000,2/0_3.000");
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "0");
}

TEST_F(MariaDbEngine, AChangedOrderOrReceiptLineSettlesOnlyTheDifference) {
  test::kind_row(session, "cc", "CD", " ", 1, 999);
  // Client order 1 (5 December) and the older order 2 (1 December).
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261205");
  const int cc1 = save(10, "4");
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261201");
  save(10, "3");
  // The client order's reservation grows by the difference.
  reopen("cc", "CD", 1);
  state.doc.data = *rt::Date::from_dtos("20261205");
  LineResult r = change(cc1, 10, "6");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(cstoc(), "1/0_6.000,2/0_3.000");

  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  const int cf = save(10, "5");
  EXPECT_EQ(cstoc(), "1/0_4.000,1/1o2.000,2/1o3.000");
  // 5 -> 7: the older order is already whole, order 1 takes the other 2.
  r = change(cf, 10, "7");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(cstoc(), "1/0_2.000,1/1o4.000,2/1o3.000");
  EXPECT_EQ(ctrana("cf"), "1:4.000,2:3.000");
  // 7 -> 4: order 1 gives 3 back.
  r = change(cf, 10, "4");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(cstoc(), "1/0_5.000,1/1o1.000,2/1o3.000");
  EXPECT_EQ(ctrana("cf"), "1:1.000,2:3.000");
  EXPECT_EQ(cant_of(cf), "4.000");

  ASSERT_NO_FATAL_FAILURE(start("re", "AA"));
  const int re = save(10, "2");
  EXPECT_EQ(cstoc(), "1/0_5.000,1/1o1.000,2/1o1.000,2/1r2.000");
  r = change(re, 10, "3");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(cstoc(), "1/0_5.000,1/1o1.000,2/1r3.000");
  EXPECT_EQ(ctrana("re"), "2:3.000");
  EXPECT_EQ(firm.stock(10, 1), "3.000");
}

TEST_F(MariaDbEngine, AChangeTheSettlementRefusesLeavesTheLineAndItsSettlement) {
  test::kind_row(session, "cc", "CD", " ", 1, 999);
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261205");
  const int cc1 = save(10, "4");
  ASSERT_NO_FATAL_FAILURE(start("cc", "CD"));
  state.doc.data = *rt::Date::from_dtos("20261201");
  save(10, "3");
  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  const int cf = save(10, "5");
  const std::string settled = "1/0_2.000,1/1o2.000,2/1o3.000";
  ASSERT_EQ(cstoc(), settled);

  // The new settlement is refused after the old one was taken back: the old one comes back.
  pick.edit = [](std::vector<Proposal>& rows) { rows.back().se_achita = rows.back().open + 1; };
  LineResult r = change(cf, 10, "6");
  pick.edit = nullptr;
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.message.rfind("Valori intre 0 si ", 0), 0u) << r.message;
  EXPECT_EQ(cant_of(cf), "5.000");
  EXPECT_EQ(cstoc(), settled);
  EXPECT_EQ(ctrana("cf"), "1:2.000,2:3.000");

  // A receipt moved what was ordered on: the order's settlement cannot be taken back.
  ASSERT_NO_FATAL_FAILURE(start("re", "AA"));
  save(10, "4");
  const std::string received = "1/0_2.000,1/1o1.000,1/1r1.000,2/1r3.000";
  ASSERT_EQ(cstoc(), received);
  reopen("cf", "CD", 1);
  r = change(cf, 10, "3");
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.message, kAchitarePreaMare);
  EXPECT_EQ(cant_of(cf), "5.000");
  EXPECT_EQ(cstoc(), received);
  EXPECT_EQ(ctrana("cf"), "1:2.000,2:3.000");

  // Order 1 holds only 2 of its 4 unordered: it cannot drop to 1.
  reopen("cc", "CD", 1);
  r = change(cc1, 10, "1");
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.message, kNuSaInregistrat);
  EXPECT_EQ(cant_of(cc1), "4.000");
  EXPECT_EQ(cstoc(), received);
}

TEST_F(MariaDbEngine, ASettlementRefusedOnInsertLeavesNoLine) {
  firm.header("cc", "CD", 1, "2026-12-05", 7);
  firm.exec("insert into cstoc (artnr, nrdo, nrcf, status, stoc) values (10, 1, 0, ' ', 4)");
  auto too_much = [](std::vector<Proposal>& rows) { rows.back().se_achita = rows.back().open + 1; };
  // The first line of a new document: neither the line nor its header stays.
  pick.edit = too_much;
  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  set_line(10, "5");
  LineResult r = engine->lines().save();
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.message.rfind("Valori intre 0 si ", 0), 0u) << r.message;
  EXPECT_EQ(firm.one("select count(*) from ctran where fetr = 'cf'"), "0");
  EXPECT_EQ(firm.headers("fetr = 'cf'"), "0");
  EXPECT_EQ(cstoc(), "1/0_4.000");
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "0");

  // A later line: the document keeps its other line and its header.
  pick.edit = nullptr;
  ASSERT_NO_FATAL_FAILURE(start("cf", "CD"));
  save(20, "1");
  pick.edit = too_much;
  set_line(10, "2");
  r = engine->lines().save();
  EXPECT_FALSE(r.written);
  EXPECT_EQ(firm.one("select count(*) from ctran where fetr = 'cf'"), "1");
  EXPECT_EQ(firm.one("select count(*) from tran"), "0");
  EXPECT_EQ(firm.headers("fetr = 'cf'"), "1");
  EXPECT_EQ(cstoc(), "1/0_4.000");
  EXPECT_EQ(firm.one("select count(*) from ctrana"), "0");
}

}  // namespace
}  // namespace trans
