/*
 * Runs the listing dialogs through the report code and checks what lands on disk: a
 * password-protected PDF, a sheet, a text file, or nothing new when the run is refused or fails.
 * The fixture fills a cursor with three rows, writes a small layout and hands the report a context
 * that points at its own session, messages, device and PDF settings. A dialog or a direct request
 * starts the report, and the tests then look at the files, the recorded messages and the device
 * counter. PDF and sheet contents are read by outside tools, and the tests that need them are
 * skipped where the tools are absent.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdio>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "output/report_join.h"
#include "runtime/value/codepage.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/output/listing_window.h"
#include "ui/output/mail_window.h"

namespace ui {
namespace {

struct ToolRun {
  int code = -1;
  std::string out;
};

// Standard error is folded into the output, so a failed check can print the tool's own message.
// The pipe is drained to its end before pclose waits for the child. A pipe that cannot be opened
// and a tool ended by a signal both give -1, which no normal exit code equals.
ToolRun run_tool(const std::string& command) {
  ToolRun r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The shell looks the name up without running the tool, so the check has no side effects.
bool have(const char* tool) { return run_tool(std::string("command -v ") + tool).code == 0; }

lib::SettingsKey key() {
  std::array<unsigned char, 32> b{};
  b[5] = 7;
  return lib::SettingsKey::of(b);
}

// Prints nothing and counts its calls, so a test can tell whether a run reached the device. The
// default status it returns lets the report carry on.
class NoDevice : public output::PageDevice {
 public:
  int calls = 0;
  rt::Status preview(const output::Pages&, const std::string&) override {
    ++calls;
    return {};
  }
  rt::Status print(const output::Pages&, const std::string&, int) override {
    ++calls;
    return {};
  }
  void show_text_file(const std::filesystem::path&) override { ++calls; }
};

class ListingJoinTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    ASSERT_TRUE(session.create_cursor("stoc", "cod C(6), den C(30), val N(8,2)").is_ok());
    // The firm's code page keeps the cedilla forms.
    const std::array<const char*, 3> names = {"Tașcă", "Îngheţată", "Șnur"};
    // Row i gets the code "A" plus i and the value i + 1, so the second row is A1, Îngheţată, 2.
    // The names are converted from UTF-8 to the session's code page before they are stored.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(session.insert_into(
          "stoc",
          {{"cod", rt::Value::character("A" + std::to_string(i))},
           {"den", rt::Value::character(rt::cp::from_utf8(names[i], session.settings().code_page))},
           {"val", rt::Value::numeric(i + 1)}}));
    ASSERT_TRUE(session.create_cursor("alt", "x N(1)").is_ok());
    std::filesystem::create_directories(dir() / "rap");
    std::filesystem::create_directories(dir() / "pdf");
    std::ofstream(dir() / "rap" / "stoc.rlx") << R"X(<report platform="WINDOWS">
  <band type="detail" height="2000">
    <field x="0" y="0" w="30000" h="2000" expr="trim(cod)+'-'+den"/>
    <field x="40000" y="0" w="9000" h="2000" expr="val*2" export="valoare"/>
    <field x="31000" y="0" w="9000" h="2000" expr="den" export="denumire"/>
  </band>
</report>)X";
    ASSERT_TRUE(pdf.props().set("pdf_path", rt::Value::character((dir() / "pdf").string() + "/")));
    ASSERT_TRUE(pdf.props().set("user_passwd", rt::Value::character("citire")));
    ASSERT_TRUE(pdf.props().set("warning_create", rt::Value::logical(false)));
    ASSERT_TRUE(pdf.props().set("to_mail", rt::Value::logical(true)));
    context.ppath = dir().string() + "/";
    context.rpath = (dir() / "rap").string() + "/";
    context.repof = "stoc";
  }

  // The context holds raw pointers into the fixture and a callback that captures it, so it must
  // not outlive the test. A test may change its own copy, as for messages or session_folder,
  // before handing it on.
  output::ReportContext report_context() {
    output::ReportContext c;
    c.session = &session;
    c.messages = &shown;
    c.device = &device;
    c.pdf = &pdf;
    c.start_mail = [this](const std::string& file) { mailed.push_back(file); };
    return c;
  }

  rt::Session session;
  lib::ScriptedMessages shown;
  NoDevice device;
  lib::PdfSettings pdf{key(), dir().string()};
  shell::PrintContext context;
  std::vector<std::string> mailed;
};

TEST_F(ListingJoinTest, TheDialogsButtonWritesAProtectedPdfAndStartsTheMail) {
  if (!have("pdfinfo") || !have("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  output::ReportContext c = report_context();
  output::MailCompose compose(dir().string(), pdf, shown);
  // to_mail opens the compose window over the written file.
  std::string attached;
  // The window needs the dialog, the dialog needs the callback through c, and the callback needs
  // the window. Capturing this pointer by reference breaks the circle: it is null here and is set
  // below, before the Start click can run the callback.
  Lis1Window* window = nullptr;
  c.start_mail = [&](const std::string& file) {
    // The hook has to be in place before start_mail opens the compose window. It copies the
    // attachment name and closes the window, so that the run can go on.
    test::when_modal_opens([&](QWidget& m) {
      if (auto* mw = dynamic_cast<MailWindow*>(&m)) attached = from_q(mw->attachment()->text());
      m.close();
    });
    start_mail(compose, file, window);
  };
  output::Lis1 dialog("stoc", "stoc", "", context, output::report_run(c), shown);
  // The caller now stands in another table than the one the report reads, so the alias check below
  // fails if the run leaves its own table selected.
  ASSERT_TRUE(session.select("alt"));
  Lis1Window w(dialog);
  window = &w;
  ASSERT_TRUE(test::show_active(w));
  w.choice(1)->click();
  w.pdf()->click();
  w.start()->click();
  EXPECT_TRUE(shown.texts("msgbox").empty()) << shown.texts("msgbox").front();
  EXPECT_EQ(session.alias(), "ALT") << "the caller's selection is put back";
  EXPECT_EQ(device.calls, 0) << "the PDF replaces the preview";

  const std::filesystem::path file = dir() / "pdf" / "stoc.pdf";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(attached, file.string());
  // Without a password pdfinfo has to fail, which shows that the file is protected; with the user
  // password from SetUp pdftotext has to read it. The last row went in as "Șnur" with a comma
  // below and comes back as "Şnur" with a cedilla, because the text passed through the code page.
  const ToolRun refused = run_tool("pdfinfo '" + file.string() + "'");
  EXPECT_NE(refused.code, 0) << refused.out;
  const ToolRun opened = run_tool("pdftotext -upw citire '" + file.string() + "' -");
  ASSERT_EQ(opened.code, 0) << opened.out;
  EXPECT_NE(opened.out.find("A1-Îngheţată"), std::string::npos) << opened.out;
  EXPECT_NE(opened.out.find("A2-Şnur"), std::string::npos) << opened.out;
}

TEST_F(ListingJoinTest, AnExistingPdfStaysWhenTheUserSaysNo) {
  const std::filesystem::path file = dir() / "pdf" / "stoc.pdf";
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // report looks for the file.
  std::ofstream(file) << "vechi";
  output::ReportContext c = report_context();
  // The Lis dialog has no PDF box: the request asks for the PDF itself.
  output::ListRequest r{context.rpath.value(), "stoc", "", "prev", "win", "", "stoc", true, false};
  // The answer is queued first, because the question comes up in the middle of the run. A refusal
  // is not an error: the status is ok, the old text stays and no mail starts.
  shown.answer(lib::kNuda_Nu);
  EXPECT_TRUE(output::report_run(c)(r).is_ok());
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "vechi");
  EXPECT_TRUE(mailed.empty());
  EXPECT_EQ(shown.texts("nuda").size(), 1u);
}

TEST_F(ListingJoinTest, WithNoOneToAskAnExistingPdfIsReplacedOnlyWhenTheSettingsAllow) {
  const std::filesystem::path file = dir() / "pdf" / "stoc.pdf";
  output::ListRequest list{
      context.rpath.value(), "stoc", "", "prev", "win", "", "stoc", true, false};
  // The old file is written again in each pass, so both start from the same 5 bytes of "vechi".
  // With ask true the run reports nothing printed and the size stays 5; with ask false it reports
  // a print and the file grows past 5.
  for (const bool ask : {true, false}) {
    SCOPED_TRACE(ask ? "the settings ask" : "the settings do not ask");
    ASSERT_TRUE(pdf.props().set("warning_overwrite", rt::Value::logical(ask)));
    std::ofstream(file) << "vechi";
    output::ReportContext c = report_context();
    c.messages = nullptr;
    shell::PrintWindow window;
    output::ReportRequest r = output::report_request(list, c, window);
    auto done = output::grepo(r);
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done->printed, !ask);
    EXPECT_EQ(std::filesystem::file_size(file) > 5, !ask);
  }
}

TEST_F(ListingJoinTest, AFailureComesBackOnceToTheDialog) {
  struct Case {
    const char* what;
    const char* repof;
    const char* range;
    const char* said;
  };
  const Case cases[] = {
      {"a missing layout", "lipsa", "", "lipsa"},
      {"a range that does not compile", "stoc", "FOR val >", "val >"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Clearing the messages makes the count of one box belong to this case alone. The box also has
    // to name the cause: "lipsa" for the layout, "val >" for the range.
    shown.clear();
    output::Lis lis({context.rpath.value(), k.repof, k.range, "", 1, "stoc", "win", ""},
                    output::report_run(report_context()), shown);
    LisWindow w(lis);
    ASSERT_TRUE(test::show_active(w));
    w.start()->click();
    const auto boxes = shown.texts("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(k.said), std::string::npos) << boxes[0];
    EXPECT_TRUE(shown.texts("warn").empty());
    EXPECT_EQ(device.calls, 0);
  }
}

// Reads an .xlsx workbook with the sheet reader of the test tools; its rows, one line each, the
// cells between '|'. Empty when the reader is absent.
std::string sheet_rows(const std::filesystem::path& file, const std::filesystem::path& script) {
  // The workbook is opened as a stream because openpyxl rejects a path ending in .xls before it
  // looks at the content. rstrip drops the padding of fixed-width character fields such as den
  // C(30).
  std::ofstream(script) << R"PY(import sys, openpyxl
wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'), read_only=True)
for row in wb.worksheets[0].iter_rows(values_only=True):
    print('|'.join('' if v is None else str(v).rstrip() for v in row))
)PY";
  const ToolRun r = run_tool("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'");
  // The prefix keeps a failed read from passing as sheet content and puts the tool's message into
  // the failed comparison.
  return r.code == 0 ? r.out : "failed: " + r.out;
}

// Asks the same interpreter path that sheet_rows uses, since another Python on the machine may
// have other packages.
bool have_openpyxl() { return run_tool("/usr/bin/python3 -c 'import openpyxl'").code == 0; }

TEST_F(ListingJoinTest, TheXlsChoiceExportsTheLayoutsFieldsToASheet) {
  if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  context.pdf_path = (dir() / "xls").string() + "/";
  context.fldo = "Stoc lunar";
  std::filesystem::create_directories(dir() / "xls");
  output::Lis1 dialog("stoc", "stoc", "", context, output::report_run(report_context()), shown);
  dialog.ps().ltoxls().from = "stoc";
  dialog.ps().ltoxls().ordby = "cod";
  Lis1Window w(dialog);
  ASSERT_TRUE(test::show_active(w));
  w.choice(1)->click();
  w.xls()->click();
  w.start()->click();
  EXPECT_TRUE(shown.texts("msgbox").empty()) << shown.texts("msgbox").front();
  EXPECT_EQ(device.calls, 1) << "the preview still shows the report";

  // The platform's file names are written in lower case.
  const std::filesystem::path file = dir() / "xls" / "stoc_lunar.xls";
  // The file name comes from fldo, "Stoc lunar", with the space turned into an underscore. In the
  // sheet denumire (x 31000) comes before valoare (x 40000) although the layout lists them the
  // other way round, and the field without an export name is left out. valoare is val*2, so 1, 2,
  // 3 become 2, 4, 6.
  ASSERT_TRUE(std::filesystem::exists(file));
  // The export fields in the order of their left edge, under their export names.
  EXPECT_EQ(sheet_rows(file, dir() / "read.py"),
            "denumire|valoare\n"
            "Taşcă|2\n"
            "Îngheţată|4\n"
            "Şnur|6\n");
}

TEST_F(ListingJoinTest, TheStoredXlsChoiceIsNotUsedForTheTextFile) {
  context.pdf_path = (dir() / "xls").string() + "/";
  context.fldo = "Stoc lunar";
  std::filesystem::create_directories(dir() / "xls");
  output::ReportContext c = report_context();
  c.session_folder = dir();
  output::Lis1 dialog("stoc", "stoc", "", context, output::report_run(c), shown);
  dialog.ps().ltoxls().from = "stoc";
  dialog.ps().ltoxls().ordby = "cod";
  // The sheet choice is set before the mode changes to 3, the text file. The run must then write
  // stoc.txt into session_folder and no sheet, yet leave the flag as it was for a later run.
  dialog.ps().set_toxls(true);
  dialog.set_lla(3);
  ASSERT_TRUE(dialog.start());
  EXPECT_TRUE(std::filesystem::exists(dir() / "stoc.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "xls" / "stoc_lunar.xls"));
  EXPECT_TRUE(dialog.ps().toxls()) << "the stored choice stays";
}

}  // namespace
}  // namespace ui
