/*
 * Checks the protection on real files, then the questions and notices around writing. For the
 * protection, a small document is written with libharu and opened with the poppler command-line
 * tools, so an independent reader judges the password and the rights; without those tools these
 * tests are skipped. The writing tests need no PDF content: they set single settings and look at
 * the scripted messages and the returned or mailed path.
 */
#include "output/pdf_security.h"

#include <gtest/gtest.h>
#include <hpdf.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace output {
namespace {

struct ToolRun {
  // Stays -1 when the command could not be started, and is -1 again when it did not exit normally,
  // so neither passes for success.
  int code = -1;
  std::string out;
};

ToolRun run(const std::string& command) {
  ToolRun r;
  // Error output is joined to the normal output, so a failed expectation can print the tool's own
  // complaint.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Closed only after the output was read to its end; a tool with much to say could otherwise be
  // cut off while still writing.
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The value of one "Name:   value" line of pdfinfo's report.
std::string info_field(const std::string& out, const std::string& name) {
  // For "Encrypted:      yes (print:no" the search skips the name, the colon and the blanks and
  // returns the text from "yes" up to the line end. A missing name gives an empty string.
  size_t at = out.find(name + ":");
  if (at == std::string::npos) return {};
  at = out.find_first_not_of(' ', at + name.size() + 1);
  return out.substr(at, out.find('\n', at) - at);
}

// "command -v" is answered by the shell that popen starts, and exits with 0 only when the tool is
// found.
bool have(const char* tool) { return run(std::string("command -v ") + tool).code == 0; }

// A one-page document with one line of text, protected as asked and saved to `path`.
void write_pdf(const std::string& path, const PdfSecurity& security) {
  // HPDF_Doc is itself a pointer type, so the pointer is stripped for unique_ptr. HPDF_Free then
  // runs on the early returns of the ASSERT lines as well.
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> doc(
      HPDF_New(nullptr, nullptr), HPDF_Free);
  ASSERT_TRUE(doc);
  HPDF_Page page = HPDF_AddPage(doc.get());
  HPDF_Page_SetFontAndSize(page, HPDF_GetFont(doc.get(), "Helvetica", nullptr), 12);
  HPDF_Page_BeginText(page);
  HPDF_Page_TextOut(page, 50, 700, "Factura 1234");
  HPDF_Page_EndText(page);
  // Must precede the save, as the encryption is applied while the file is written. An ASSERT in
  // this helper leaves the helper only; the calling test goes on.
  ASSERT_TRUE(apply_pdf_security(doc.get(), security).is_ok());
  ASSERT_EQ(HPDF_SaveToFile(doc.get(), path.c_str()), HPDF_OK);
}

class PdfSecurityTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so missing tools do not show up as
    // failures.
    if (!have("pdfinfo") || !have("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  }
};

TEST_F(PdfSecurityTest, ReaderPasswordIsNeededToOpen) {
  const std::string pdf = file("p.pdf");
  write_pdf(pdf, {"s3cret pw", true, true});
  // Both no password and a wrong one must fail, otherwise the success below would prove nothing.
  EXPECT_NE(run("pdfinfo '" + pdf + "'").code, 0);
  EXPECT_NE(run("pdfinfo -upw wrong '" + pdf + "'").code, 0);
  const ToolRun ok = run("pdfinfo -upw 's3cret pw' '" + pdf + "'");
  EXPECT_EQ(ok.code, 0) << ok.out;
  EXPECT_EQ(info_field(ok.out, "Encrypted").substr(0, 3), "yes") << ok.out;
  const ToolRun text = run("pdftotext -upw 's3cret pw' '" + pdf + "' -");
  EXPECT_NE(text.out.find("Factura 1234"), std::string::npos) << text.out;
}

// Covers no protection, one right taken away at a time, a password with both rights off, and a
// password with both on. The last shows that a password alone does not reduce the rights.
TEST_F(PdfSecurityTest, RightsFollowTheSettings) {
  struct Case {
    PdfSecurity security;
    std::string encrypted;  // what pdfinfo says after "Encrypted:"
  } cases[] = {
      {{"", true, true}, "no"},
      {{"", false, true}, "yes (print:no copy:yes"},
      {{"", true, false}, "yes (print:yes copy:no"},
      {{"pw", false, false}, "yes (print:no copy:no"},
      {{"pw", true, true}, "yes (print:yes copy:yes"},
  };
  for (const Case& c : cases) {
    const std::string pdf = file("r.pdf");
    write_pdf(pdf, c.security);
    const std::string upw = c.security.user_passwd.empty() ? "" : " -upw " + c.security.user_passwd;
    const ToolRun info = run("pdfinfo" + upw + " '" + pdf + "'");
    EXPECT_EQ(info.code, 0) << info.out;
    // Only the beginning is compared, because pdfinfo lists further rights and the algorithm after
    // print and copy.
    EXPECT_EQ(info_field(info.out, "Encrypted").substr(0, c.encrypted.size()), c.encrypted)
        << c.security.user_passwd << c.security.enable_print << c.security.enable_copy << "\n"
        << info.out;
    // An empty reader password opens the document without asking.
    if (c.security.user_passwd.empty()) {
      EXPECT_EQ(run("pdfinfo '" + pdf + "'").code, 0);
    }
  }
}

TEST_F(PdfSecurityTest, OwnerPasswordIsFreshForEachDocument) {
  // The owner key is derived from the owner password; two documents protected alike carry
  // different owner entries, so the owner password is neither fixed nor derived from settings.
  const std::string a = file("a.pdf"), b = file("b.pdf");
  write_pdf(a, {"pw", false, true});
  write_pdf(b, {"pw", false, true});
  // Takes 80 raw bytes from the first "/O " in the file, enough to compare the two entries without
  // parsing the PDF. An empty result means that no entry was found.
  auto owner_entry = [](const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, n);
    const size_t at = bytes.find("/O ");
    return at == std::string::npos ? std::string() : bytes.substr(at, 80);
  };
  const std::string oa = owner_entry(a), ob = owner_entry(b);
  // Without this check two files lacking the entry would only show up as equal strings.
  ASSERT_FALSE(oa.empty());
  EXPECT_NE(oa, ob);
}

lib::SettingsKey test_key() {
  std::array<unsigned char, 32> bytes{};
  bytes[1] = 7;
  return lib::SettingsKey::of(bytes);
}

class PdfWriteTest : public tst::TempDirTest {};

TEST_F(PdfWriteTest, OverwritingAnExistingPdfIsAskedWhenTheSettingsSaySo) {
  // Where no question is expected the scripted answer is "Nu", so a result of true shows that the
  // answer was not used.
  struct Case {
    bool exists;
    bool warning_overwrite;
    int answer;
    bool may;
    bool asked;
  } cases[] = {
      {false, true, lib::kNuda_Nu, true, false},
      {true, true, lib::kNuda_Da, true, true},
      {true, true, lib::kNuda_Nu, false, true},
      {true, false, lib::kNuda_Nu, true, false},
  };
  lib::PdfSettings settings(test_key(), dir().string());
  const std::string pdf = file("doc.pdf");
  for (const Case& c : cases) {
    // Each case sets up its own file state, as the one before may have left the file there.
    std::filesystem::remove(pdf);
    if (c.exists) std::ofstream(pdf) << "%PDF";
    ASSERT_TRUE(settings.props().set("warning_overwrite", rt::Value::logical(c.warning_overwrite)));
    lib::ScriptedMessages shown;
    shown.answer(c.answer);
    EXPECT_EQ(may_write_pdf(pdf, settings, shown), c.may) << c.exists << c.warning_overwrite;
    EXPECT_EQ(shown.texts("nuda").size(), c.asked ? 1u : 0u);
  }
}

TEST_F(PdfWriteTest, AWrittenPdfIsToldAndMailedAsTheSettingsSay) {
  lib::PdfSettings settings(test_key(), dir().string());
  // Goes through all four combinations, which shows that the notice and the mail depend on their
  // own settings and not on each other.
  for (bool create : {false, true}) {
    for (bool mail : {false, true}) {
      ASSERT_TRUE(settings.props().set("warning_create", rt::Value::logical(create)));
      ASSERT_TRUE(settings.props().set("to_mail", rt::Value::logical(mail)));
      lib::ScriptedMessages shown;
      std::vector<std::string> mailed;
      // The path need not exist: pdf_written passes it on and does not open the file.
      pdf_written("/x/f.pdf", settings, shown, [&](const std::string& p) { mailed.push_back(p); });
      EXPECT_EQ(shown.texts("msgbox").size(), create ? 1u : 0u);
      if (create) {
        EXPECT_NE(shown.texts("msgbox")[0].find("/x/f.pdf"), std::string::npos);
      }
      EXPECT_EQ(mailed, mail ? std::vector<std::string>{"/x/f.pdf"} : std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace output
