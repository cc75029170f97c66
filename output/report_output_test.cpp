/*
 * Drives parse_pdest, grepo, lisv and supplier_join over layout files in a temporary folder and a
 * device that only records, then checks what was called, written and reported. The fixture has a
 * cursor of three rows and one small layout saved for two platforms, graphical and character-mode.
 * Its detail field calls cnt(), which raises a counter, so the counter tells how many rows were
 * evaluated and also shows in the printed text. Within one test, repeated runs share that counter
 * and the message log, so later expectations build on earlier runs.
 */
#include "output/report_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/session/work_area.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

// Turns each device call into one string, so a test can compare the destination, printer, copies
// and page kind at once. In "print  x1 g" the two blanks stand around an empty printer name.
class RecordingDevice : public PageDevice {
 public:
  std::vector<std::string> calls;
  int pages = 0;
  rt::Status preview(const Pages& p, const std::string& title) override {
    calls.push_back("preview " + title);
    pages = static_cast<int>(p.pages.size());
    return {};
  }
  rt::Status print(const Pages& p, const std::string& printer, int copies) override {
    calls.push_back(fmt::format("print {} x{} {}", printer, copies, p.graphical ? "g" : "t"));
    pages = static_cast<int>(p.pages.size());
    return {};
  }
  void show_text_file(const std::filesystem::path& file) override {
    calls.push_back("show " + file.filename().string());
  }
};

std::string read(const std::filesystem::path& f) {
  // Binary mode keeps the line ends and form feeds as they were written, so the tests compare
  // exact bytes.
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `%s` is a marker that write_layout replaces, not a printf format. `cod` is padded to 4
// characters and the count takes 3, so the first row reads "R1  " plus "  1". `tot` ends at 1 + 2
// + 3 = 6 and is kept.
constexpr const char* kLayout = R"X(<report platform="%s">
  <variable name="tot" value="val" calc="sum" keep="true"/>
  <band type="detail" height="1"><field w="20" expr="cod+str(cnt(),3)"/></band>
</report>)X";

class ReportOutputTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The request has no module functions, so cnt() is found through the session in this outer
    // scope.
    session.set_outer(&caller);
    caller.functions["cnt"] = [this](const rt::ExternalCall&) -> rt::Result<rt::Value> {
      return rt::Value::numeric(++calls);
    };
    ASSERT_TRUE(session.create_cursor("c", "cod C(4), val N(6,2)").is_ok());
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(session.insert_into("c", {{"cod", rt::Value::character("R" + std::to_string(i))},
                                            {"val", rt::Value::numeric(i)}}));
    ASSERT_TRUE(session.select("c"));
    std::filesystem::create_directories(dir() / "repo");
    std::filesystem::create_directories(dir() / "sess");
    write_layout("lst", "WINDOWS");
    write_layout("lstdos", "DOS");
    r.session = &session;
    r.messages = &messages;
    r.device = &device;
    r.rpath = (dir() / "repo").string() + "/";
    // The blanks make each test that keeps this name depend on grepo trimming it.
    r.repof = " lst ";
    r.session_folder = dir() / "sess";
    r.hand_back = [this](const std::string& n, const rt::Value& v) { caller.vars[n] = v; };
  }
  void write_layout(const std::string& name, const std::string& platform) {
    std::string xml = kLayout;
    xml.replace(xml.find("%s"), 2, platform);
    std::ofstream(dir() / "repo" / (name + ".rlx")) << xml;
  }

  // Declared before `session`, which is given its address, so it is destroyed after it.
  rt::test::MapResolver caller;
  rt::Session session;
  lib::ScriptedMessages messages;
  RecordingDevice device;
  ReportRequest r;
  // Raised by cnt(), and separate from `device.calls`, which lists what the device was asked to
  // do.
  int calls = 0;
};

TEST(ParsePdestTest, WordsInAnyOrder) {
  struct Case {
    const char* pdest;
    bool ok, preview = false, file = false, print = false, noej = false, noco = false;
  } cases[] = {
      {"prev", true, true, false, false, false, false},
      {"PREV", true, true, false, false, false, false},
      {"to file", true, false, true, false, false, false},
      {"to prin", true, false, false, true, false, false},
      {"to print", true, false, false, true, false, false},
      {"noco noej to print", true, false, false, true, true, true},
      {" noej to print noco", true, false, false, true, true, true},
      {"noej  TO  FILE", true, false, true, false, true, false},
      {"", false, false, false, false, false, false},
      {"noej", false, false, false, false, false, false},
      {"prev to file", false, false, false, false, false, false},
      {"to", false, false, false, false, false, false},
      {"to screen", false, false, false, false, false, false},
      {"printer", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    auto d = parse_pdest(c.pdest);
    // Must stop the test on a mismatch, because the lines below read the error or the value that
    // `ok` promises.
    ASSERT_EQ(d.is_ok(), c.ok) << "'" << c.pdest << "'";
    if (!c.ok) {
      EXPECT_NE(d.error().message.find(text::kUnknownDestination), std::string::npos);
      continue;
    }
    EXPECT_EQ(d->preview, c.preview) << c.pdest;
    EXPECT_EQ(d->to_file, c.file) << c.pdest;
    EXPECT_EQ(d->to_print, c.print) << c.pdest;
    EXPECT_EQ(d->noej, c.noej) << c.pdest;
    EXPECT_EQ(d->noco, c.noco) << c.pdest;
  }
}

TEST_F(ReportOutputTest, PreviewRunsEachRowOnceAndHandsBackKeptValues) {
  r.pdest = "prev";
  auto done = grepo(r);
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  EXPECT_EQ(device.calls, std::vector<std::string>{"preview lst"});
  // Three rows give three evaluations; a second pass over the table would make it six.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(caller.vars["tot"].number(), rt::Decimal(6));
}

TEST_F(ReportOutputTest, LisvChoosesTheDestinationFromLla) {
  // Each case gives the button and `lla` and expects an answer and the first device call. An empty
  // `call` means that the device must not be used.
  struct Case {
    int button, lla;
    const char* repof;
    LisvAnswer answer;
    const char* call;
  } cases[] = {
      {2, 1, "lst", LisvAnswer::Closed, ""},
      {1, 1, "lst", LisvAnswer::Printed, "preview lst"},
      {1, 2, "lst", LisvAnswer::Printed, "print  x1 g"},
      {1, 2, "lstdos", LisvAnswer::Printed, "print  x1 t"},
      {1, 3, "lstdos", LisvAnswer::Printed, "show lstdos.txt"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, since only the first recorded call is compared and an earlier one
    // would stand in its place.
    device.calls.clear();
    r.lla = c.lla;
    r.repof = c.repof;
    EXPECT_EQ(lisv(r, c.button), c.answer) << c.lla;
    EXPECT_EQ(device.calls.empty() ? "" : device.calls[0], std::string(c.call)) << c.lla;
  }
  // Four runs, each row once: the last one counted 10 to 12. "in fisier text" leaves the text
  // in the session folder, with its last form feed.
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(read(dir() / "sess" / "lstdos.txt"), "R1   10\r\nR2   11\r\nR3   12\r\n\f");
}

TEST_F(ReportOutputTest, PrinterMessageIsShownWhilePrinting) {
  // `lla` 2 leads to the printer, the one destination whose path shows `msg`.
  r.lla = 2;
  r.msg = "Se listeaza...";
  EXPECT_EQ(lisv(r, 1), LisvAnswer::Printed);
  const auto ww = messages.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_EQ(ww[0], "Se listeaza...");
}

TEST_F(ReportOutputTest, OtherPortsWriteTheTextToTheStationsPortMap) {
  r.port_map["LPT1"] = dir() / "lpt1.out";
  r.repof = "lstdos";
  r.pdest = " noej to print noco";
  auto done = grepo(r, "lpt1");
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  // `noej` leaves out the last form feed, so the text ends with the line end of row three. The
  // port was given in lower case and still found its upper-case key.
  EXPECT_EQ(read(dir() / "lpt1.out"), "R1    1\r\nR2    2\r\nR3    3\r\n");
  // Two copies both reach the port's file; a new print replaces what an earlier one left.
  r.pdest = " noej to print";
  r.copies = 2;
  ASSERT_TRUE(grepo(r, "lpt1").is_ok());
  // The halves match only if the report ran once and its pages were written twice. A second run
  // would go on counting, with 7 to 9 in the second half against 4 to 6 in the first. Six line
  // ends also show that the three lines of the first print are gone.
  const std::string two = read(dir() / "lpt1.out");
  ASSERT_EQ(two.size() % 2, 0u);
  EXPECT_EQ(two.substr(0, two.size() / 2), two.substr(two.size() / 2)) << two;
  EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 6) << two;
  r.copies = 1;
  ASSERT_TRUE(grepo(r, "lpt1").is_ok());
  const std::string one = read(dir() / "lpt1.out");
  // Three lines and not nine: a new print does not add to the two copies before it.
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 3) << one;
  r.pdest = "to print";
  auto unknown = grepo(r, "LPT2");
  ASSERT_FALSE(unknown.is_ok());
  EXPECT_EQ(messages.texts("warn").back(), std::string(text::kUnknownPort) + "LPT2");
}

TEST_F(ReportOutputTest, PdfReplacesThePreviewAndAMissingFolderIsReported) {
  shell::PrintContext ctx;
  ctx.ppath = dir().string() + "/";
  shell::PrSettings ps("LisFv", ctx);
  ps.set_topdf(true);
  // The slash cannot stand in a file name; the checks at the end expect pdfdoc() to give a name
  // without it.
  ps.set_pdfdoc("Factura 12/2026");
  shell::PrintWindow window;
  window.ps = &ps;
  r.window = &window;
  r.pdest = "prev";
  auto missing = grepo(r);
  ASSERT_FALSE(missing.is_ok());
  EXPECT_EQ(messages.texts("warn").back(), text::kNoPdfPath);
  // Still zero, because the folder is checked before the report runs. The same holds for the
  // folder that does not exist.
  EXPECT_EQ(calls, 0);
  r.pdf_path = "c:\\pdfk\\";
  auto no_folder = grepo(r);
  ASSERT_FALSE(no_folder.is_ok());
  EXPECT_EQ(messages.texts("warn").back(), std::string(text::kNoPdfFolder) + "c:\\pdfk\\");
  EXPECT_EQ(calls, 0);

  // The folder as a Windows path names the same folder here.
  std::filesystem::create_directories(dir() / "pdf");
  // Asked for in upper case and with backslashes, while the folder on disk is "pdf"; the parent
  // path checked below shows that both differences are mapped.
  r.pdf_path = (dir() / "PDF").string();
  std::replace(r.pdf_path.begin(), r.pdf_path.end(), '/', '\\');
  r.pdf_path += "\\";
  int hooked = 0;
  r.pdf_security = [&](HPDF_Doc) -> rt::Status {
    ++hooked;
    return {};
  };
  auto done = grepo(r);
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  EXPECT_TRUE(device.calls.empty());
  // The security hook runs once for the one file written.
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(done->file.parent_path(), dir() / "pdf");
  EXPECT_EQ(done->file.filename().string(), ps.pdfdoc() + ".pdf");
  EXPECT_EQ(done->file.filename().string().find('/'), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(done->file));
}

TEST_F(ReportOutputTest, BrokenLayoutOrRangePrintsNothingAndSaysWhy) {
  std::ofstream(dir() / "repo" / "rau.rlx")
      << "<report><band type=\"detail\"><field expr=\"cod +\"/></band></report>";
  // The cases are an unfinished field expression, an unfinished FOR condition, a range word that
  // is neither FOR nor WHILE, and a layout with no file. Each must leave its own clue in the
  // warning.
  struct Case {
    const char* repof;
    const char* range;
    const char* says;
  } cases[] = {
      {"rau", "", "cod +"},
      {"lst", "FOR val >", "domeniul"},
      {"lst", "REST", "REST"},
      {"nuexista", "", "nuexista.rlx"},
  };
  for (const Case& c : cases) {
    r.repof = c.repof;
    r.range = c.range;
    r.pdest = "prev";
    device.calls.clear();
    auto done = grepo(r);
    ASSERT_FALSE(done.is_ok()) << c.repof;
    EXPECT_TRUE(device.calls.empty());
    // The log grows from case to case, so the last warning is the one from this run.
    EXPECT_NE(messages.texts("warn").back().find(c.says), std::string::npos)
        << messages.texts("warn").back();
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(ReportOutputTest, ExportersTakeTheLayoutsExportFieldsAndTheSupplierJoin) {
  // The fields stand in the file at x 5000, 100 and 9000. The checks below expect COD_ART before
  // DUBLU, so the columns follow x and not the file's order, and the field without `export` gives
  // no column.
  std::ofstream(dir() / "repo" / "exp.rlx")
      << "<report><band type=\"detail\" height=\"1800\">"
         "<field x=\"5000\" w=\"100\" expr=\"val*2\" export=\"dublu\"/>"
         "<field x=\"100\" w=\"100\" expr=\"cod\" export=\"cod_art\"/>"
         "<field x=\"9000\" w=\"100\" expr=\"val\"/></band></report>";
  std::filesystem::create_directories(dir() / "pdf");
  shell::PrintContext ctx;
  ctx.ppath = dir().string() + "/";
  ctx.pdf_path = (dir() / "pdf").string() + "/";
  ctx.fldo = "FA";
  shell::PrSettings ps("LisExp", ctx);
  ps.set_todbf(true);
  ps.ltodbf().from = "c";
  ps.ltodbf().wher.clear();
  ps.ltodbf().ordby = "cod";
  shell::PrintWindow window;
  window.ps = &ps;
  r.window = &window;
  r.repof = "exp";
  r.pdest = "prev";
  auto done = grepo(r);
  ASSERT_TRUE(done.is_ok()) << done.error().message;
  auto exported =
      session.use((dir() / "pdf" / "FA.dbf").string(),
                  rt::UseOptions::again_in_free_area("fa", rt::dbf::OpenMode::ReadOnly));
  ASSERT_TRUE(exported.is_ok()) << exported.error().message;
  rt::WorkArea& fa = **exported;
  ASSERT_EQ(fa.fcount(), 2u);
  EXPECT_EQ(fa.field(0), "COD_ART");
  EXPECT_EQ(fa.field(1), "DUBLU");
  EXPECT_EQ(fa.reccount(), 3u);
  ASSERT_TRUE(fa.go(3));
  // The third row has `val` 3, so `val*2` is 6.
  EXPECT_EQ(fa.value("dublu")->number(), rt::Decimal(6));
  ASSERT_TRUE(session.close("fa"));
  // The report runs over the selected area, so `c` must be selected again before the next run.
  ASSERT_TRUE(session.select("c"));

  // For a kind with supplier codes the exporter reads through the supplier-code table; here
  // it is missing, so the export and the report stop, and the exporter's source stays as it was.
  r.supplier_code = 5;
  auto joined = grepo(r);
  ASSERT_FALSE(joined.is_ok());
  EXPECT_NE(messages.texts("warn").back().find("fukod"), std::string::npos)
      << messages.texts("warn").back();
  // The join was added only for the run, so the source is "c" again even though the export failed.
  EXPECT_EQ(ps.ltodbf().from, "c");
}

TEST(SupplierJoinTest, JoinsTheCurrentSuppliersCodes) {
  EXPECT_EQ(supplier_join(false, 42),
            " LEFT JOIN fukod ON fukod.artnr = tran.artnr AND fukod.codi = 42");
  EXPECT_EQ(supplier_join(true, 7),
            " LEFT JOIN fukod ON fukod.artnr = trann.artnr AND fukod.codi = 7");
}

}  // namespace
}  // namespace output
