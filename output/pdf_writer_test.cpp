/*
 * Writes PDFs into a temporary folder and reads them back with the poppler command-line tools,
 * comparing the golden report's text with a stored fixture. Tests that need a tool skip themselves
 * when it is not installed. The two refusal tests need none: they look at the returned error and
 * at what is left on disk.
 */
#include "output/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "output/golden_report.h"
#include "output/report_runner.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

// The shell's own lookup exits with 0 when the tool is on the path; its output is discarded.
bool have_tool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the command's standard output, or an empty text if it cannot be started. The exit status
// is not looked at, so the callers judge by the text.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string read(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path fixture(const char* name) {
  return tst::source_dir() / "output" / "testdata" / name;
}

Pages golden_pages() {
  // The checks here are EXPECT because ASSERT returns without a value and cannot stand in a
  // function that returns Pages.
  rt::Session session;
  golden::fill(session);
  auto layout = ReportLayout::parse(golden::kLayout, "stoc.rlx");
  EXPECT_TRUE(layout.is_ok()) << layout.error().message;
  auto r = run_report(session, *layout, "");
  EXPECT_TRUE(r.is_ok()) << r.error().message;
  return r->pages;
}

TEST(PdfWriterTest, GoldenReportExtractsAsTheGoldenText) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  tst::TempDir dir;
  const Pages pages = golden_pages();
  ASSERT_EQ(pages.pages.size(), 2u);
  ASSERT_TRUE(write_pdf(dir.file("stoc.pdf"), pages).is_ok());
  // "-layout" keeps the columns where they stand on the page and the final "-" sends the text to
  // standard output.
  const std::string text = run("pdftotext -layout " + dir.file("stoc.pdf") + " -");
  EXPECT_EQ(text, read(fixture("golden_report.txt")));
  // Checks the letters by themselves too, so a golden text that had lost one could not hide it.
  for (const char* letter : {"ă", "â", "î", "ș", "ț", "Ș", "Ț", "ş", "ţ", "Ş", "Ţ", "Î"})
    EXPECT_NE(text.find(letter), std::string::npos) << letter;
}

TEST(PdfWriterTest, FontIsEmbeddedWithAUnicodeMap) {
  if (!have_tool("pdffonts")) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
  tst::TempDir dir;
  ASSERT_TRUE(write_pdf(dir.file("stoc.pdf"), golden_pages()).is_ok());
  const std::string fonts = run("pdffonts " + dir.file("stoc.pdf"));
  std::istringstream lines(fonts);
  std::string line;
  int dejavu = 0;
  while (std::getline(lines, line)) {
    if (line.find("DejaVuSans") == std::string::npos) continue;
    ++dejavu;
    // name type encoding emb sub uni object ID
    EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;
  }
  // One line each for the regular and the bold font.
  EXPECT_EQ(dejavu, 2) << fonts;
}

TEST(PdfWriterTest, FailureNamesTheFileAndLeavesNothing) {
  tst::TempDir dir;
  // The folder "lipsa" is not created, so the save itself fails; the empty parent folder then
  // shows that no temporary file stayed behind.
  const auto file = dir.path() / "lipsa" / "stoc.pdf";
  const rt::Status s = write_pdf(file, golden_pages());
  ASSERT_FALSE(s.is_ok());
  EXPECT_NE(s.error().message.find(file.string()), std::string::npos) << s.error().message;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PdfWriterTest, HookRunsBeforeSaveAndItsRefusalWritesNothing) {
  tst::TempDir dir;
  int calls = 0;
  PdfOptions o;
  o.before_save = [&](HPDF_Doc d) -> rt::Status {
    ++calls;
    EXPECT_NE(d, nullptr);
    // This message must come back as it is, without the file name write_pdf puts into its own
    // errors.
    return rt::Error(rt::err::kFunctionArgument, "parola lipseste");
  };
  const rt::Status s = write_pdf(dir.file("stoc.pdf"), golden_pages(), o);
  EXPECT_EQ(calls, 1);
  ASSERT_FALSE(s.is_ok());
  EXPECT_EQ(s.error().message, "parola lipseste");
  EXPECT_FALSE(std::filesystem::exists(dir.file("stoc.pdf")));
}

TEST(PdfWriterTest, CharacterModePagesPrintInTheMonospacedFont) {
  if (!have_tool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  tst::TempDir dir;
  Pages p;
  p.graphical = false;
  p.width = 40;
  p.height = 10;
  p.pages.push_back(
      {{{0, 0, 10, 1, "Cod", {}, Align::Left}, {20, 0, 10, 1, "Țară", {}, Align::Right}}, {}, {}});
  ASSERT_TRUE(write_pdf(dir.file("t.pdf"), p).is_ok());
  const std::string text = run("pdftotext -layout " + dir.file("t.pdf") + " -");
  EXPECT_NE(text.find("Cod"), std::string::npos);
  EXPECT_NE(text.find("Țară"), std::string::npos);
  EXPECT_NE(run("pdffonts " + dir.file("t.pdf")).find("DejaVuSansMono"), std::string::npos);
}

}  // namespace
}  // namespace output
