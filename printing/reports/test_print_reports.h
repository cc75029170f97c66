// For the printing tests: a local firm with the document tables, the print configuration
// confdrs (firm folder) and a report folder, a page device that records what it was given, and
// a small document layout.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/report_output.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace printing::test {

// Stands in for a real output device and touches no printer or screen. Each call leaves a line of
// text in `calls`, in order, so a test can compare both what was asked for and the sequence.
class RecordingDevice : public output::PageDevice {
 public:
  std::vector<std::string> calls;
  // The pages of the latest preview or print only, replaced at each of these calls;
  // show_text_file() leaves it alone.
  output::Pages last;
  rt::Status preview(const output::Pages& p, const std::string& title) override {
    calls.push_back("preview " + title);
    last = p;
    return {};
  }
  rt::Status print(const output::Pages& p, const std::string& printer, int copies) override {
    // Printer name and copies are folded into the text: printer "A" with 2 copies is recorded as
    // "print A x2".
    calls.push_back("print " + printer + " x" + std::to_string(copies));
    last = p;
    return {};
  }
  void show_text_file(const std::filesystem::path& file) override {
    // Only the file name is kept, so expectations do not depend on the temporary folder.
    calls.push_back("show " + file.filename().string());
  }
};

// One line per row of the selected area: its number.
inline constexpr const char* kDocumentLayout = R"X(<report platform="WINDOWS">
  <header paper="A5"/>
  <band type="detail" height="1800">
    <field x="0" y="0" w="20000" h="1700" expr="'Document '+fldo+' '+ltrim(str(nrdo))"/>
  </band>
</report>)X";

// Replaces a file that exists and creates missing folders. `file` needs a folder part, since its
// parent path is what gets created.
inline void write_file(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode writes line ends as given on every platform. The stream is a temporary, so the
  // file is closed when the statement ends.
  std::ofstream(file, std::ios::binary) << text;
}

// Creates the empty table in a session of its own and closes it again, so that the test can open
// it afterwards with open_confdrs().
inline void make_confdrs(const std::string& folder, const sql::Profile& p) {
  rt::Session s;
  const rt::Status made =
      sql::create_local_table(s, sql::test::table("confdrs"), p, sql::test::macros_for(p), folder);
  // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for fatal
  // failures itself.
  ASSERT_TRUE(made) << made.error().message;
  s.close_all();
}

// Has to run before confdrs_row() in the same session, as the rows are inserted through the alias
// set here.
inline void open_confdrs(rt::Session& s, const std::string& folder) {
  rt::UseOptions o;
  o.alias = "confdrs";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  // Folder and file name are joined as plain text, so `folder` must end with a separator.
  auto w = s.use(folder + sql::local_file_name(sql::test::table("confdrs")), o);
  ASSERT_TRUE(w) << w.error().message;
}

// A confdrs row: form, range type, report, port, copies.
inline void confdrs_row(rt::Session& s, const char* fldo, const char* tipd, const char* rfile,
                        const char* port = "win", int nrex = 1) {
  // Columns not named here are left to insert_into(). The defaults describe one copy on port
  // "win".
  ASSERT_TRUE(s.insert_into("confdrs", {{"fldo", rt::Value::character(fldo)},
                                        {"tipd", rt::Value::character(tipd)},
                                        {"rfile", rt::Value::character(rfile)},
                                        {"port", rt::Value::character(port)},
                                        {"nrex", rt::Value::numeric(nrex)}}));
}

}  // namespace printing::test

namespace printing::test {

// A dorepo case on both back ends: destination, proforma, facuav, the document, what the
// header holds after the print.
struct PrintCase {
  const char* name;
  const char* pdest;
  bool pdf;
  // The table sets at most one of the two in a case, and either one keeps both marks off.
  bool proforma, facuav;
  const char *kind, *form;
  bool tampon;
  // In the table `listat` is expected when the document went to a printer or a PDF and is neither
  // proforma nor facuav. `vali` comes only together with `listat`: for kind "to" with both
  // outputs, for kind "va" only on a printer without PDF, and then for forms BO and CR or with
  // `tampon`.
  bool listat, vali;  // expected marks
};

// One list for both back ends, so they are held to the same marks. It is built on the first call
// and shared by reference afterwards.
inline const std::vector<PrintCase>& print_cases() {
  // Values go by position, and neighbouring bools can be swapped without a compile error. "buffer
  // pdf" reads: to "prev", pdf on, no proforma, no facuav, "va" "FA", tampon on, then listat
  // expected and vali not.
  static const std::vector<PrintCase> cases = {
      {"screen", "prev", false, false, false, "va", "FA", false, false, false},
      {"screen pdf", "prev", true, false, false, "va", "FA", false, true, false},
      {"printer", "noco noej to print", false, false, false, "va", "FA", false, true, false},
      {"printer pdf", "to print", true, false, false, "va", "FA", false, true, false},
      {"printer proforma", "to print", false, true, false, "va", "FA", false, false, false},
      {"pdf proforma", "prev", true, true, false, "va", "FA", false, false, false},
      {"printer facuav", "to print", false, false, true, "va", "FA", false, false, false},
      {"pdf facuav", "prev", true, false, true, "va", "FA", false, false, false},
      {"receipt printer", "to print", false, false, false, "va", "BO", false, true, true},
      {"receipt cr printer", "to print", false, false, false, "va", "CR", false, true, true},
      {"receipt screen pdf", "prev", true, false, false, "va", "BO", false, true, false},
      {"receipt screen", "prev", false, false, false, "va", "BO", false, false, false},
      {"receipt proforma", "to print", false, true, false, "va", "BO", false, false, false},
      {"buffer printer", "to print", false, false, false, "va", "FA", true, true, true},
      {"buffer pdf", "prev", true, false, false, "va", "FA", true, true, false},
      {"buffer facuav", "to print", false, false, true, "va", "FA", true, false, false},
      {"kind at print pdf", "prev", true, false, false, "to", "BP", false, true, true},
      {"kind at print printer", "to print", false, false, false, "to", "BP", false, true, true},
      {"kind at print screen", "prev", false, false, false, "to", "BP", false, false, false},
      {"kind at print proforma", "to print", false, true, false, "to", "BP", false, false, false},
  };
  return cases;
}

}  // namespace printing::test
