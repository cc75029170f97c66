// The line writer on the SQL back end: the server's triggers move the stock; the writer sends
// the line alone.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/pass_through.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class MariaDbLineWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    link.emplace(ServerLink{env, sqs, *vztru});
    StockSettings st;
    st.layout.islot = true;
    stock.emplace(session, messages, state, st);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    WriterSettings ws;
    ws.dpath = temp.path().string() + "/";
    ASSERT_TRUE(status->ini(ws.dpath));
    writer.emplace(session, messages, state, *stock, &*status, ws);
    writer->set_server(&*link);
  }
  void document(const char* ft, int nrdo, int dest = 0, const char* td = "  ") {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.doc.dest = dest;
    state.doc.td = td;
    state.setfex(ft);
  }
  void line(int artnr, const char* cant, int lp = 1) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = lp;
    state.line.prun = dec("2");
    state.line.tva = 19;
  }
  LineResult save(int artnr, const char* cant, int lp = 1) {
    line(artnr, cant, lp);
    return writer->save();
  }
  // Every stock row against kstoc plus the live lines of tran and tran_tsi.
  void expect_stock_equals_lines() {
    // A receiving half in tran_tsi always adds (its trigger adds its quantity).
    const std::string moves =
        "(select fttip(fetr) * cant q, artnr, tl, lp, prun, lot from tran union all select "
        "cant, artnr, tl, lp, prun, lot from tran_tsi)";
    const std::string same =
        " x.artnr = s.artnr and x.tl = s.tl and x.lp = s.lp and x.prun = "
        "s.prun and x.lot = s.lot";
    const std::string implied = "coalesce((select sum(x.q) from " + moves + " x where" + same +
                                "), 0) + coalesce((select x.stoc from kstoc x where" + same +
                                "), 0)";
    const auto diff = firm.rows("select s.artnr, s.tl, s.lp, cast(s.stoc as char), cast(" +
                                implied + " as char) from stoc s where s.stoc <> " + implied);
    EXPECT_TRUE(diff.empty()) << ::testing::PrintToString(diff);
    EXPECT_EQ(firm.one("select count(*) from (select 1 from stoc group by artnr, tl, lp, prun, "
                       "lot having count(*) > 1) d"),
              "0");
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
  std::optional<Stock> stock;
  std::optional<data::NetworkStatus> status;
  std::optional<LineWriter> writer;
};

TEST_F(MariaDbLineWriter, TheTriggersMoveTheStockOfSavedChangedAndDeletedLines) {
  document("re", 1);
  LineResult r = save(10, "5");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_GT(r.no, 0);
  EXPECT_TRUE(r.moved.empty());  // nothing moved here: the server did
  document("va", 1);
  LineResult sale = save(10, "2");
  ASSERT_TRUE(sale.written) << sale.message;
  // The header step (done by the document's number and header steps) gives the destination.
  firm.header("ts", "AA", 1, "2026-12-01", 7, "c");
  document("ts", 1, 7, "c ");
  LineResult transfer = save(10, "1");
  ASSERT_TRUE(transfer.written) << transfer.message;
  EXPECT_EQ(firm.one("select count(*) from tran"), "3");
  EXPECT_EQ(firm.one("select fetr from tran where No = " + std::to_string(transfer.no)), "ts");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "1");
  EXPECT_EQ(firm.stock(10, 1), "2.000");
  EXPECT_EQ(firm.stock(10, 7), "1.000");
  expect_stock_equals_lines();

  // A change is one update; the triggers move the difference and the mirror.
  document("va", 1);
  state.doc.first = false;
  line(10, "3", 2);
  LineResult changed = writer->change(sale.no);
  ASSERT_TRUE(changed.written) << changed.message;
  EXPECT_EQ(firm.stock(10, 1), "4.000");
  EXPECT_EQ(firm.stock(10, 2), "-3.000");
  expect_stock_equals_lines();

  LineResult gone = writer->remove(transfer.no);
  ASSERT_TRUE(gone.written) << gone.message;
  EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "0");
  EXPECT_EQ(firm.stock(10, 7), "0.000");
  EXPECT_EQ(firm.headers("fetr = 'ts'"), "0");  // the header went with its last line
  expect_stock_equals_lines();
  EXPECT_FALSE(writer->remove(transfer.no).written);
}

// The server drops the link (a restart) before a save: the save is said lost in Romanian, the
// line and the document stay as they were typed, nothing reaches the server, and the next save
// goes out on a link made again.
TEST_F(MariaDbLineWriter, ASaveOnALostLinkIsSaidLostAndTheNextSaveGoesOut) {
  document("re", 1);
  ASSERT_TRUE(save(10, "5").written);
  auto id = rt::odbc::sqlexec(*sqs.connection(), "select connection_id()");
  ASSERT_TRUE(id) << id.error().message;
  firm.exec("KILL CONNECTION " + std::to_string(id->result_sets[0].rows[0][0].number().to_int64()));
  document("re", 1);
  state.doc.first = false;
  line(20, "4");
  const Document doc = state.doc;
  LineResult lost = writer->save();
  EXPECT_FALSE(lost.written);
  EXPECT_EQ(lost.message.rfind(std::string(kLegaturaServerPierduta), 0), 0u) << lost.message;
  EXPECT_EQ(state.line.artnr, rt::Decimal(20));
  EXPECT_EQ(state.line.cant, dec("4"));
  EXPECT_EQ(state.doc.nrdo, doc.nrdo);
  EXPECT_EQ(firm.one("select count(*) from tran"), "1");

  LineResult again = writer->save();
  ASSERT_TRUE(again.written) << again.message;
  EXPECT_EQ(firm.one("select count(*) from tran"), "2");
  EXPECT_EQ(firm.stock(20, 1), "4.000");
}

TEST_F(MariaDbLineWriter, RefusalsSendNothing) {
  document("re", 1);
  ASSERT_TRUE(save(10, "5").written);
  document("va", 2);
  line(10, "10000000");
  EXPECT_FALSE(writer->save().written);
  rt::Session other;
  data::NetworkStatus other_status(other, messages, data::StationId{"PC2#ion", 0});
  ASSERT_TRUE(other_status.write(writer->settings().dpath, "IESIRE.AUTOMATA"));
  LineResult blocked = save(10, "1");
  EXPECT_FALSE(blocked.written);
  EXPECT_EQ(blocked.message, "IESIRE.AUTOMATA la : PC2 blocheaza fisierele!");
  ASSERT_TRUE(other_status.write(writer->settings().dpath, ""));
  // An issue of a key without a stock row asks for the article first.
  class No : public Hooks {
    bool qmatnou(State&, int) override { return false; }
  } no;
  writer->set_hooks(&no);
  LineResult undefined = save(10, "1", 9);
  EXPECT_EQ(undefined.message, "Nu s-a inregistrat tranzactia.");
  writer->set_hooks(nullptr);
  EXPECT_EQ(firm.one("select count(*) from tran"), "1");
  EXPECT_EQ(firm.stock(10, 1), "5.000");
}

}  // namespace
}  // namespace trans
