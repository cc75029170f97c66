// dorepo on local tables: the configuration row gives report, port and copies; a form without
// a report prints nothing; the balance is refreshed before final sales; and the printed and
// validated marks follow the destination, the proforma and delivery-note choices and the kind,
// written whole or not at all.
#include "printing/reports/dorepo.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/messages/scripted_messages.h"
#include "printing/reports/dorepo_run.h"
#include "printing/reports/test_print_reports.h"

namespace printing {
namespace {

using rt::Value;

// Checks the decision alone, with no tables or printing. The last three values of each case are
// the expected printed, listat and vali. The lower-case "cr" case is a reprint: it wants vali but
// no new listat, and shows that the form is compared without regard to case.
TEST(PrintMarks, DestinationProformaFacuavAndKindDecideTheMarks) {
  using P = PrintedTo;
  struct Case {
    P to;
    bool proforma, facuav;
    const char* form;
    bool tampon, at_print, already;
    MarkDecision want;
  } cases[] = {
      {P::Screen, false, false, "FA", false, false, false, {false, false, false}},
      {P::ScreenPdf, false, false, "FA", false, false, false, {true, true, false}},
      {P::Printer, false, false, "FA", false, false, false, {true, true, false}},
      {P::PrinterPdf, false, false, "FA", false, false, false, {true, true, false}},
      {P::Printer, true, false, "FA", false, false, false, {true, false, false}},
      {P::Printer, false, true, "FA", true, true, false, {true, false, false}},
      {P::Printer, false, false, "FA", false, false, true, {true, false, false}},
      {P::Printer, false, false, "BO", false, false, false, {true, true, true}},
      {P::Printer, false, false, "cr", false, false, true, {true, false, true}},
      {P::PrinterPdf, false, false, "BO", false, false, false, {true, true, false}},
      {P::ScreenPdf, false, false, "FA", true, false, false, {true, true, false}},
      {P::Printer, false, false, "FA", true, false, false, {true, true, true}},
      {P::ScreenPdf, false, false, "AV", false, true, false, {true, true, true}},
      {P::Screen, false, false, "AV", true, true, false, {false, false, false}},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Filled by position, so the values must follow the field order of MarkCase. The kind is a
    // fixed "va" because print_marks does not read it; a kind's effect arrives through at_print.
    MarkCase mc{c.to, c.proforma, c.facuav, "va", c.form, c.tampon, c.at_print, c.already};
    EXPECT_EQ(print_marks(mc), c.want) << "case " << i;
    ++i;
  }
}

// Here headers and configuration rows are both local tables in one session. header() stores a
// document and document() describes it in the state; a test needs both, with the same key, before
// dorepo can find and mark the header.
class DorepoTest : public ::testing::Test {
 protected:
  // Tables are created on disk, then opened in the session, and only then get rows. Each of the
  // five forms receives a row for type " " with two copies, which is where the "x2" expected by
  // later tests comes from.
  void SetUp() override {
    dpath = dir.path().string() + "/";
    rpath = dpath + "rap/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::make_confdrs(dpath, trans::test::document_profile()));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session, dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_confdrs(session, dpath));
    test::write_file(rpath + "lisdoc.rlx", test::kDocumentLayout);
    std::filesystem::create_directories(dpath + "pdf");
    for (const char* form : {"FA", "BO", "CR", "BP", "AV"})
      ASSERT_NO_FATAL_FAILURE(test::confdrs_row(session, form, " ", "lisdoc", "win", 2));
  }
  // The client code 44 is the same one document() puts in the state. The type is stored as " ",
  // and a test that needs another configuration row changes only the state's tipd.
  void header(const char* kind, const char* form, int nrdo, bool tampon = false,
              bool listat = false, const char* user = "") {
    ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character(kind)},
                                               {"fldo", Value::character(form)},
                                               {"nrdo", Value::numeric(nrdo)},
                                               {"dest", Value::numeric(44)},
                                               {"tipd", Value::character(" ")},
                                               {"tampon", Value::logical(tampon)},
                                               {"listat", Value::logical(listat)},
                                               {"docuser", Value::character(user)}}));
  }
  // Deleted records are passed over. A missing header is reported as a failure without stopping
  // the test, and the caller then gets an empty map.
  std::map<std::string, Value> stored(int nrdo) {
    for (auto& r : trans::test::rows(session, "fisdoc")) {
      if (!r["*deleted"].logical() && r["nrdo"].number() == rt::Decimal(nrdo)) return r;
    }
    ADD_FAILURE() << "no header " << nrdo;
    return {};
  }
  // Leaves repof empty, so the report has to come from the configuration row.
  DorepoCall call(const char* pdest, bool pdf) {
    DorepoCall c;
    c.request.session = &session;
    c.request.messages = &messages;
    c.request.device = &device;
    c.request.rpath = rpath;
    c.request.pdest = pdest;
    c.request.pdf_path = dpath + "pdf/";
    window.topdf = pdf;
    c.request.window = &window;
    return c;
  }
  // Fills only the state and writes no header. The flags are cleared because one state serves
  // several documents in a test, and `fisdoc` is selected so that the report has a cursor to run
  // on.
  void document(const char* kind, const char* form, int nrdo) {
    state.doc.fetr = kind;
    state.doc.fldo = form;
    state.doc.nrdo = rt::Decimal(nrdo);
    state.doc.dest = rt::Decimal(44);
    state.doc.tipd = " ";
    state.doc.listat = false;
    state.doc.vali = false;
    (void)session.select("fisdoc");
  }
  // The hook records each client code instead of updating anything, so a test can see whether and
  // for whom it was called. Only kind "to" is validated at print.
  Dorepo::Settings settings() {
    Dorepo::Settings s;
    s.user = "ana";
    s.kinds_validated_at_print = {"to"};
    s.balance_update = [this](int64_t cc) { balances.push_back(cc); };
    return s;
  }

  // Declared before the session, so it is destroyed after it, when the session no longer uses the
  // tables in the folder.
  tst::TempDir dir;
  std::string dpath, rpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  test::RecordingDevice device;
  shell::PrintWindow window;
  trans::HeaderMarks marks{session};
  trans::State state;
  std::vector<int64_t> balances;
};

// Runs the shared cases against local tables and, beyond the stored header, checks that the
// state's document carries the same marks as the record.
TEST_F(DorepoTest, TheMarksFollowDestinationProformaFacuavAndKind) {
  Dorepo d(session, messages, marks, settings());
  int nrdo = 100;
  for (const test::PrintCase& c : test::print_cases()) {
    ++nrdo;
    ASSERT_NO_FATAL_FAILURE(header(c.kind, c.form, nrdo, c.tampon));
    document(c.kind, c.form, nrdo);
    DorepoCall dc = call(c.pdest, c.pdf);
    dc.proforma = c.proforma;
    dc.facuav = c.facuav;
    auto r = d.dorepo(state, dc);
    ASSERT_TRUE(r) << c.name << ": " << r.error().message;
    EXPECT_TRUE(r->printed) << c.name;
    auto h = stored(nrdo);
    EXPECT_EQ(h["listat"].logical(), c.listat) << c.name;
    EXPECT_EQ(h["vali"].logical(), c.vali) << c.name;
    // The local field is padded with blanks to its width, so an unstamped header compares as three
    // blanks rather than as an empty string.
    EXPECT_EQ(h["docuser"].text().substr(0, 3), c.listat ? "ana" : "   ") << c.name;
    EXPECT_EQ(state.doc.listat, c.listat) << c.name;
    EXPECT_EQ(state.doc.vali, c.vali) << c.name;
  }
}

TEST_F(DorepoTest, AHeaderAlreadyPrintedKeepsItsStamp) {
  ASSERT_NO_FATAL_FAILURE(header("va", "FA", 7, false, true, "ion"));
  // document() sets the state's listat to false while the stored one is true. The stamp "ion"
  // survives only because dorepo goes by the stored mark.
  document("va", "FA", 7);
  Dorepo d(session, messages, marks, settings());
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(stored(7)["listat"].logical());
  EXPECT_EQ(stored(7)["docuser"].text().substr(0, 3), "ion");
}

// Goes through the configuration rows in turn: two copies in one job, one copy a run, screen and
// PDF, two refusals, and last a row with a port of its own. The device's recorded calls are
// cleared between steps so that each count stands alone.
TEST_F(DorepoTest, TheRowGivesReportPortAndCopiesAndAFormWithoutOneDoesNotPrint) {
  ASSERT_NO_FATAL_FAILURE(header("va", "FA", 8));
  ASSERT_NO_FATAL_FAILURE(header("va", "FX", 9));
  Dorepo d(session, messages, marks, settings());
  document("va", "FA", 8);
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0], "print  x2");
  // dorepo writes the report name it found into the caller's request, so a request used again
  // would bring its own repof.
  EXPECT_EQ(dc.request.repof, "lisdoc");

  // One copy a run ("noco", as the invoice driver prints): a run per configured copy, the
  // header marked once.
  device.calls.clear();
  // Clears only the state's flag. The stored listat stays true from the first print, and that is
  // the one dorepo reads.
  state.doc.listat = false;
  DorepoCall noco = call("noco noej to print", false);
  auto each = d.dorepo(state, noco);
  ASSERT_TRUE(each) << each.error().message;
  EXPECT_EQ(device.calls, (std::vector<std::string>{"print  x1", "print  x1"}));
  EXPECT_TRUE(stored(8)["listat"].logical());
  // The screen and a PDF get the document once.
  for (bool pdf : {false, true}) {
    device.calls.clear();
    // The PDF case asks for one copy a run with a row of two copies, yet dorepo makes a single run
    // because the PDF choice overrides "noco". It reaches no device, hence zero calls, while the
    // preview makes one.
    DorepoCall once = call(pdf ? "noco noej to print" : "prev", pdf);
    ASSERT_TRUE(d.dorepo(state, once));
    EXPECT_EQ(device.calls.size(), pdf ? 0u : 1u) << pdf;
  }
  device.calls.clear();

  // A form without a row, and a row without a report file.
  ASSERT_NO_FATAL_FAILURE(test::confdrs_row(session, "FA", "2", ""));
  // With " " the form "FX" has no row at all. With "2" the form "FA" finds the row just added,
  // whose report file is empty. Both must end in the same message.
  for (const char* tipd : {" ", "2"}) {
    document("va", "FX", 9);
    if (tipd[0] == '2') {
      document("va", "FA", 8);
      state.doc.tipd = tipd;
    }
    DorepoCall none = call("to print", false);
    auto refused = d.dorepo(state, none);
    ASSERT_TRUE(refused) << refused.error().message;
    EXPECT_FALSE(refused->printed);
    // A position of 0 means the shown text begins with the message; more may follow it.
    EXPECT_EQ(messages.texts("ww").back().find(kNoReportFile), 0u) << tipd;
  }
  EXPECT_TRUE(device.calls.empty());
  EXPECT_FALSE(stored(9)["listat"].logical());

  // A port that is not the system printer prints to the device the port map gives it.
  ASSERT_TRUE(session.insert_into("confdrs", {{"fldo", Value::character("AV")},
                                              {"tipd", Value::character("3")},
                                              {"rfile", Value::character("lisdoc")},
                                              {"port", Value::character("lpt1")},
                                              {"nrex", Value::numeric(3)}}));
  ASSERT_NO_FATAL_FAILURE(header("va", "AV", 10));
  document("va", "AV", 10);
  // The type is what leads to the "lpt1" row. With " " the lookup would find the row made in
  // SetUp, with port "win" and two copies instead of three.
  state.doc.tipd = "3";
  DorepoCall port = call("noej to print", false);
  // The map's key is upper-case although the row says "lpt1", so the lookup must not depend on the
  // row's letter case.
  port.request.port_map["LPT1"] = dpath + "lpt1.out";
  auto to_port = d.dorepo(state, port);
  ASSERT_TRUE(to_port) << to_port.error().message;
  EXPECT_EQ(to_port->output.file, dpath + "lpt1.out");
  std::ifstream in(dpath + "lpt1.out", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  auto times = [](const std::string& in, const std::string& what) {
    size_t n = 0;
    for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
    return n;
  };
  // Without "noco" dorepo calls the output once with copies set to 3, and the three copies come
  // from that single job.
  EXPECT_EQ(times(text, "Document AV 10"), 3u) << text;
  // One copy a run: the three runs follow one another on the port's file.
  DorepoCall per_run = call("noco noej to print", false);
  per_run.request.port_map["LPT1"] = dpath + "lpt1.out";
  ASSERT_TRUE(d.dorepo(state, per_run));
  std::ifstream again(dpath + "lpt1.out", std::ios::binary);
  const std::string runs((std::istreambuf_iterator<char>(again)), {});
  // Three and not six: the first run has port_append false and replaces what the earlier print
  // left, and the next two append to it.
  EXPECT_EQ(times(runs, "Document AV 10"), 3u) << runs;
}

// Kind and form must both match: a sale on "BO" and a "to" on "AV" refresh nothing. The preview
// destination shows that the refresh does not wait for a print on paper.
TEST_F(DorepoTest, TheBalanceIsRefreshedBeforeFinalSalesOnly) {
  struct Case {
    const char *kind, *form;
    bool refreshed;
  } cases[] = {{"va", "FA", true},
               {"va", "AV", true},
               {"va", "BO", false},
               {"to", "AV", false},
               {"va", "fa", false}};
  int nrdo = 20;
  for (const Case& c : cases) {
    ++nrdo;
    // SetUp has rows only for upper-case forms, and without a row dorepo would return before it
    // reaches the balance test. The added row makes the empty result come from the exact
    // comparison with "FA".
    if (c.form[0] == 'f') {
      ASSERT_NO_FATAL_FAILURE(test::confdrs_row(session, "fa", " ", "lisdoc"));
    }
    ASSERT_NO_FATAL_FAILURE(header(c.kind, c.form, nrdo));
    document(c.kind, c.form, nrdo);
    balances.clear();
    Dorepo d(session, messages, marks, settings());
    DorepoCall dc = call("prev", false);
    ASSERT_TRUE(d.dorepo(state, dc));
    EXPECT_EQ(balances, c.refreshed ? std::vector<int64_t>{44} : std::vector<int64_t>{})
        << c.kind << " " << c.form;
  }
}

// A "BO" to the printer wants listat and vali at once, so a single refused lock has to hold back
// both, in the table and in the state.
TEST_F(DorepoTest, AHeaderHeldByAnotherStationGetsNeitherMark) {
  ASSERT_NO_FATAL_FAILURE(header("va", "BO", 30));
  rt::Session other;
  rt::UseOptions o;
  o.alias = "fisdoc";
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(trans::test::table_path(dpath, "fisdoc"), o));
  // The test relies on header 30 being record 1, as the header just inserted.
  auto held = other.area("fisdoc")->rlock(1);
  ASSERT_TRUE(held && *held);

  Dorepo d(session, messages, marks, settings());
  document("va", "BO", 30);
  DorepoCall dc = call("to print", false);
  auto r = d.dorepo(state, dc);
  // The report itself runs before the marks are written, so this error concerns the marks and not
  // the print.
  EXPECT_FALSE(r);
  EXPECT_FALSE(state.doc.listat);
  EXPECT_FALSE(state.doc.vali);
  other.area("fisdoc")->unlock();
  auto h = stored(30);
  EXPECT_FALSE(h["listat"].logical());
  EXPECT_FALSE(h["vali"].logical());
}

// Drives dorepo the way a dialog does, through the callback, with a list request in place of a
// hand-made report request.
TEST_F(DorepoTest, APrintDialogsRequestPrintsThroughTheRowAndMarksTheDocument) {
  ASSERT_NO_FATAL_FAILURE(header("va", "FA", 11));
  ASSERT_NO_FATAL_FAILURE(header("va", "FX", 12));
  Dorepo d(session, messages, marks, settings());
  output::ReportContext context;
  context.session = &session;
  context.messages = &messages;
  context.device = &device;
  output::ReportRun run = dorepo_run(d, state, context);
  output::ListRequest list;
  list.rpath = rpath;
  list.pdest = "to print";
  // The report runs on "tran" while the caller stands on `fisdoc`, so the selection really changes
  // and has to be put back.
  list.alias = "tran";
  // Set after the callback was made; it still counts because the callback refers to the state and
  // does not copy it.
  document("va", "FA", 11);
  const int fisdoc = session.selected();
  ASSERT_TRUE(run(list)) << "the configured print";
  // The row's report and copies, the header marked, the caller's selection back.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"print  x2"}));
  EXPECT_TRUE(stored(11)["listat"].logical());
  EXPECT_TRUE(state.doc.listat);
  EXPECT_EQ(session.selected(), fisdoc);

  // A form without a report: told by dorepo, nothing printed, no error for the dialog.
  device.calls.clear();
  document("va", "FX", 12);
  // The same callback is used again for another document. Success here means only that there is no
  // error to show, so the lines below check that nothing was printed.
  ASSERT_TRUE(run(list));
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(messages.texts("ww").back().find(kNoReportFile), 0u);
  EXPECT_FALSE(stored(12)["listat"].logical());
}

}  // namespace
}  // namespace printing
