// The line writer on the SQL back end: the server's triggers move the stock; the writer sends
// the line alone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// A transfer line refused after it reached the server (the settlement step says no) is taken
// back with its receiving half: the transaction leaves no row in tran_tsi, no line and no stock
// moved at either place, also when the refusal comes after the line's own delete.
TEST_F(MariaDbLineWriter, ARefusedTransferLineLeavesNoReceivingHalf) {
  class Refuses : public Hooks {
    rt::Result<bool> line_in(State&, int, const Line*, std::string& refusal) override {
      refusal = "refuzat";
      return false;
    }
  } refuses;
  document("re", 1);
  ASSERT_TRUE(save(10, "5").written);
  int nrdo = 1;
  for (const char* kind : {"ts", "tso"}) {
    SCOPED_TRACE(kind);
    ++nrdo;
    firm.header("ts", "AA", nrdo, "2026-12-01", 7, "c");
    document(kind, nrdo, 7, "c ");
    writer->set_hooks(&refuses);
    LineResult r = save(10, "1");
    writer->set_hooks(nullptr);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(firm.one("select count(*) from tran_tsi"), "0");
    EXPECT_EQ(firm.one("select count(*) from tran"), "1");
    EXPECT_EQ(firm.stock(10, 1), "5.000");
    EXPECT_EQ(firm.one("select coalesce(sum(stoc), 0) from stoc where artnr = 10 and lp = 7"),
              "0.000");
    expect_stock_equals_lines();
  }
}

// Two other stations change the same line while this one changes it: one holds the row (its
// change not yet committed) as this one starts, the other comes right after and waits for the
// row too. The old row that the settlement reverses, and that a refused change puts back, is
// the row as it stands when this station's update goes: inside the save's transaction the
// row stays locked from the read to the commit, so the third station waits for it, a
// transfer's change as any other (its receiving half is in the same transaction).
TEST_F(MariaDbLineWriter, AChangeTakesTheOldLineAsItStandsWhenOthersChangeIt) {
  class SeesOld : public Hooks {
   public:
    rt::Result<bool> line_in(State&, int, const Line* old, std::string& refusal) override {
      if (old) seen = old->cant.to_string(3);
      if (!refuses) return true;
      refusal = "refuzat";
      return false;
    }
    bool refuses = false;
    std::string seen;
  };
  struct Case {
    const char* kind;
    bool refuses;
    const char* seen;    // the old quantity the settlement is given
    const char* stands;  // the line's quantity at the end
  };
  const Case cases[] = {
      {"va", false, "5.000", "7.000"},
      {"va", true, "5.000", "7.000"},
      {"ts", false, "5.000", "7.000"},
      {"ts", true, "5.000", "7.000"},
  };
  document("re", 1);
  ASSERT_TRUE(save(10, "100").written);
  // Whether a statement of another connection that matches `like` waits, at two looks in a row.
  auto waits = [&](const std::string& like) {
    auto now = [&] {
      return firm.one(
                 "select count(*) from information_schema.processlist where id <> "
                 "connection_id() and state <> '' and info like '" +
                 like + "'") != "0";
    };
    for (int i = 0; i < 500; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (now() && (std::this_thread::sleep_for(std::chrono::milliseconds(50)), now())) return true;
    }
    return false;
  };
  int nrdo = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + std::string(c.refuses ? " refused" : " accepted"));
    ++nrdo;
    if (std::string(c.kind) == "ts") {
      firm.header("ts", "AA", nrdo, "2026-12-01", 7, "c");
      document("ts", nrdo, 7, "c ");
    } else {
      document(c.kind, nrdo);
    }
    LineResult first = save(10, "2");
    ASSERT_TRUE(first.written) << first.message;
    const std::string no = std::to_string(first.no);

    auto holder = rt::odbc::Connection::open(firm.db().connection_string());
    auto next = rt::odbc::Connection::open(firm.db().connection_string());
    ASSERT_TRUE(holder && next);
    ASSERT_TRUE((*holder)->set_transactions(rt::odbc::TransactionMode::Manual).is_ok());
    ASSERT_TRUE(rt::odbc::sqlexec(**holder, "update tran set cant = 5 where No = " + no));

    SeesOld hooks;
    hooks.refuses = c.refuses;
    writer->set_hooks(&hooks);
    state.doc.first = false;
    line(10, "3");
    LineResult changed;
    std::thread station([&] { changed = writer->change(first.no); });
    EXPECT_TRUE(waits("%`tran`%"));  // this station's statements quote their names
    // The third station changes the line as this writer would: inside a transaction after
    // reading it under its lock.
    std::string next_error = "not run";
    std::thread after([&] {
      auto run = [&](const std::string& sql) {
        auto r = rt::odbc::sqlexec(**next, "/* next */ " + sql);
        if (!r) next_error = r.error().message;
        return r.is_ok();
      };
      if (!(*next)->set_transactions(rt::odbc::TransactionMode::Manual).is_ok()) return;
      if (!run("select cant from tran where No = " + no + " for update")) return;
      if (!run("update tran set cant = 7 where No = " + no)) return;
      if (!(*next)->commit().is_ok()) return;
      next_error.clear();
    });
    EXPECT_TRUE(waits("/* next */%"));
    ASSERT_TRUE((*holder)->commit().is_ok());
    station.join();
    after.join();
    writer->set_hooks(nullptr);

    EXPECT_EQ(next_error, "");
    EXPECT_EQ(changed.written, !c.refuses) << changed.message;
    EXPECT_EQ(hooks.seen, c.seen);
    EXPECT_EQ(firm.one("select cant from tran where No = " + no), c.stands);
    expect_stock_equals_lines();
  }
}

}  // namespace
}  // namespace trans

namespace trans {
namespace {

// A supplier order's line keeps its price and delivery dates on its line page, not in the
// state: the page gives them to the insert, a date box left empty as the empty date.
TEST_F(MariaDbLineWriter, ALinePagesValuesReachTheLineTheStateDoesNotHold) {
  document("fc", 3);
  state.doc.fldo = "CD";
  writer->page_value = [](std::string_view column) -> std::optional<rt::Value> {
    if (column == "pret") return rt::Value::numeric(dec("1.25"));
    if (column == "tlivr" || column == "tlivr1") return rt::Value::character("");
    if (column == "descr") return rt::Value::character("");
    return std::nullopt;
  };
  const LineResult r = save(10, "4");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(firm.rows("select cast(artnr as char), cast(cant as char), cast(pret as char), "
                      "cast(tlivr as char) from ftran where fetr = 'fc' and nrdo = 3"),
            (std::vector<std::vector<std::string>>{{"10", "4.000", "1.25000", "0000-00-00"}}));
}

}  // namespace
}  // namespace trans
