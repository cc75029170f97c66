// Deleting, cancelling and correcting saved documents on local tables, and the line page's
// record and list buttons.
#include "transactions/document_writer/deletion.h"

#include <gtest/gtest.h>

#include "data/maintenance/delete_marks.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// Character fields can come back padded with spaces, so "va " has to be cut to "va" before it is
// compared.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Joins the line writer to the header writer: the hooks create the header for a new document and
// take it away again when its first line is refused. Without them the saves in these tests would
// leave no header to remove.
struct HeaderSteps : Hooks {
  HeaderWriter& w;
  explicit HeaderSteps(HeaderWriter& writer) : w(writer) {}
  rt::Result<bool> new_document(State&) override { return w.new_header(); }
  void first_line_refused(State&) override { (void)w.remove_new_header(); }
};

// Records the lines it reverses; refuses the line numbered `refuse`.
struct Reversals : DeletionSteps {
  std::vector<int> seen;
  int refuse = 0;
  rt::Result<bool> reverse_line(State& s, int no) override {
    seen.push_back(no);
    // Checks that remove() has loaded the line before it asks for its reversal, and that the
    // number passed is the line's own and not its record number.
    EXPECT_EQ(s.line.no, rt::Decimal(no));
    return no != refuse;
  }
};

// Builds a full set of local tables in a temporary folder and wires the real stock, line and
// header writers to the removal under test. Members are initialised in the order they are
// declared, so a settings object must stand before the writer that takes it, and `status` before
// `lines`.
class DocumentRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    {
      // A session of its own, gone at the end of the block, creates the two extra tables before
      // the main session opens the whole set.
      rt::Session s;
      const auto p = test::document_profile();
      for (const char* t : {"ctran", "tran_rx"}) {
        ASSERT_TRUE(
            sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), dpath));
      }
    }
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    for (int a : {10, 20}) test::add_article(session, a);
    for (const char* k : {"re", "va", "cc"}) test::kind_row(session, k, "AA");
    ASSERT_TRUE(status.ini(dpath));
    lines.set_hooks(&steps);
    removal.set_steps(&reversals);
  }
  // Starts from an empty Document, so nothing of the previous one, such as its client or `nota`,
  // carries over. Calling it again with a saved kind and number points the state back at that
  // document without reading it.
  void document(const char* fetr, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex(fetr);
  }
  // Every line uses the same place and price, so that receipts and sales of an article meet in the
  // same stock. A failed ASSERT leaves only this helper, which is why the tests wrap their calls
  // in ASSERT_NO_FATAL_FAILURE.
  void save(int artnr, int cant) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = cant;
    state.line.prun = 2;
    state.line.lp = 1;
    const LineResult r = lines.save();
    ASSERT_TRUE(r.written) << r.message;
  }
  // The stock of article `artnr` at place 1, price 2.
  rt::Decimal stock_of(int artnr) {
    rt::Decimal q(0);
    for (auto& r : test::rows(session, "stoc")) {
      if (!r["*deleted"].logical() && r["artnr"].number() == rt::Decimal(artnr))
        q += r["stoc"].number();
    }
    return q;
  }
  // Deleted records stay in the table until it is compacted, so the tests count through this
  // filter and not through the raw rows.
  std::vector<std::map<std::string, Value>> live(const char* alias) {
    std::vector<std::map<std::string, Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }
  // A receipt 1 of 5 x 10 and 3 x 20, and a sale 1 of 2 x 10 to client 7.
  void two_documents() {
    // Leaves article 10 at 5 - 2 = 3 and article 20 at 3. The state ends on the sale, so a further
    // save() adds a line to it.
    document("re", 1);
    save(10, 5);
    save(20, 3);
    document("va", 1);
    state.doc.ccod = state.doc.dest = 7;
    save(10, 2);
  }
  // Prints the differences where they are found and also answers false, so the caller's own check
  // fails too and shows which step was at fault.
  bool differences_empty() {
    auto d = test::stock_differences(session, test::lot_layout(), fttip);
    EXPECT_TRUE(d.empty()) << ::testing::PrintToString(d);
    return d.empty();
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  StockSettings stock_settings = [] {
    StockSettings s;
    s.layout = test::lot_layout();
    return s;
  }();
  Stock stock{session, messages, state, stock_settings};
  // The path is built from `dir` because `dpath` is still empty while the members are being
  // initialised; SetUp() fills it later.
  WriterSettings writer_settings = [this] {
    WriterSettings w;
    w.dpath = dir.path().string() + "/";
    return w;
  }();
  LineWriter lines{session, messages, state, stock, &status, writer_settings};
  Numbering numbering{session, messages, state};
  HeaderWriter headers{session, messages, state, numbering, HeaderSettings{}};
  HeaderSteps steps{headers};
  Reversals reversals;
  int compacted = 0;
  data::NetWait wait{messages};
  RemovalSettings removal_settings = [this] {
    RemovalSettings r;
    // Runs long after construction, so here `dpath` already has its value. The counter shows
    // whether remove() got as far as its last step.
    r.compact = [this]() -> rt::Result<int> {
      ++compacted;
      data::Compaction c{session, messages, wait, dpath};
      return data::fdkmpkt(c, 0, "fetr+fldo+str(nrdo,7)");
    };
    return r;
  }();
  DocumentRemoval removal{session, messages, state, lines, removal_settings};
};

// Removes a receipt whose goods were partly sold, which must be allowed and must leave the sale
// alone.
TEST_F(DocumentRemovalTest, RemovingADocumentGivesItsStockBackAndCompactsItsHeader) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  EXPECT_EQ(stock_of(10), rt::Decimal(3));
  document("re", 1);
  auto r = removal.remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(reversals.seen, (std::vector<int>{1, 2}));
  // The sale already took 2 of the 5 received, so taking the receipt back leaves 3 - 5 = -2;
  // article 20 had no sale and returns to 3 - 3 = 0.
  EXPECT_EQ(stock_of(10), rt::Decimal(-2));
  EXPECT_EQ(stock_of(20), rt::Decimal(0));
  EXPECT_TRUE(differences_empty());
  EXPECT_EQ(compacted, 1);
  auto hs = live("fisdoc");
  ASSERT_EQ(hs.size(), 1u);  // the receipt's header is gone, the sale's stays
  EXPECT_EQ(hs[0]["fetr"].text(), "va");
  auto ls = live("tran");
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_EQ(trimmed(ls[0]["fetr"].text()), "va");
}

TEST_F(DocumentRemovalTest, ARefusedReversalStopsWithTheHeaderLive) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  document("re", 1);
  reversals.refuse = 2;
  auto r = removal.remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(compacted, 0);
  EXPECT_TRUE(differences_empty());
  EXPECT_EQ(live("fisdoc").size(), 2u);
  EXPECT_EQ(stock_of(20), rt::Decimal(3));  // the refused line stands with its stock
  reversals.refuse = 0;
  reversals.seen.clear();
  ASSERT_TRUE(*removal.remove());  // and the removal runs again to its end
  EXPECT_EQ(reversals.seen, (std::vector<int>{2}));
  EXPECT_EQ(live("fisdoc").size(), 1u);
  EXPECT_TRUE(differences_empty());
}

// A cancelled document keeps its lines and header, unlike a removed one; only the quantities and
// the two marks change.
TEST_F(DocumentRemovalTest, CancellingZeroesTheQuantitiesAndMarksTheHeader) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  document("va", 1);
  auto r = removal.cancel();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // The sale's 2 come back to the 3 in stock, which gives the 5 of the receipt.
  EXPECT_EQ(stock_of(10), rt::Decimal(5));
  EXPECT_TRUE(differences_empty());
  auto ls = live("tran");
  ASSERT_EQ(ls.size(), 3u);
  // The receipt's two lines were saved first, so the sale's line is the third live record.
  EXPECT_EQ(ls[2]["cant"].number(), rt::Decimal(0));
  for (auto& h : live("fisdoc")) {
    const bool sale = h["fetr"].text() == "va";
    EXPECT_EQ(trimmed(h["nota"].text()), sale ? "ANULAT" : "");
    EXPECT_EQ(trimmed(h["codem"].text()), sale ? "ANL" : "");
  }
  EXPECT_EQ(state.doc.nota, "ANULAT");
}

// The sale gets three lines here: 2 x 10, 1 x 20 and 1 x 10. With the last line held, two are
// zeroed and put back; with the header held, all three are. The two cases differ in their answer,
// because a line that is not written is a refusal with a message, while a header lock that fails
// is returned as an error.
TEST_F(DocumentRemovalTest, ACancellingThatFailsPartWayLeavesTheLinesAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  save(20, 1);
  save(10, 1);
  // Another station holds the sale's last line, or its header, while it is cancelled.
  struct Case {
    const char* table;
    const char* what;
    bool error;  // the answer: an error, else false after a message
  } cases[] = {{"tran", "the last line", false}, {"fisdoc", "the header", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines_before = test::rows(session, "tran");
    const auto headers_before = test::rows(session, "fisdoc");
    const rt::Decimal stock10 = stock_of(10), stock20 = stock_of(20);
    int32_t held_rec = 0;
    const auto& rows = c.table == std::string("tran") ? lines_before : headers_before;
    // Keeps the last match, so for the line table this is the sale's final line. Record numbers
    // start at 1, hence i + 1.
    for (size_t i = 0; i < rows.size(); ++i) {
      auto r = rows[i];
      if (trimmed(r["fetr"].text()) == "va") held_rec = static_cast<int32_t>(i + 1);
    }
    ASSERT_GT(held_rec, 0);
    // A second session with the table open in shared mode plays the other station, and its record
    // lock is what the cancelling runs into.
    rt::Session other;
    rt::UseOptions o;
    o.mode = rt::dbf::OpenMode::Shared;
    auto t = other.use(test::table_path(dpath, c.table), o);
    ASSERT_TRUE(t);
    auto held = (*t)->rlock(held_rec);
    ASSERT_TRUE(held && *held);

    document("va", 1);
    messages.clear();
    auto r = removal.cancel();
    (*t)->unlock();
    if (c.error) {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error().message.find("locked by another station"), std::string::npos);
    } else {
      ASSERT_TRUE(r) << r.error().message;
      EXPECT_FALSE(*r);
      EXPECT_FALSE(messages.texts("ww").empty());
    }
    auto quantities = [](std::vector<std::map<std::string, Value>> rows) {
      std::vector<std::string> out;
      for (auto& l : rows) out.push_back(l["cant"].number().to_string(3));
      return out;
    };
    // Deleted rows are compared as well, so a restore that added or dropped a record would show up
    // here and not only a wrong quantity.
    EXPECT_EQ(quantities(test::rows(session, "tran")), quantities(lines_before));
    EXPECT_EQ(test::rows(session, "fisdoc").size(), headers_before.size());
    for (auto& h : live("fisdoc")) EXPECT_EQ(trimmed(h["nota"].text()), "");
    EXPECT_EQ(stock_of(10).to_string(), stock10.to_string());
    EXPECT_EQ(stock_of(20).to_string(), stock20.to_string());
    EXPECT_TRUE(differences_empty());
    // The state must not claim a cancelling that the tables do not hold.
    EXPECT_NE(state.doc.nota, "ANULAT");
  }
  // Let be, it finishes.
  document("va", 1);
  auto r = removal.cancel();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  for (auto& l : live("tran")) {
    if (trimmed(l["fetr"].text()) == "va") {
      EXPECT_EQ(l["cant"].number(), rt::Decimal(0));
    }
  }
  EXPECT_TRUE(differences_empty());
}

// Correcting the received quantity from 5 to 9 must move the stock by the difference: 9 received
// less 2 sold is 7.
TEST_F(DocumentRemovalTest, ACorrectionChangesTheSavedLineThroughTheWriter) {
  ASSERT_NO_FATAL_FAILURE(two_documents());
  document("re", 1);
  auto ids = removal.line_ids();
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->size(), 2u);
  ASSERT_TRUE(removal.begin_correction((*ids)[0]));
  EXPECT_TRUE(state.doc.kor);
  EXPECT_EQ(state.line.cant, rt::Decimal(5));
  state.line.cant = 9;
  const LineResult r = removal.correct((*ids)[0]);
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_FALSE(state.doc.kor);
  EXPECT_EQ(stock_of(10), rt::Decimal(7));
  EXPECT_TRUE(differences_empty());
}

// The sale is refused without a client and passes with client 7; the client order passes without
// one only when it is for stock; the receipt needs none.
TEST_F(DocumentRemovalTest, RecordingALineWantsAClientWhereTheKindSellsToOne) {
  struct Case {
    const char* fetr;
    int ccod;
    bool ptstoc;
    bool done;
  } cases[] = {{"va", 0, false, false},
               {"va", 7, false, true},
               {"cc", 0, true, true},
               {"cc", 0, false, false},
               {"re", 0, false, true}};
  int nrdo = 10;
  for (const Case& c : cases) {
    // Each case gets a number of its own, 11 to 15, so a line saved by one case does not land in
    // the document of another.
    document(c.fetr, ++nrdo);
    state.doc.ccod = state.doc.dest = c.ccod;
    state.doc.ptstoc = c.ptstoc;
    state.line = Line{};
    state.line.artnr = 10;
    state.line.cant = 1;
    state.line.prun = 2;
    state.line.lp = 1;
    const ButtonResult b = removal.trpb1v(1);
    EXPECT_EQ(b.done, c.done) << c.fetr << " " << c.ccod << ": " << b.message;
    if (!c.done) {
      EXPECT_EQ(b.message, kAlegetiClientul);
    }
  }
}

// The capitals of "VA" stand for a removed sale: it must not reach the hub, and its focus stays
// empty. The other kinds cover the three possible focus answers.
TEST_F(DocumentRemovalTest, ListingHandsTheDocumentToThePrintHubUnlessRemoved) {
  struct Hub : PrintHub {
    std::vector<std::string> printed;
    bool print(State& s) override {
      printed.push_back(s.doc.fetr);
      return true;
    }
  } hub;
  removal.set_print_hub(&hub);
  struct Case {
    const char* fetr;
    bool printed;
    const char* focus;
  } cases[] = {{"va", true, "bene"}, {"fc", true, "furn"}, {"re", true, "nrdo"}, {"VA", false, ""}};
  for (const Case& c : cases) {
    document(c.fetr, 1);
    const ButtonResult b = removal.trpb1v(2);
    EXPECT_EQ(b.done, c.printed) << c.fetr;
    EXPECT_EQ(b.focus, c.focus) << c.fetr;
  }
  EXPECT_EQ(hub.printed, (std::vector<std::string>{"va", "fc", "re"}));
}

}  // namespace
}  // namespace trans
