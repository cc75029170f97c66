// The header writer on local tables: defaults per kind, insert and rewrite by the document
// key, the extension rows, the flow frame's page 2, and a new document's header that stands
// only with its first line.
#include "transactions/document_writer/header_writer.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// The parse result is taken without a check, so the literal must be a valid number.
rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }
// Character fields are read back filled with blanks up to their width, so texts are compared
// without the trailing ones.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// One day after the date `document` puts on each document, so a creation date taken from the
// document's own date would not pass for today.
const rt::Date kToday = *rt::Date::from_dtos("20270105");

class HeaderWriterTest : public ::testing::Test {
 protected:
  // A fatal failure inside a helper only ends that helper; the macro also ends SetUp, so no test
  // goes on with tables that were not made or opened.
  void SetUp() override {
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
  }
  // Starts from an empty Document, so nothing set for an earlier document reaches the next one.
  // Calling it again with the same key is how the tests get a rewrite whose unset fields are
  // empty.
  void document(const char* fetr, const char* fldo, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex(fetr);
  }
  // Deleting a record only marks it, so the counts in these tests leave out the marked ones.
  std::vector<std::map<std::string, Value>> live(const char* alias) {
    std::vector<std::map<std::string, Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }

  // The order of these members matters: `numbering` and `writer` are built with the session, the
  // messages and the state, which must be constructed before them and destroyed after them.
  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  Numbering numbering{session, messages, state};
  HeaderWriter writer{
      session, messages, state, numbering,
      HeaderSettings{.docuser = "ana", .seriafa = "TVL", .today = [] { return kToday; }}};
};

TEST_F(HeaderWriterTest, DefaultsPerKind) {
  struct Case {
    const char* fetr;
    const char* fldo;
    const char* flpl;
    int dest, surs;
    const char* supl;
    const char* srdo;
  } cases[] = {
      {"re", "AA", "", 0, 7, "0", ""},           {"rp", "AA", "", 0, 7, "0", ""},
      {"ti", "AA", "", 0, 7, "0", ""},           {"va", "AV", "", 5, 0, "0", ""},
      {"to", "AV", "", 5, 0, "0", ""},           {"co", "AV", "", 5, 0, "0", ""},
      {"va", "FA", "BO", 5, 0, "119.01", "TVL"}, {"vr", "FA", "CR", 5, 7, "119.01", "TVL"},
      {"va", "FA", "OP", 5, 0, "0", "TVL"},      {"vr", "AV", "BO", 5, 7, "119.01", ""},
      {"ts", "FA", "BO", 5, 7, "0", ""},
  };
  // Destination 5 and source 7 are set before each call, so a 0 afterwards was written by fdmems
  // and a 5 or 7 was left alone. The paid sum is 100.005 + 19.004 = 119.009, rounded to 119.01.
  // The "ts" row has the form and the payment of a paid sale but not its kind, so it gets neither
  // sum nor series.
  for (const Case& c : cases) {
    document(c.fetr, c.fldo, 1);
    state.doc.dest = 5;
    state.doc.surs = 7;
    state.doc.flpl = c.flpl;
    state.doc.vtftva = dec("100.005");
    state.doc.vttva = dec("19.004");
    writer.fdmems();
    SCOPED_TRACE(std::string(c.fetr) + " " + c.fldo + " " + c.flpl);
    EXPECT_EQ(state.doc.dest, rt::Decimal(c.dest));
    EXPECT_EQ(state.doc.surs, rt::Decimal(c.surs));
    EXPECT_EQ(state.doc.supl, dec(c.supl));
    EXPECT_EQ(state.doc.srdo, c.srdo);
  }
}

TEST_F(HeaderWriterTest, InsertsOnceThenRewritesByTheDocumentKey) {
  document("va", "FA", 12);
  state.doc.nota = "PRIMA";
  state.doc.ccod = 44;
  state.doc.disc = dec("2.5");
  ASSERT_TRUE(*writer.updfsd());
  document("va", "FA", 13);  // another document beside it
  ASSERT_TRUE(*writer.updfsd());
  document("va", "FA", 12);
  state.doc.nota = "A DOUA";
  ASSERT_TRUE(*writer.updfsd());
  auto rows = live("fisdoc");
  ASSERT_EQ(rows.size(), 2u);
  auto& h = rows[0];
  EXPECT_EQ(h["nrdo"].number(), rt::Decimal(12));
  EXPECT_EQ(trimmed(h["nota"].text()), "A DOUA");
  // Fields the caller did not set on the rewrite are written empty; the creation stays.
  EXPECT_EQ(h["disc"].number(), rt::Decimal(0));
  EXPECT_EQ(h["datacreat"].date(), kToday);
  EXPECT_EQ(trimmed(h["docuser"].text()), "ana");
  EXPECT_EQ(trimmed(h["srdo"].text()), "TVL");
}

// A station stopped between a blank record and its values would leave a header of no kind
// and no number: a new header is one write of the whole record.
TEST_F(HeaderWriterTest, ANewHeaderIsAppendedInOneWriteOfTheWholeRecord) {
  document("va", "FA", 12);
  state.doc.nota = "PRIMA";
  rt::WorkArea* a = session.area("fisdoc");
  ASSERT_NE(a, nullptr);
  // Read after the state is filled and right before the call, so the rise of one belongs to updfsd
  // alone.
  const uint64_t before = a->write_generation();
  ASSERT_TRUE(*writer.updfsd());
  EXPECT_EQ(a->write_generation(), before + 1);
  auto rows = live("fisdoc");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(trimmed(rows[0]["fetr"].text()), "va");
  EXPECT_EQ(rows[0]["nrdo"].number(), rt::Decimal(12));
  EXPECT_EQ(trimmed(rows[0]["nota"].text()), "PRIMA");
}

TEST_F(HeaderWriterTest, AnOlderCreationDateIsKept) {
  document("re", "AA", 3);
  // A date other than today is given here, so the check tells a kept date from the default.
  state.doc.datacreat = *rt::Date::from_dtos("20261120");
  ASSERT_TRUE(*writer.updfsd());
  EXPECT_EQ(live("fisdoc")[0]["datacreat"].date(), *rt::Date::from_dtos("20261120"));
}

TEST_F(HeaderWriterTest, ExtensionRowsOfFcAndRx) {
  struct Case {
    const char* fetr;
    size_t fdfc, fisdrx;
  } cases[] = {{"fc", 1, 0}, {"rx", 1, 1}, {"re", 1, 1}};
  // The tables are not emptied between the cases, so the expected counts add up: "rx" still sees
  // the row of "fc", and "re", which adds none, sees one row of each.
  for (const Case& c : cases) {
    document(c.fetr, "AA", 8);
    ASSERT_TRUE(*writer.updfsd());
    ASSERT_TRUE(*writer.updfsd());  // a rewrite adds none
    EXPECT_EQ(live("fdfc").size(), c.fdfc) << c.fetr;
    EXPECT_EQ(live("fisdrx").size(), c.fisdrx) << c.fetr;
  }
  auto fc = live("fdfc")[0];
  EXPECT_EQ(fc["fetr"].text(), "fc");
  EXPECT_EQ(fc["nrdo"].number(), rt::Decimal(8));
}

TEST_F(HeaderWriterTest, FlowFramePage2FollowsAnInsertOnly) {
  struct Frames : FlowFrames {
    bool page2 = true;
    bool answer = true;
    std::vector<std::string> calls;
    bool shows_page2() const override { return page2; }
    bool of2f_(std::string_view a) override {
      calls.emplace_back(a);
      return answer;
    }
  } frames;
  // The writer is given a pointer, so `frames` must live as long as updfsd is called with it.
  writer.set_frames(&frames);
  document("re", "AA", 1);
  ASSERT_TRUE(*writer.updfsd());
  EXPECT_EQ(frames.calls, (std::vector<std::string>{"addfsd1", "addfsd2"}));
  // The second write finds the header and rewrites it, so the frame is not called again and the
  // count stays at 2.
  ASSERT_TRUE(*writer.updfsd());
  EXPECT_EQ(frames.calls.size(), 2u);
  frames.answer = false;
  document("re", "AA", 2);
  auto r = writer.updfsd();
  // A refusal is an answer, not an error: the result holds a value, and that value is false.
  ASSERT_TRUE(r);
  EXPECT_FALSE(*r);
}

TEST_F(HeaderWriterTest, AHeaderTheFlowRefusesIsTakenBackWithItsExtensionRow) {
  struct Frames : FlowFrames {
    std::string refuse;
    bool shows_page2() const override { return true; }
    bool of2f_(std::string_view a) override { return a != refuse; }
  } frames;
  writer.set_frames(&frames);
  // `refuse` is still empty and matches neither step, so this header and its fdfc row stand. They
  // are the one row of each table that the cases below must leave in place.
  document("fc", "AA", 1);  // a document that stays
  ASSERT_TRUE(*writer.updfsd());
  struct Case {
    const char* fetr;
    const char* refuse;
  } cases[] = {{"fc", "addfsd1"}, {"fc", "addfsd2"}, {"rx", "addfsd1"}, {"re", "addfsd2"}};
  // Refusing "addfsd2" covers the take-back after the first step was already accepted. "rx" checks
  // the other extension table, and "re" a header that has no extension row at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fetr) + " " + c.refuse);
    frames.refuse = c.refuse;
    document(c.fetr, "AA", 2);
    auto r = writer.updfsd();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(*r);
    EXPECT_EQ(live("fisdoc").size(), 1u);
    EXPECT_EQ(live("fdfc").size(), 1u);
    EXPECT_EQ(live("fisdrx").size(), 0u);
    // The state still carries document 2, so this asks for the refused header and not for the one
    // that stays.
    EXPECT_FALSE(*writer.exists());
  }
  // The number is free again: the next try writes it whole.
  frames.refuse.clear();
  document("fc", "AA", 2);
  ASSERT_TRUE(*writer.updfsd());
  EXPECT_EQ(live("fisdoc").size(), 2u);
  EXPECT_EQ(live("fdfc").size(), 2u);
}

TEST_F(HeaderWriterTest, ANumberTakenMeanwhileGivesTheNextFreeOneWithAMessage) {
  test::kind_row(session, "re", "AA");
  document("re", "AA", 5);
  {
    // another station's document 5, written by that station's writer
    Numbering theirs{session, messages, state};
    HeaderWriter other{session, messages, state, theirs, HeaderSettings{}};
    ASSERT_TRUE(*other.updfsd());
  }
  // The other writer worked on the same state, so document 5 is set up anew before this station's
  // turn. The note is what tells the two headers apart below.
  document("re", "AA", 5);
  state.doc.nota = "AL MEU";
  auto r = writer.new_header();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(6));
  // A search from position 0 that answers 0 is a test of the beginning: the message may go on
  // after the renumbering text.
  EXPECT_EQ(messages.texts("ww").back().rfind(renumbered_text(5, 6), 0), 0u);
  auto rows = live("fisdoc");
  ASSERT_EQ(rows.size(), 2u);
  // The empty note shows that the other station's header was not written over with this document's
  // values.
  EXPECT_EQ(trimmed(rows[0]["nota"].text()), "");
  EXPECT_EQ(trimmed(rows[1]["nota"].text()), "AL MEU");
}

// The line writer's new-document step writes the header; a refused first line removes it.
struct HeaderSteps : Hooks {
  HeaderWriter& w;
  explicit HeaderSteps(HeaderWriter& writer) : w(writer) {}
  rt::Result<bool> new_document(State&) override { return w.new_header(); }
  // The hook returns nothing, so the status of the removal is dropped here; the test looks at the
  // outcome through exists().
  void first_line_refused(State&) override { (void)w.remove_new_header(); }
};

TEST_F(HeaderWriterTest, ANewDocumentsHeaderStandsOnlyWithItsFirstLine) {
  test::add_article(session, 10);
  StockSettings st;
  st.layout = test::lot_layout();
  Stock stock(session, messages, state, st);
  data::NetworkStatus status(session, messages, data::StationId{"PC1#ana", 0});
  ASSERT_TRUE(status.ini(dpath));
  WriterSettings ws;
  ws.dpath = dpath;
  LineWriter lines(session, messages, state, stock, &status, ws);
  HeaderSteps steps(writer);
  lines.set_hooks(&steps);
  test::kind_row(session, "re", "AA");
  struct Case {
    int artnr;
    bool written;
  } cases[] = {{999, false}, {10, true}};  // 999 is no article: the receipt is refused
  // The refused save comes first and uses the same number 1 as the accepted one. A header left
  // behind by it would show at once in exists(), and again in the final count of one header and
  // one line.
  for (const Case& c : cases) {
    document("re", "AA", 1);
    state.line = Line{};
    state.line.artnr = c.artnr;
    state.line.cant = 2;
    state.line.prun = 3;
    state.line.lp = 1;
    LineResult r = lines.save();
    EXPECT_EQ(r.written, c.written) << c.artnr << ": " << r.message;
    auto exists = writer.exists();
    ASSERT_TRUE(exists);
    EXPECT_EQ(*exists, c.written) << c.artnr;
  }
  EXPECT_EQ(live("fisdoc").size(), 1u);
  EXPECT_EQ(live("tran").size(), 1u);
}

}  // namespace
}  // namespace trans
