// Numbering, the header writer and the totals on the SQL back end: one MAX per kind row, the
// server's taken-number routine, the header inserted once and rewritten by its key, totals from
// the server's lines.
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/deletion.h"
#include "transactions/document_writer/document_steps.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/totals.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// Runs numbering, headers, totals, the line writer and removal against one server firm, with the
// kind table in a local folder. They share one session and one state: document() chooses the
// document that the next call works on, and save() adds a line to it. Results are mostly read back
// through the firm's own queries, so a check does not depend on the service it is checking.
class MariaDbDocumentServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    ASSERT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    // The link is built from *vztru, so vztru has to be filled first. The set_server calls below
    // hand this same link to each service.
    link.emplace(ServerLink{env, sqs, *vztru});
    // The kind table stays local (firm folder).
    const std::string dp = temp.path().string();
    // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(test::make_local_kinds(session, dp));
    StockSettings st;
    st.layout.islot = true;
    stock.emplace(session, messages, state, st);
    status.emplace(session, messages, data::StationId{"PC1#ana", 0});
    WriterSettings ws;
    ws.dpath = dp + "/";
    ASSERT_TRUE(status->ini(ws.dpath));
    writer.emplace(session, messages, state, *stock, &*status, ws);
    writer->set_server(&*link);
    removal.emplace(session, messages, state, *writer);
    removal->set_server(&*link);
    numbering.set_server(&*link);
    headers.set_server(&*link);
    totals.set_server(&*link);
  }
  // Replaces the whole document, so no totals, notes or flags carry over from the previous one.
  // The current line is left alone; save() resets that itself.
  void document(const char* fetr, const char* fldo, int nrdo, const char* tipd = " ") {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.tipd = tipd;
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.setfex(fetr);
  }
  // Puts a header on the server without going through HeaderWriter, as if it were already there.
  // The binary comparison keeps the update to the exact case of the kind, since a test here uses
  // both va and VA.
  void header(const char* fetr, const char* fldo, int nrdo, const char* tipd = "") {
    firm.header(fetr, fldo, nrdo);
    if (*tipd) {
      firm.exec(std::string("update fisdoc set tipd = '") + tipd + "' where binary fetr = '" +
                fetr + "' and fldo = '" + fldo + "' and nrdo = " + std::to_string(nrdo));
    }
  }
  // Gives the last number of one kind row as text. The empty default for tipd finds the rows that
  // were created with a blank one. The text returned when nothing matches cannot equal a number,
  // so a lost row fails the comparison.
  std::string trmx(const char* cdetr, const char* cdotr, const char* tipd = "") {
    auto rs = numbering.rows(cdetr);
    EXPECT_TRUE(rs) << rs.error().message;
    for (const KindRange& r : *rs) {
      if (r.cdotr == cdotr && r.tipd == tipd) return r.trmx.to_string(0);
    }
    return "<no row>";
  }

  sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  State state;
  // The initializer reads the connection string and name from firm, and members are initialized in
  // declaration order, so firm has to stay above this one.
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::CommandEnv env{session, messages};
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  Numbering numbering{session, messages, state};
  HeaderWriter headers{session, messages, state, numbering,
                       HeaderSettings{.docuser = "ana", .seriafa = "TVL", .today = [] {
                                        // A fixed day that differs from the document date set in
                                        // document(), so a check of datacreat can tell the two
                                        // apart.
                                        return *rt::Date::from_dtos("20270105");
                                      }}};
  Totals totals{session, state};
  std::optional<Stock> stock;
  std::optional<data::NetworkStatus> status;
  std::optional<LineWriter> writer;
  std::optional<DocumentRemoval> removal;

  // Adds one line at place 1 to the document now in the state. The assertions are fatal only
  // within this helper, so a caller that must stop on failure wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  void save(int artnr, const char* cant) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = 1;
    state.line.prun = dec("2");
    state.line.tva = 19;
    const LineResult r = writer->save();
    ASSERT_TRUE(r.written) << r.message;
  }
  // A receipt 1 of 5 x 10 and 3 x 20, and a sale 1 of 2 x 10.
  void two_documents() {
    // Leaves 5 - 2 = 3 of article 10 and 3 of article 20 in stock, with the sale as the state's
    // current document. Tests that work on the receipt must select it again.
    document("re", "AA", 1);
    save(10, "5");
    save(20, "3");
    document("va", "AA", 1);
    state.doc.ccod = state.doc.dest = 7;
    save(10, "2");
  }
  std::string stock_of(int artnr) { return firm.stock(artnr, 1); }
};

// In the blank va row, numbers 5 and 12 count, because vr shares the range of va; 500 has another
// tipd and 50 another letter case, so the result is 12. For tr the highest of to 7, ts 9 and tr 3
// is 9. A range without headers gives one less than its start: 1999 for 2000 to 2999, and 99 for
// 100 to 199.
TEST_F(MariaDbDocumentServices, LastNumbersFromOneMaxPerKindRow) {
  test::kind_row(session, "va", "FA", " ", 1, 999);
  test::kind_row(session, "va", "FA", "b", 1000, 1999);
  test::kind_row(session, "va", "FA", "c", 2000, 2999);
  test::kind_row(session, "tr", "BF");
  test::kind_row(session, "re", "AA", " ", 100, 199);
  header("va", "FA", 5);
  header("vr", "FA", 12);
  header("va", "FA", 500, "i");
  header("VA", "FA", 50);
  header("va", "FA", 1003, "b");
  header("to", "BF", 7);
  header("ts", "BF", 9);
  header("tr", "BF", 3);
  // inrmx works for the kind in the state, so it is called once for each kind; the document number
  // plays no part yet and stays 0.
  for (const char* k : {"va", "tr", "re"}) {
    document(k, "FA", 0);
    ASSERT_TRUE(numbering.inrmx());
  }
  EXPECT_EQ(trmx("va", "FA"), "12");
  EXPECT_EQ(trmx("va", "FA", "b"), "1003");
  EXPECT_EQ(trmx("va", "FA", "c"), "1999");
  EXPECT_EQ(trmx("tr", "BF"), "9");
  EXPECT_EQ(trmx("re", "AA"), "99");
  struct Case {
    const char* fetr;
    int nrdo;
    bool taken;
  } cases[] = {{"va", 5, true}, {"va", 6, false}, {"re", 5, false}};
  // The kind is part of the key: number 5 is taken for va but free for re.
  for (const Case& c : cases) {
    auto t = numbering.enrdo(c.fetr, "FA", c.nrdo);
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ(*t, c.taken) << c.fetr << " " << c.nrdo;
  }
}

TEST_F(MariaDbDocumentServices, TheHeaderIsInsertedOnceAndRewrittenByItsKey) {
  document("fc", "AA", 4);
  state.doc.nota = "PRIMA";
  auto first = headers.updfsd();
  ASSERT_TRUE(first) << first.error().message;
  ASSERT_TRUE(*first) << ::testing::PrintToString(messages.texts("msgbox"));
  state.doc.nota = "A DOUA";
  // The same key a second time has to rewrite the row: the count stays 1 while nota changes. The
  // companion row in fdfc must not be doubled either.
  ASSERT_TRUE(*headers.updfsd());
  EXPECT_EQ(firm.headers("fetr = 'fc' and nrdo = 4"), "1");
  EXPECT_EQ(firm.one("select nota from fisdoc where fetr = 'fc' and nrdo = 4"), "A DOUA");
  EXPECT_EQ(firm.one("select docuser from fisdoc where fetr = 'fc' and nrdo = 4"), "ana");
  EXPECT_EQ(firm.one("select cast(datacreat as char) from fisdoc where fetr = 'fc' and nrdo = 4"),
            "2027-01-05");
  EXPECT_EQ(firm.one("select count(*) from fdfc where fetr = 'fc' and nrdo = 4"), "1");
  document("va", "FA", 4);
  state.doc.flpl = "BO";
  // The sum is 10.004 + 1.9 = 11.904, which supl holds to two decimals as 11.90.
  state.doc.vtftva = dec("10.004");
  state.doc.vttva = dec("1.9");
  ASSERT_TRUE(*headers.updfsd());
  EXPECT_EQ(firm.one("select cast(supl as char) from fisdoc where fetr = 'va' and nrdo = 4"),
            "11.90");
  // The series comes from seriafa in the header settings, not from the document.
  EXPECT_EQ(firm.one("select srdo from fisdoc where fetr = 'va' and nrdo = 4"), "TVL");
}

TEST_F(MariaDbDocumentServices, AHeaderTheFlowRefusesLeavesNoRowOnTheServer) {
  struct Frames : FlowFrames {
    std::string refuse;
    bool shows_page2() const override { return true; }
    // Refuses only the step named in refuse; an empty name lets the others through.
    bool of2f_(std::string_view a) override { return a != refuse; }
  } frames;
  headers.set_frames(&frames);
  for (const char* refuse : {"addfsd1", "addfsd2"}) {
    SCOPED_TRACE(refuse);
    frames.refuse = refuse;
    document("fc", "AA", 4);
    auto r = headers.updfsd();
    ASSERT_TRUE(r) << r.error().message;
    // A refusal is a successful result holding false, not an error, so both levels are checked.
    // Neither fisdoc nor fdfc may keep a row, whichever of the two steps refused.
    EXPECT_FALSE(*r);
    EXPECT_EQ(firm.headers("fetr = 'fc'"), "0");
    EXPECT_EQ(firm.one("select count(*) from fdfc"), "0");
  }
  // The same key now goes in, which shows that the refused attempts left nothing in its way.
  frames.refuse.clear();
  document("fc", "AA", 4);
  ASSERT_TRUE(*headers.updfsd());
  EXPECT_EQ(firm.headers("fetr = 'fc'"), "1");
  EXPECT_EQ(firm.one("select count(*) from fdfc"), "1");
}

TEST_F(MariaDbDocumentServices, ANumberTakenMeanwhileGivesTheNextFreeOne) {
  test::kind_row(session, "re", "AA");
  header("re", "AA", 1);
  document("re", "AA", 1);
  // Number 1 already has a header that this writer did not insert, so new_header moves the
  // document to 2 and writes the new number into the state. Removing the new header must then take
  // away number 2 and leave the existing one.
  auto r = headers.new_header();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(2));
  EXPECT_EQ(firm.headers("fetr = 're' and fldo = 'AA'"), "2");
  ASSERT_TRUE(headers.remove_new_header());
  EXPECT_EQ(firm.headers("fetr = 're' and fldo = 'AA'"), "1");
}

TEST_F(MariaDbDocumentServices, ANotesHeaderIsTheNewDocumentsOwnAndIsHandedOverOnce) {
  test::kind_row(session, "re", "AA");
  document("re", "AA", 1);
  state.doc.nota = "NOTA";
  // updfsd inserts the header here, and the writer remembers it as its own. Without that memory
  // new_header would treat number 1 as taken and move on to 2.
  ASSERT_TRUE(*headers.updfsd());
  // the first line's header step finds the note's header: no other station took the number
  auto r = headers.new_header();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(state.doc.nrdo.to_int64(), 1);
  EXPECT_EQ(firm.headers("fetr = 're' and fldo = 'AA'"), "1");
  EXPECT_TRUE(headers.take_inserted().empty());  // the first line keeps it or takes it away
  document("re", "AA", 2);
  ASSERT_TRUE(*headers.updfsd());
  // Nothing has claimed the header of document 2 through new_header, so its key is still held.
  // Taking the list also empties it, so a second call returns nothing.
  const std::vector<DocumentKey> inserted = headers.take_inserted();
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0].nrdo.to_int64(), 2);
  EXPECT_TRUE(headers.take_inserted().empty());
}

// Each line is rounded before summing: 3 x 10.005 = 30.015 gives 30.02, and 1.5 x 3.3333 less 10
// percent gives 4.50, together 34.52. Summing first would give 34.51. The tva is 19 percent of
// 30.02 plus 9 percent of 4.50, or 6.11. Cost is 3 x 8 + 1.5 x 2 = 27, and 34.52 over 27 is a
// markup of 27.85 percent. The line of document 2 must not count.
TEST_F(MariaDbDocumentServices, TotalsFromTheServersLines) {
  firm.exec(
      "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, redu, sold, tva, lot, "
      "cant) values ('va', 'FA', 1, 1, 100, '', 1, 8, 10.005, 0, 0, 19, '', 3), ('va', 'FA', 1, "
      "2, 100, '', 1, 2, 3.3333, 10, 0, 9, '', 1.5), ('va', 'FA', 2, 3, 100, '', 1, 1, 7, 0, 0, "
      "19, '', 7)");
  document("va", "FA", 1);
  ASSERT_TRUE(totals.calcvt());
  EXPECT_EQ(state.doc.vtftva, dec("34.52"));
  EXPECT_EQ(state.doc.vttva, dec("6.11"));
  EXPECT_EQ(state.doc.vtfac, dec("40.63"));
  EXPECT_EQ(state.doc.vtbco, dec("27.00"));
  EXPECT_EQ(state.doc.admediu, dec("27.85"));
  EXPECT_EQ(totals.EFNRPO("FA", "", true), 0);
}

TEST_F(MariaDbDocumentServices, RemovingADocumentGivesItsStockBackAndDropsItsHeader) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  EXPECT_EQ(stock_of(10), "3.000");
  struct Reversals : DeletionSteps {
    std::vector<std::string> seen;  // article and quantity of each line reversed
    // The removal loads each line into the state before calling this, so the step can read the
    // article and quantity being reversed.
    rt::Result<bool> reverse_line(State& s, int) override {
      seen.push_back(s.line.artnr.to_string(0) + "x" + s.line.cant.to_string(0));
      return true;
    }
  } reversals;
  removal->set_steps(&reversals);
  document("re", "AA", 1);
  auto r = removal->remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(reversals.seen, (std::vector<std::string>{"10x5", "20x3"}));
  // The sale's 2 pieces stay sold when the receipt's 5 go, so stock falls from 3 to -2; a negative
  // result does not stop the removal.
  EXPECT_EQ(stock_of(10), "-2.000");
  EXPECT_EQ(stock_of(20), "0.000");
  EXPECT_EQ(firm.one("select count(*) from tran where fetr = 're'"), "0");
  EXPECT_EQ(firm.headers("fetr = 're'"), "0");
  EXPECT_EQ(firm.headers("fetr = 'va'"), "1");
}

TEST_F(MariaDbDocumentServices, RemovingAnOrderDeletesItsLinesFromItsOwnLineTable) {
  firm.header("cc", "CD", 1);
  firm.header("cc", "CD", 2);
  firm.exec(
      "insert into ctran (fetr, fldo, nrdo, artnr, cant, prva, redu, sold, tva) values ('cc', "
      "'CD', 1, 10, 2, 5, 0, 2, 19), ('cc', 'CD', 1, 20, 1, 7, 0, 1, 19), ('cc', 'CD', 2, 10, 4, "
      "5, 0, 4, 19)");
  WriterSettings ws;
  ws.dpath = temp.path().string() + "/";
  // The writer and the removal each have their own line table setting, and both must name ctran.
  // The header is still the one in fisdoc.
  ws.line_alias = "ctran";
  LineWriter orders(session, messages, state, *stock, &*status, ws);
  orders.set_server(&*link);
  DocumentRemoval removing(session, messages, state, orders,
                           RemovalSettings{.line_alias = "ctran"});
  removing.set_server(&*link);
  struct Seen : DeletionSteps {
    std::vector<std::string> lines;
    rt::Result<bool> reverse_line(State& s, int) override {
      lines.push_back(s.line.artnr.to_string(0) + "x" + s.line.cant.to_string(0));
      return true;
    }
  } seen;
  removing.set_steps(&seen);
  document("cc", "CD", 1);
  auto r = removing.remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"10x2", "20x1"}));
  EXPECT_EQ(firm.one("select count(*) from ctran where nrdo = 1"), "0");
  EXPECT_EQ(firm.headers("fetr = 'cc' and nrdo = 1"), "0");
  // Order 2 shares the kind, the form and article 10 with order 1, so it would be lost if the
  // delete ignored the number.
  EXPECT_EQ(firm.one("select count(*) from ctran where nrdo = 2"), "1");
  EXPECT_EQ(firm.headers("fetr = 'cc' and nrdo = 2"), "1");
}

TEST_F(MariaDbDocumentServices, CancellingZeroesTheQuantitiesAndMarksTheHeader) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  document("va", "AA", 1);
  // Unlike remove, cancel keeps the line and the header. Setting the sale's quantity to zero
  // returns its 2 pieces, so stock goes from 3 back to 5.
  auto r = removal->cancel();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(stock_of(10), "5.000");
  EXPECT_EQ(firm.one("select cast(cant as char) from tran where fetr = 'va'"), "0.000");
  EXPECT_EQ(firm.one("select concat(nota, '/', codem) from fisdoc where fetr = 'va'"),
            "ANULAT/ANL");
  // The receipt was not the current document, so its header has to stay unmarked.
  EXPECT_EQ(firm.one("select concat(nota, '/', codem) from fisdoc where fetr = 're'"), "/");
}

TEST_F(MariaDbDocumentServices, ACorrectionChangesTheServersLine) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  document("re", "AA", 1);
  auto ids = removal->line_ids();
  ASSERT_TRUE(ids) << ids.error().message;
  ASSERT_EQ(ids->size(), 2u);
  // Loads the stored line into the state, so that correct() starts from the recorded values and
  // only the quantity differs.
  auto begun = removal->begin_correction((*ids)[0]);
  ASSERT_TRUE(begun) << begun.error().message;
  EXPECT_EQ(state.line.cant, rt::Decimal(5));
  state.line.cant = 9;
  const LineResult c = removal->correct((*ids)[0]);
  ASSERT_TRUE(c.written) << c.message;
  // The receipt now brings in 9 instead of 5, and the sale still takes 2, which leaves 7.
  EXPECT_EQ(stock_of(10), "7.000");
}

TEST_F(MariaDbDocumentServices, ANewTransfersHeaderGoesInBeforeItsFirstLine) {
  test::kind_row(session, "ts", "AA");
  DocumentSteps steps(headers, totals, numbering);
  writer->set_hooks(&steps);
  document("ts", "AA", 1);
  // The destination has to be set before the save, since the header goes in ahead of the line and
  // the mirrored half takes its place from it.
  state.doc.dest = 3;
  state.doc.nota = "SPRE 3";
  ASSERT_NO_FATAL_FAILURE(save(10, "4"));
  // The server mirrored the line at the destination the header held when it went in.
  EXPECT_EQ(firm.one("select cast(lp as char) from tran_tsi"), "3");
  EXPECT_EQ(firm.stock(10, 3), "4.000");
  EXPECT_EQ(firm.one("select nota from fisdoc where fetr = 'ts'"), "SPRE 3");
  // The save also advanced the kind's last number, through the after-line step.
  EXPECT_EQ(trmx("ts", "AA"), "1");
  // A refused first line takes its header away again.
  document("ts", "AA", 2);
  state.doc.dest = 3;
  state.line = Line{};
  state.line.artnr = *rt::Decimal::parse("999999999");  // wider than the server's column
  state.line.cant = 1;
  state.line.lp = 1;
  // The header of transfer 2 was already inserted when the line failed; only the header of
  // transfer 1 may remain.
  EXPECT_FALSE(writer->save().written);
  EXPECT_EQ(firm.headers("fetr = 'ts'"), "1");
}

}  // namespace
}  // namespace trans
