/*
 * Drives client-order, supplier-order and receipt lines through the line writer on real local
 * tables in a temporary folder, then reads cstoc and ctrana back and compares them with worked
 * quantities. The fixture chains the writer to the stock step and the stock step to the
 * settlement, so one save() runs the same path as an entered line; ScriptedPick stands where the
 * user would correct the proposals. All of them share one State, which save() refills and direct
 * calls must fill themselves. A client order's header has to be inserted before a supplier order
 * is saved, or its reservation is not proposed. One test forks two processes onto the same tables
 * to check the record locking.
 */
#include "transactions/engine/settlement.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "data/network/network_status.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

// Quantities come from text so that values such as 3.001 are exact. The parse result is
// dereferenced unchecked, so the text must be a valid number.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The pick of a test: records what it was offered and lowers the rows named in `set`.
class ScriptedPick : public SettlementPick {
 public:
  // The copy is taken before any correction: with set {1, "2"} and a proposal of 3, offered keeps
  // 3 while the row passed back holds 2.
  bool pick(std::vector<Proposal>& rows) override {
    offered = rows;
    for (auto& p : rows) {
      auto it = set.find(p.nrda.to_int64());
      if (it != set.end()) p.se_achita = dec(it->second);
    }
    // With ok false the rows have already been altered, as by a user who edits and then cancels;
    // the caller has to drop those edits.
    return ok;
  }
  // Client order number to corrected quantity. The value is applied without a range check, so a
  // test can also hand back a quantity that must be refused.
  std::map<long long, const char*> set;
  std::vector<Proposal> offered;
  bool ok = true;
};

// Works in a session of its own, so the caller still has to open the tables in the session under
// test.
void make_settlement_tables(const std::string& folder) {
  test::make_tables(folder);
  rt::Session s;
  const sql::Profile p = test::local_profile();
  for (const char* t : {"cstoc", "ctrana"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    // A failed ASSERT leaves only this helper; the caller carries on and fails later on the
    // missing table.
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
}

// Each alias equals its table name, which is what the default cstoc_alias and ctrana_alias of
// SettlementSettings look for. The mode is shared because the two-process test has the same files
// open twice.
void open_settlement_tables(rt::Session& s, const std::string& folder) {
  test::open_tables(s, folder);
  for (const char* t : {"cstoc", "ctrana"}) {
    rt::UseOptions o;
    o.alias = t;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(test::table_path(folder, t), o);
    ASSERT_TRUE(w) << t << ": " << w.error().message;
  }
}

class SettlementTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    session.settings().lock_retry_ms = 100;
    make_settlement_tables(folder());
    open_settlement_tables(session, folder());
    for (int a : {10, 20}) test::add_article(session, a);
    SettlementSettings ss;
    ss.use_cstoc = true;
    // Settlement, stock and writer are built in this order because each later one is given the
    // earlier one by pointer or reference.
    settlement.emplace(session, messages, ss, &pick);
    StockSettings st;
    st.layout = test::lot_layout();
    stock.emplace(session, messages, state, st);
    // Without this link a saved line would never reach Settlement::run, and cstoc would stay
    // empty.
    stock->set_settlement(&*settlement);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    ASSERT_TRUE(status->ini(folder()));
    WriterSettings ws;
    ws.dpath = folder();
    ws.lock_wait = std::chrono::milliseconds(100);
    writer.emplace(session, messages, state, *stock, &*status, ws);
  }
  std::string folder() const { return dir().string() + "/"; }

  // A client order's header (cc, CD) of client `dest` on `day` of March 2026.
  void client_order(int nrdo, int day, int dest = 7) {
    // The day is padded to two digits, so 5 gives "20260305". It must be a real day of March,
    // since the parsed date is dereferenced unchecked.
    ASSERT_TRUE(session.insert_into(
        "fisdoc",
        {{"fetr", rt::Value::character("cc")},
         {"fldo", rt::Value::character("CD")},
         {"nrdo", rt::Value::numeric(nrdo)},
         {"dest", rt::Value::numeric(dest)},
         {"data", rt::Value::date(*rt::Date::from_dtos(fmt::format("202603{:02}", day)))}}));
  }
  // A line of `cant` of `artnr` saved into document (ft, fldo, nrdo).
  LineResult save(const char* ft, const char* fldo, int nrdo, int artnr, const char* cant) {
    // Document and line are rebuilt from scratch on each call, so nothing from the previous save
    // carries over. The number of the new line comes back in the result.
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.doc.data = *rt::Date::from_dtos("20260320");
    state.setfex(ft);
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = 1;
    state.line.prun = 2;
    return writer->save();
  }
  // The live cstoc quantities: "client order/supplier order/state/article" -> quantity.
  std::map<std::string, rt::Decimal> held() {
    std::map<std::string, rt::Decimal> out;
    for (auto& r : test::rows(session, "cstoc")) {
      if (r["*deleted"].logical()) continue;
      std::string st = r["status"].text();
      // A blank state is spelled as one space, so keys read "1/0/ /10" for a quantity still to be
      // ordered.
      if (st.empty()) st = " ";
      const std::string k =
          fmt::format("{}/{}/{}/{}", r["nrdo"].number().to_string(), r["nrcf"].number().to_string(),
                      st, r["artnr"].number().to_string());
      // A cstoc key must have a single live row. The sum below would hide a second one, so it is
      // reported here.
      EXPECT_EQ(out.count(k), 0u) << "two rows of " << k;
      out[k] += r["stoc"].number();
    }
    // A fully settled row may remain with quantity 0. Dropping zeros lets the expected maps list
    // only what is held, while a negative quantity still shows.
    std::erase_if(out, [](const auto& kv) { return kv.second.is_zero(); });
    return out;
  }
  // The ctrana rows as "fetr fldo nrdo no: nrda nrcf artnr cant".
  std::vector<std::string> settled() {
    // Rows come in table order and, unlike in held(), none is skipped, so reversed settlements
    // appear too, with their kind in capitals.
    std::vector<std::string> out;
    for (auto& r : test::rows(session, "ctrana")) {
      out.push_back(fmt::format("{} {} {} {}: {} {} {} {}", lib::trimmed(r["fetr"].text()),
                                r["fldo"].text(), r["nrdo"].number().to_string(), r["no"].as_int(),
                                r["nrda"].number().to_string(), r["nrcf"].number().to_string(),
                                r["artnr"].number().to_string(), r["cant"].number().to_string(3)));
    }
    return out;
  }
  // Three client orders of article 10: 1 (5 March, 4), 2 (1 March, 3), 3 (10 March, 5).
  void three_orders() {
    // Date order (2, 1, 3) differs from number and entry order, so a wrong sort shows. A supplier
    // line of 6 takes 3 from order 2, then 3 of the 4 of order 1, and never reaches order 3.
    client_order(1, 5);
    client_order(2, 1);
    client_order(3, 10);
    ASSERT_TRUE(save("cc", "CD", 1, 10, "4").written);
    ASSERT_TRUE(save("cc", "CD", 2, 10, "3").written);
    ASSERT_TRUE(save("cc", "CD", 3, 10, "5").written);
  }

  // Members are destroyed in reverse order, so the writer, stock and settlement go before the
  // pick, state, messages and session they point to. Keep that order when adding one.
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  ScriptedPick pick;
  std::optional<Settlement> settlement;
  std::optional<Stock> stock;
  std::optional<data::NetworkStatus> status;
  std::optional<LineWriter> writer;
};

TEST_F(SettlementTest, AClientOrderLineReservesItsQuantity) {
  client_order(1, 5);
  ASSERT_TRUE(save("cc", "CD", 1, 10, "4").written);
  ASSERT_TRUE(save("cc", "CD", 1, 10, "1.5").written);
  ASSERT_TRUE(save("cc", "CD", 1, 20, "2").written);
  ASSERT_TRUE(save("cc", "XX", 1, 20, "9").written);  // another form reserves nothing
  EXPECT_EQ(held(),
            (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("5.5")}, {"1/0/ /20", dec("2")}}));
  // The line is filled again because the writer clears it after a save. Taking 4 back from the 5.5
  // that two lines built up leaves 1.5.
  state.doc.fetr = "cc";
  state.doc.fldo = "CD";
  state.doc.nrdo = 1;
  state.line.fetr = "cc";
  state.line.artnr = 10;
  state.line.cant = 4;
  auto back = settlement->unreserve(state);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(held(),
            (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("1.5")}, {"1/0/ /20", dec("2")}}));
}

TEST_F(SettlementTest, ASupplierOrderSettlesTheOldestClientOrdersAsCorrected) {
  three_orders();
  pick.set = {{1, "2"}};  // the user lowers order 1 from 3 to 2
  auto r = save("cf", "CD", 50, 10, "6");
  ASSERT_TRUE(r.written) << r.message;
  ASSERT_EQ(pick.offered.size(), 2u);
  EXPECT_EQ(pick.offered[0].nrda, rt::Decimal(2));  // 1 March first
  EXPECT_EQ(pick.offered[0].se_achita, rt::Decimal(3));
  EXPECT_EQ(pick.offered[1].nrda, rt::Decimal(1));
  EXPECT_EQ(pick.offered[1].se_achita, rt::Decimal(3));
  EXPECT_EQ(pick.offered[1].open, rt::Decimal(4));
  // The 1 that the user took off order 1 is not passed on to order 3, which keeps its 5; the
  // supplier line simply settles 5 of its 6.
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("2")},
                                                        {"3/0/ /10", dec("5")},
                                                        {"2/50/o/10", dec("3")},
                                                        {"1/50/o/10", dec("2")}}));
  const std::string no = std::to_string(r.no);
  EXPECT_EQ(settled(), (std::vector<std::string>{"cf CD 50 " + no + ": 2 50 10 3.000",
                                                 "cf CD 50 " + no + ": 1 50 10 2.000"}));
}

TEST_F(SettlementTest, AReceiptMovesOrderedToReceivedAndDeletionReversesBoth) {
  three_orders();
  ASSERT_TRUE(save("cf", "CD", 50, 10, "6").written);  // 2: 3, 1: 3
  const int cf_no = 1;
  auto r = save("re", "NI", 80, 10, "4");
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_TRUE(pick.offered.size() == 2u);  // the receipt was not offered for correction
  // The receipt of 4 takes the 3 ordered for order 2 and 1 of the 3 ordered for order 1, leaving 2
  // in state "o".
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("1")},
                                                        {"3/0/ /10", dec("5")},
                                                        {"1/50/o/10", dec("2")},
                                                        {"2/50/r/10", dec("3")},
                                                        {"1/50/r/10", dec("1")}}));
  const auto after_receipt = settled();
  ASSERT_EQ(after_receipt.size(), 4u);
  EXPECT_EQ(after_receipt[2], "re NI 80 " + std::to_string(r.no) + ": 2 50 10 3.000");

  // The supplier order's settlement cannot go back while part of it is received.
  auto early = settlement->ach_("cf", "CD", 50, cf_no);
  // A refusal is a good result holding false, not an error, so both are checked.
  ASSERT_TRUE(early);
  EXPECT_FALSE(*early);
  EXPECT_EQ(held().at("1/50/o/10"), dec("2"));
  EXPECT_EQ(held().at("1/0/ /10"), dec("1"));

  // The receipt has to go back first: it refills the "o" rows to 3 and 3, which the supplier
  // order's reversal then empties into the blank rows.
  auto back = settlement->ach_("re", "NI", 80, r.no);
  ASSERT_TRUE(back && *back);
  back = settlement->ach_("cf", "CD", 50, cf_no);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{
                        {"1/0/ /10", dec("4")}, {"2/0/ /10", dec("3")}, {"3/0/ /10", dec("5")}}));
  // Reversed rows stay in ctrana with the kind in capitals. That mark is what makes a second
  // reversal find nothing and still return true.
  for (const auto& row : settled()) {
    EXPECT_TRUE(row.starts_with("CF") || row.starts_with("RE")) << row;
  }
  // Taken back once: a second reversal finds no live row and moves nothing.
  back = settlement->ach_("re", "NI", 80, r.no);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(held().at("1/0/ /10"), dec("4"));
}

TEST_F(SettlementTest, AtsRefusesWhatTheSourceRowDoesNotHold) {
  three_orders();
  const auto before = held();
  // The first case asks for a thousandth more than the 3 held; the second names a client order
  // without a row. Its key shows the widths: 7 for each order number, one for the blank state, 8
  // for the article.
  struct Case {
    std::string from;
    const char* cant;
    const char* said;
  } cases[] = {
      {cstoc_key(2, 0, ' ', 10), "3.001", "Cantitatea propusa pt. achitare prea mare "},
      {cstoc_key(9, 0, ' ', 10), "1", "Nu exista comanda stocata: [      9      0       10]"},
  };
  for (const auto& c : cases) {
    auto r = settlement->ats(c.from, cstoc_key(2, 50, 'o', 10), dec(c.cant));
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
    EXPECT_TRUE(messages.texts("ww").back().starts_with(c.said)) << messages.texts("ww").back();
    EXPECT_EQ(held(), before);
  }
}

TEST_F(SettlementTest, ACorrectionOutsideItsRangeRefusesTheLineAndMovesNothing) {
  three_orders();
  const auto before = held();
  // The limit is the open quantity 4, not the proposed 3. The valid proposal for order 2 must not
  // be moved either, hence the comparison with the whole earlier state.
  pick.set = {{1, "5"}};  // order 1 holds 4
  auto r = save("cf", "CD", 50, 10, "6");
  EXPECT_FALSE(r.written);
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(settled().empty());
  bool said = false;
  for (const auto& t : messages.texts("ww")) said = said || t.starts_with("Valori intre 0 si 4");
  EXPECT_TRUE(said);
}

TEST(SeAchitaTest, TheCorrectedQuantityStaysBetweenZeroAndTheOpenQuantity) {
  struct Case {
    const char* q;
    bool ok;
  } cases[] = {{"0", true}, {"4", true}, {"2.5", true}, {"-0.001", false}, {"4.001", false}};
  for (const auto& c : cases) {
    Proposal p;
    p.open = 4;
    p.se_achita = dec(c.q);
    std::string msg;
    EXPECT_EQ(se_achita_valid(p, &msg), c.ok) << c.q;
    if (!c.ok) {
      EXPECT_EQ(msg, "Valori intre 0 si 4") << c.q;
    }
  }
}

TEST_F(SettlementTest, ACancelledPickSettlesAsProposed) {
  three_orders();
  // The pick lowers order 1 to 1 and then reports a cancel, so the 3 expected below proves that
  // the altered rows were discarded.
  pick.set = {{1, "1"}};
  pick.ok = false;
  ASSERT_TRUE(save("cf", "CD", 50, 10, "6").written);
  EXPECT_EQ(held().at("1/50/o/10"), dec("3"));
  bool said = false;
  for (const auto& t : messages.texts("ww")) said = said || t == kAnulatSchimbari;
  EXPECT_TRUE(said);
}

// Two processes settle supplier orders of one article at once: every quantity ends in exactly
// one place and no row goes below 0.
TEST_F(SettlementTest, TwoProcessesSettlingOneOrderNeverLoseOrDoubleAQuantity) {
  // Six orders of 5 hold 30, while two stations with 8 lines of 2 ask for 32, so the stations
  // compete for the same rows down to the last quantity.
  for (int n = 1; n <= 6; ++n) client_order(n, n);
  for (int n = 1; n <= 6; ++n) ASSERT_TRUE(save("cc", "CD", n, 10, "5").written);
  // Closed before the fork so that the children do not inherit open tables; each opens its own.
  session.close_all();
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      int code = 0;
      {
        // The inner scope destroys the session and closes its tables before _exit, which runs no
        // destructors.
        rt::Session s;
        s.settings().lock_retry_ms = 2000;
        open_settlement_tables(s, folder());
        lib::ScriptedMessages m;
        SettlementSettings ss;
        ss.use_cstoc = true;
        // No pick is given, so the proposals stand as made.
        Settlement st(s, m, ss);
        for (int i = 0; i < 8; ++i) {
          State state;
          state.doc.fetr = "cf";
          state.doc.fldo = "CD";
          state.doc.nrdo = 100 + station * 10 + i;
          state.line.fetr = "cf";
          state.line.artnr = 10;
          state.line.cant = 2;
          auto r = st.run(state);
          if (!r) {
            code = 3;
            break;
          }
          // A false from run is a refusal and is accepted under competition; only an error sets
          // the exit code. The ctrana rows are written only after a successful run, as the pending
          // moves belong to it.
          if (*r && !st.recorded(state, 1).is_ok()) code = 3;
        }
      }
      // The child leaves without returning into the test framework, and its exit code is the only
      // result the parent sees.
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status_code = 0;
    ASSERT_EQ(waitpid(pid, &status_code, 0), pid);
    ASSERT_TRUE(WIFEXITED(status_code));
    EXPECT_EQ(WEXITSTATUS(status_code), 0);
  }
  open_settlement_tables(session, folder());
  rt::Decimal total, ordered;
  for (const auto& [k, q] : held()) {
    EXPECT_FALSE(q < rt::Decimal(0)) << k;
    total += q;
    if (k.find("/o/") != std::string::npos) ordered += q;
  }
  // Settling only shifts quantities between rows, so the sum over all states stays 30. The ctrana
  // total must match what stands as ordered, or a move was recorded twice or not at all.
  EXPECT_EQ(total, rt::Decimal(30));
  EXPECT_TRUE(rt::Decimal(0) < ordered);
  rt::Decimal recorded;
  for (auto& r : test::rows(session, "ctrana")) recorded += r["cant"].number();
  EXPECT_EQ(recorded, ordered);
}

}  // namespace
}  // namespace trans

namespace trans {
namespace {

// The record of the issuing line (kind, number, line number) in tran.
int32_t line_record(rt::Session& s, const char* ft, int nrdo, int no) {
  // Record numbers start at 1 and deleted rows count too, so the counter advances before the row
  // is tested. 0 means no live line matched.
  int32_t recno = 0;
  int32_t i = 0;
  for (auto& r : test::rows(s, "tran")) {
    ++i;
    if (!r["*deleted"].logical() && lib::trimmed(r["fetr"].text()) == ft &&
        r["nrdo"].number() == rt::Decimal(nrdo) && r["no"].as_int() == no)
      recno = i;
  }
  return recno;
}

TEST_F(SettlementTest, ChangingOrDeletingAClientOrderLineMovesItsReservation) {
  client_order(1, 5);
  ASSERT_TRUE(save("cc", "CD", 1, 10, "4").written);
  state.line.cant = 6;  // the line writer cleared the line: set what the change needs
  state.line.artnr = 10;
  state.line.lp = 1;
  state.line.prun = 2;
  LineResult r = writer->change(line_record(session, "cc", 1, 1));
  ASSERT_TRUE(r.written) << r.message;
  // The old 4 is given back before the new 6 is reserved; without that the row would hold 10.
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("6")}}));
  r = writer->remove(line_record(session, "cc", 1, 1));
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_TRUE(held().empty());
}

TEST_F(SettlementTest, DeletingASupplierOrderLineGivesItsSettlementBackUnlessItWasReceived) {
  three_orders();
  ASSERT_TRUE(save("cf", "CD", 50, 10, "6").written);  // 2: 3, 1: 3
  ASSERT_TRUE(save("re", "NI", 80, 10, "4").written);  // 2: 3 received, 1: 1 received
  const auto before = held();
  // The writer works on the document in entry.
  auto current = [&](const char* ft, const char* fldo, int nrdo) {
    // Sets only the document's key and kind and leaves the line alone, since a removal takes its
    // line from the record.
    state.doc.fetr = ft;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.setfex(ft);
  };
  current("cf", "CD", 50);
  LineResult r = writer->remove(line_record(session, "cf", 50, 1));
  EXPECT_FALSE(r.written);  // what was received cannot go back to the client orders
  EXPECT_EQ(held(), before);
  // The refusal must also leave the line itself in tran, not just the quantities.
  EXPECT_EQ(line_record(session, "cf", 50, 1) > 0, true);

  current("re", "NI", 80);
  r = writer->remove(line_record(session, "re", 80, 1));
  ASSERT_TRUE(r.written) << r.message;
  current("cf", "CD", 50);
  r = writer->remove(line_record(session, "cf", 50, 1));
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{
                        {"1/0/ /10", dec("4")}, {"2/0/ /10", dec("3")}, {"3/0/ /10", dec("5")}}));
}

TEST_F(SettlementTest, ChangingASupplierOrderLineSettlesItsNewQuantityOnly) {
  three_orders();
  ASSERT_TRUE(save("cf", "CD", 50, 10, "6").written);  // 2: 3, 1: 3
  state.line = Line{};
  state.line.artnr = 10;
  state.line.cant = 2;
  state.line.lp = 1;
  state.line.prun = 2;
  LineResult r = writer->change(line_record(session, "cf", 50, 1));
  ASSERT_TRUE(r.written) << r.message;
  // The whole old settlement goes back first, then the new 2 is taken from the oldest order, so
  // order 1 is whole again and order 2 keeps 1.
  EXPECT_EQ(held(), (std::map<std::string, rt::Decimal>{{"1/0/ /10", dec("4")},
                                                        {"2/0/ /10", dec("1")},
                                                        {"3/0/ /10", dec("5")},
                                                        {"2/50/o/10", dec("2")}}));
  int live = 0;
  // Only lower-case kinds are live; the two rows of the old settlement remain in capitals and are
  // not counted.
  for (const auto& row : settled()) live += row.starts_with("cf") ? 1 : 0;
  EXPECT_EQ(live, 1);
}

}  // namespace
}  // namespace trans
