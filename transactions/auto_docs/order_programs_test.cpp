/*
 * Takes both order programs through a real runner: client orders are entered first and reserve
 * their quantities, then one supplier order settles them. The stock step and the supplier program
 * work on the same settlement object, whose confirmation is answered by a scripted pick. Each run
 * needs traut refilled and a document set in the shared state beforehand; the outcome is read from
 * cstoc, ctrana and tran.
 */
#include "transactions/auto_docs/order_programs.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// Plays the user at the confirmation: lowers the first proposal in place and accepts the list, so
// the changed quantity is the one that gets moved.
class LowerFirst : public SettlementPick {
 public:
  bool pick(std::vector<Proposal>& rows) override {
    // Assigned, not added up, so it holds the size of the last list offered; 3 in the test means
    // that the proposals of both lines came together.
    offered = rows.size();
    if (!rows.empty()) rows[0].se_achita = lowered;
    return true;
  }
  size_t offered = 0;
  rt::Decimal lowered = 1;
};

SettlementSettings cstoc_on() {
  SettlementSettings s;
  s.use_cstoc = true;
  return s;
}

class OrderProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dpath = dir.path().string() + "/";
    session.settings().lock_retry_ms = 100;
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    {
      // A session of its own creates the files and ends with this block, before the fixture's
      // session opens them.
      rt::Session s;
      const sql::Profile p = test::document_profile();
      for (const char* t : {"cstoc", "ctrana"}) {
        ASSERT_TRUE(
            sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), dpath));
      }
    }
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    for (const char* t : {"cstoc", "ctrana"}) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      ASSERT_TRUE(session.use(test::table_path(dpath, t), o));
    }
    for (int a : {10, 20}) test::add_article(session, a);
    test::kind_row(session, "cc", "CD");
    test::kind_row(session, "cf", "CD");
    ASSERT_TRUE(status.ini(dpath));
    ASSERT_TRUE(session.create_table(
        dpath + "traut.dbf",
        {{"artnr", 'N', 8, 0}, {"cant", 'N', 10, 3}, {"prva", 'N', 14, 4}, {"tva", 'N', 2, 0}},
        "traut"));
    // The program switches deferral on this same object while its lines go through the stock step,
    // so both must be given the one settlement.
    stock.set_settlement(&settlement);
    st.layout = test::lot_layout();
    stock.settings() = st;
    ws.dpath = dpath;
    ws.lock_wait = std::chrono::milliseconds(100);
    lines.settings() = ws;
  }
  void document(const char* ft, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "CD";
    state.doc.nrdo = nrdo;
    state.doc.dest = 7;
    // The day is kept between 1 and 28, valid in any month: document 1 falls on the 2nd and
    // document 50 on the 23rd.
    state.doc.data = *rt::Date::from_dtos(fmt::format("202701{:02}", nrdo % 28 + 1));
    state.setfex(ft);
  }
  // Empties the table first, so the rows of an earlier run are not ordered twice. Quantities come
  // as text and are parsed to exact decimals.
  void traut(std::vector<std::pair<int, const char*>> rows) {
    auto w = session.find("traut");
    ASSERT_TRUE(w);
    ASSERT_TRUE((*w)->zap());
    for (auto [a, c] : rows) {
      ASSERT_TRUE(
          session.insert_into("traut", {{"artnr", rt::Value::numeric(a)},
                                        {"cant", rt::Value::numeric(*rt::Decimal::parse(c))},
                                        {"prva", rt::Value::numeric(5)},
                                        {"tva", rt::Value::numeric(19)}}));
    }
  }
  AutoResult run(AutoDocProgram& p) {
    AutoDocRunner r(session, messages, state, lines, header, numbering, nullptr, &status,
                    AutoDocSettings{.dpath = dpath});
    return r.uaction(p);
  }
  // Sums up cstoc as order/supplier order/status/article with its quantity. Deleted and zero rows
  // are left out, so a reservation that was used up disappears from the map.
  std::map<std::string, rt::Decimal> held() {
    std::map<std::string, rt::Decimal> out;
    for (auto& r : test::rows(session, "cstoc")) {
      if (r["*deleted"].logical() || r["stoc"].number().is_zero()) continue;
      out[fmt::format("{}/{}/{}/{}", r["nrdo"].number().to_string(), r["nrcf"].number().to_string(),
                      r["status"].text(), r["artnr"].number().to_string())] = r["stoc"].number();
    }
    return out;
  }

  // The order counts: each member refers to those above it, so the pick comes before the
  // settlement, and session, messages and state before the writers.
  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  LowerFirst pick;
  Settlement settlement{session, messages, cstoc_on(), &pick};
  StockSettings st;
  Stock stock{session, messages, state, st};
  WriterSettings ws;
  LineWriter lines{session, messages, state, stock, &status, ws};
  Numbering numbering{session, messages, state};
  HeaderWriter header{session, messages, state, numbering, HeaderSettings{}};
};

TEST_F(OrderProgramsTest, ClientOrdersReserveAndASupplierOrderSettlesThemConfirmedOnce) {
  std::vector<std::pair<int, int>> thermometer;
  CdcliProgram cdcli([&](int done, int total) { thermometer.emplace_back(done, total); });
  traut({{10, "4"}, {20, "0"}, {20, "2"}});
  document("cc", 1);
  ASSERT_TRUE(run(cdcli).ok);
  traut({{10, "3"}});
  document("cc", 2);
  ASSERT_TRUE(run(cdcli).ok);
  // Supplier order 0 and a blank status stand for reservations not yet settled. The row of
  // quantity 0 left nothing here.
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{
                        {"1/0/ /10", 4}, {"1/0/ /20", 2}, {"2/0/ /10", 3}}));
  EXPECT_EQ(thermometer, (std::vector<std::pair<int, int>>{{1, 3}, {3, 3}, {1, 1}}));

  // Two lines of article 10 (5 and 1) and one of 0: one confirmation for all, the first
  // proposal lowered from 4 to 1 there.
  CdfurProgram cdfur(settlement);
  traut({{10, "5"}, {10, "1"}, {20, "0"}});
  document("cf", 50);
  AutoResult r = run(cdfur);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(pick.offered,
            3u);  // order 1: 4 and order 2: 1 for the first line, order 2: 1 for the second
  // Order 1 had 4 and gives only the lowered 1, so 3 stay open; order 2 had 3 and gives 1 to each
  // line, so 1 stays. The settled parts stand under supplier order 50 with status o.
  EXPECT_EQ(
      held(),
      (std::map<std::string, rt::Decimal>{
          {"1/0/ /10", 3}, {"1/0/ /20", 2}, {"2/0/ /10", 1}, {"1/50/o/10", 1}, {"2/50/o/10", 2}}));
  std::vector<std::string> ctrana;
  for (auto& row : test::rows(session, "ctrana")) {
    ctrana.push_back(fmt::format("{} {}: {}", row["no"].as_int(), row["nrda"].number().to_string(),
                                 row["cant"].number().to_string(3)));
  }
  EXPECT_EQ(ctrana, (std::vector<std::string>{"1 1: 1.000", "1 2: 1.000", "2 2: 1.000"}));
  size_t cf_lines = 0;
  for (auto& row : test::rows(session, "tran")) {
    if (!row["*deleted"].logical() && row["fetr"].text().starts_with("cf")) ++cf_lines;
  }
  EXPECT_EQ(cf_lines, 3u);  // the line of quantity 0 too
}

}  // namespace
}  // namespace trans
