// The line writer with the document's steps: the header follows its lines and the kind's last
// number never stays behind a saved document.
#include "transactions/document_writer/document_steps.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/deletion.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

using rt::Value;

// Wires one line writer to the document's steps over local tables in a temporary directory. A test
// starts a document with sale(), gives it a number, saves lines with line() and then reads the
// tables back.
class DocumentStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    test::add_article(session, 10);
    test::kind_row(session, "va", "FA", " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    lines.set_hooks(&steps);
  }
  // Saves one line of article 10 at 19 percent VAT. The assertion leaves only this function, so
  // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
  void line(const char* cant, const char* prva) {
    state.line = Line{};
    state.line.artnr = 10;
    state.line.cant = *rt::Decimal::parse(cant);
    state.line.prva = *rt::Decimal::parse(prva);
    state.line.prun = 2;
    state.line.tva = 19;
    state.line.lp = 1;
    const LineResult r = lines.save();
    ASSERT_TRUE(r.written) << r.message;
  }
  // A deleted record stays in the table with its mark, so the marked ones are left out here.
  std::vector<std::map<std::string, Value>> live(const char* alias) {
    std::vector<std::map<std::string, Value>> out;
    for (auto& r : test::rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }
  // ASSERT cannot be used in a function that returns a value; the empty text makes the caller's
  // comparison fail instead.
  std::string trmx() {
    auto rs = numbering.rows("va");
    EXPECT_TRUE(rs && !rs->empty());
    return rs && !rs->empty() ? (*rs)[0].trmx.to_string(0) : "";
  }
  // The fresh Document drops the previous number, so a test sets or proposes one next. With "BO"
  // the header writer computes `supl` from the totals.
  void sale() {
    state.doc = Document{};
    state.doc.fetr = "va";
    state.doc.fldo = "FA";
    state.doc.flpl = "BO";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex("va");
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  StockSettings stock_settings = [] {
    StockSettings s;
    s.layout = test::lot_layout(test::document_profile());
    return s;
  }();
  Stock stock{session, messages, state, stock_settings};
  // The path is built from `dir` again because `dpath` is still empty while the members are
  // initialized; SetUp fills it later.
  WriterSettings writer_settings = [this] {
    WriterSettings w;
    w.dpath = dir.path().string() + "/";
    return w;
  }();
  LineWriter lines{session, messages, state, stock, &status, writer_settings};
  // The order of declaration matters: numbering comes before the header writer that uses it, and
  // both, with the totals, before the steps.
  Numbering numbering{session, messages, state};
  HeaderWriter headers{session, messages, state, numbering, HeaderSettings{}};
  Totals totals{session, state};
  DocumentSteps steps{headers, totals, numbering};
};

TEST_F(DocumentStepsTest, TheHeaderFollowsItsLinesAndTheLastNumberTheDocument) {
  sale();
  ASSERT_TRUE(*numbering.inrdo());
  ASSERT_NO_FATAL_FAILURE(line("2", "10"));
  ASSERT_EQ(live("fisdoc").size(), 1u);
  // 2 at 10 is 20, plus 19 percent VAT of 3.80.
  EXPECT_EQ(live("fisdoc")[0]["supl"].number(), *rt::Decimal::parse("23.80"));
  ASSERT_NO_FATAL_FAILURE(line("1", "5"));
  EXPECT_EQ(live("fisdoc").size(), 1u);
  // The second line rewrites the same header: 20 and 5 make 25, plus 4.75 VAT.
  EXPECT_EQ(live("fisdoc")[0]["supl"].number(), *rt::Decimal::parse("29.75"));
  EXPECT_EQ(state.doc.vtfac, *rt::Decimal::parse("29.75"));
  EXPECT_EQ(trmx(), "1");
  sale();
  state.doc.nrdo = 50;  // a number typed by the user
  ASSERT_NO_FATAL_FAILURE(line("1", "1"));
  // Saving under a typed number lifts the last number from 1 straight to 50, so the next proposal
  // is 51.
  EXPECT_EQ(trmx(), "50");
  sale();
  ASSERT_TRUE(numbering.inrmx());
  ASSERT_TRUE(*numbering.inrdo());
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(51));
}

TEST_F(DocumentStepsTest, RemovingTheLinesNeverWritesTheHeaderBack) {
  sale();
  state.doc.nrdo = 3;
  ASSERT_NO_FATAL_FAILURE(line("2", "10"));
  ASSERT_NO_FATAL_FAILURE(line("1", "5"));
  // The removal works through the line writer that has the steps attached, so a step that wrote
  // the header again after a line went would leave a live header below.
  DocumentRemoval removal(session, messages, state, lines);
  auto r = removal.remove();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  EXPECT_TRUE(live("fisdoc").empty());
  EXPECT_TRUE(live("tran").empty());
}

}  // namespace
}  // namespace trans
