// Golden prints of the shipped layouts through the report output: an invoice from an invoice
// cursor with two numbered copies and the A5 filler rows (read back from the PDF), the receipt
// form's one line, and the cash-register receipt on a text port file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "lib/values/local_names.h"
#include "output/report_layout.h"
#include "output/report_output.h"
#include "printing/reports/default_layouts.h"
#include "printing/reports/lisav.h"
#include "printing/reports/print_copies.h"
#include "printing/reports/print_vars.h"
#include "printing/reports/test_print_reports.h"

namespace printing {
namespace {

using rt::Value;
namespace fs = std::filesystem;

// Collects what the command writes to standard output. A command that cannot be started gives an
// empty string, and the exit status is not looked at, so a failing tool shows up as missing text
// in the checks that follow.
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

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Reads the number after "Pages:", whose six characters are skipped; stoi passes over the blanks
// that follow. Without that label the answer is -1, which matches no expected page count.
int pdf_pages(const fs::path& pdf) {
  const std::string info = run("pdfinfo '" + pdf.string() + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Prints the layouts directly through the output, without dorepo or a configuration row. Names
// used in a layout resolve through the session to vars and from there to names, while the client's
// data arrives through the request's functions.
class GoldenPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    rpath = dir.path().string() + "/rap/";
    ASSERT_TRUE(install_default_layouts(rpath));
    fs::create_directories(dir.path() / "pdf");
    names.set("firma", Value::character("Firma Demo SRL"));
    session.set_outer(&vars);
    partner.denu = "Client Unu SRL";
    partner.codf = "RO18547290";
    partner.loca = "Cluj-Napoca";
    partner.adre = "Str. Mare 1";
  }
  // vars is declared after session and so is destroyed first; detaching it here keeps the session
  // from holding a pointer to a destroyed object.
  void TearDown() override { session.set_outer(nullptr); }

  // Names the report itself, since no configuration row supplies it here. The window is shared by
  // all requests of a test, so the latest PDF choice applies to each of them.
  output::ReportRequest request(const char* repof, const char* pdest, bool pdf) {
    output::ReportRequest r;
    r.session = &session;
    r.messages = &messages;
    r.device = &device;
    r.rpath = rpath;
    r.repof = repof;
    r.pdest = pdest;
    window.topdf = pdf;
    r.window = &window;
    r.pdf_path = (dir.path() / "pdf").string() + "/";
    r.functions = lisav_functions(partner);
    return r;
  }
  // A layout that does not load is recorded as a failure, and an empty layout is returned so that
  // the calling expression can still be evaluated.
  output::ReportLayout layout(const char* name) {
    auto l = output::ReportLayout::load(rpath + name + ".rlx");
    EXPECT_TRUE(l) << l.error().message;
    return l ? *l : output::ReportLayout();
  }
  void invoice_cursor() {
    ASSERT_TRUE(session.create_cursor(
        "clisfv",
        "fetr C(3), fldo C(2), nrdo N(7), artnr N(7), cant N(10,3), tl C(2), "
        "tva N(2), tvai N(2), prva N(14,4), redu N(5,1), prun N(14,4), dema C(50), "
        "unma C(10), anc N(3), lnef N(1), format N(1), nre N(1)"));
    // The amounts can be checked by hand. 100 x 0.45 is 45.00 with 9.45 tax at 21%; 100 x 0.18,
    // the price after 10% off, is 18.00 with 3.78; 2 x 35.50 is 71.00 with 7.81 at 11%. Together
    // that is 134.00 net, 21.04 tax and 155.04 to pay. Numbers are given as text so that they
    // parse to exact decimals.
    struct Line {
      const char *dema, *unma, *cant, *prva, *redu;
      int tva;
    } lines[] = {{"Surub M6", "buc", "100", "0.45", "0", 21},
                 {"Piulita M6", "buc", "100", "0.20", "10", 21},
                 {"Vopsea alba", "l", "2", "35.50", "0", 11}};
    int anc = 0;
    for (const Line& l : lines) {
      ASSERT_TRUE(
          session.insert_into("clisfv", {{"fetr", Value::character("va")},
                                         {"fldo", Value::character("FA")},
                                         {"nrdo", Value::numeric(123)},
                                         {"artnr", Value::numeric(++anc)},
                                         {"cant", Value::numeric(*rt::Decimal::parse(l.cant))},
                                         {"tva", Value::numeric(l.tva)},
                                         {"prva", Value::numeric(*rt::Decimal::parse(l.prva))},
                                         {"redu", Value::numeric(*rt::Decimal::parse(l.redu))},
                                         {"dema", Value::character(l.dema)},
                                         {"unma", Value::character(l.unma)},
                                         {"anc", Value::numeric(anc)},
                                         {"lnef", Value::numeric(1)}}));
    }
  }

  tst::TempDir dir;
  std::string rpath;
  rt::Session session;
  lib::LocalNames names{nullptr};
  PrintVars vars{{.disc = rt::Decimal(0), .tvam = false, .standard_rate = rt::Decimal(21)}, &names};
  AvPartner partner;
  lib::ScriptedMessages messages;
  test::RecordingDevice device;
  shell::PrintWindow window;
};

// Each layout is checked in both folders the installation fills, the working one and "_default",
// because a broken expression would otherwise surface only when that form is printed.
TEST_F(GoldenPrint, EveryShippedLayoutLoadsAndCompiles) {
  for (const DefaultLayout& d : default_layouts()) {
    for (const std::string& folder : {rpath, rpath + "_default/"}) {
      auto l = output::ReportLayout::load(folder + d.name + ".rlx");
      ASSERT_TRUE(l) << d.name << ": " << l.error().message;
      EXPECT_TRUE(l->check()) << d.name;
    }
  }
  EXPECT_TRUE(groups_copies(layout("lisfv")));
  EXPECT_TRUE(groups_copies(layout("lisfvm")));
  EXPECT_FALSE(groups_copies(layout("lisav")));
  EXPECT_FALSE(layout("lisbo").graphical());
  // Both invoice pages hold rows, the A4 one more.
  const int a5 = layout("lisfvm").detail_rows_fit(output::kA5Height);
  const int a4 = layout("lisfv").detail_rows_fit(output::kA4Height);
  EXPECT_GT(a5, 3);
  EXPECT_GT(a4, a5);
}

// Both copies are replaced with a stub before installing again. The stub must survive in the
// working folder, while the one under "_default" must have been overwritten by a layout that
// passes its check.
TEST_F(GoldenPrint, AFirmsOwnLayoutStaysAndTheDefaultIsRenewed) {
  test::write_file(rpath + "lisch.rlx", "<report/>");
  test::write_file(rpath + "_default/lisch.rlx", "<report/>");
  ASSERT_TRUE(install_default_layouts(rpath));
  std::ifstream own(rpath + "lisch.rlx");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(own)), {}), "<report/>");
  EXPECT_TRUE(output::ReportLayout::load(rpath + "_default/lisch.rlx")->check());
}

TEST_F(GoldenPrint, TheA5InvoicePrintsTwoNumberedCopiesWithTheirFillerRows) {
  ASSERT_NO_FATAL_FAILURE(invoice_cursor());
  // Row capacities are taken from the layouts and not written as numbers, so a change to a
  // layout's row height does not by itself break the row count expected below.
  const int a5 = layout("lisfvm").detail_rows_fit(output::kA5Height);
  const int a4 = layout("lisfv").detail_rows_fit(output::kA4Height);
  ASSERT_TRUE(clisfv_format(session, "clisfv", 3, a4, a5));
  // The filter has to be in place before the copies are made and the report is run, since both
  // work on the cursor as filtered. It stays set for the whole test.
  ASSERT_TRUE(session.area("clisfv")->set_filter(format_filter(2)));
  auto copies = cto52(session, "clisfv");
  ASSERT_TRUE(copies) << copies.error().message;
  ASSERT_EQ(*copies, "ok");
  ASSERT_TRUE(session.select("clisfv"));

  // Every copy holds the lines and the blank rows up to the A5 capacity.
  auto laid = output::run_report(session, layout("lisfvm"), "", lisav_functions(partner));
  ASSERT_TRUE(laid) << laid.error().message;
  // Each copy has the three invoice lines plus a5 - 3 blank ones, so two copies come to 2 * a5
  // rows on two pages.
  EXPECT_EQ(laid->rows, 2 * a5);
  EXPECT_EQ(laid->pages.pages.size(), 2u);

  // The layout was just run over this cursor, so it is moved back to the first row before the real
  // print.
  ASSERT_TRUE(session.area("clisfv")->go_top());
  // A preview with the PDF option ticked gives a file, which the pdfinfo and pdftotext commands
  // can read back.
  auto r = request("lisfvm", "prev", true);
  auto out = output::grepo(r);
  ASSERT_TRUE(out) << out.error().message;
  ASSERT_TRUE(out->printed);
  EXPECT_EQ(pdf_pages(out->file), 2);
  const std::string text = run("pdftotext -layout '" + out->file.string() + "' -");
  for (const char* once : {"Exemplarul 1", "Exemplarul 2"})
    EXPECT_EQ(count(text, once), 1u) << once;
  for (const char* twice : {"FACTURA", "Seria/Nr.: FA 123", "Firma Demo SRL", "Client Unu SRL",
                            "CIF: RO18547290", "Adresa: Cluj-Napoca Str. Mare 1", "Surub M6",
                            "Piulita M6", "Vopsea alba", "Total de plata"})
    EXPECT_EQ(count(text, twice), 2u) << twice << "\n" << text;
  // Line values (net price after the line discount) and the copy's totals, to the cent.
  for (const char* value :
       {"45.00", "18.00", "71.00", "9.45", "3.78", "7.81", "134.00", "21.04", "155.04"})
    EXPECT_EQ(count(text, value), 2u) << value << "\n" << text;
  // The second line's net unit price, 0.20 less 10%, once in each copy.
  EXPECT_EQ(count(text, "0.18"), 2u);
  // The form feed between the two copies' pages, and no third page.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}

// The cursor holds a single row with quantity 1, so the line value and the total are the same
// 155.04.
TEST_F(GoldenPrint, TheReceiptFormPrintsItsOneLine) {
  ASSERT_TRUE(session.create_cursor(
      "ch",
      "fetr C(3), fldo C(2), nrdo N(7), artnr N(7), cant N(10,3), tl C(2), lp N(5), "
      "tva N(2), tvai N(2), prva N(14,4), redu N(5,1), prun N(14,4), dema C(35), "
      "cath C(25), unma C(10)"));
  ASSERT_TRUE(session.insert_into("ch", {{"fetr", Value::character("va")},
                                         {"fldo", Value::character("CH")},
                                         {"nrdo", Value::numeric(45)},
                                         {"cant", Value::numeric(1)},
                                         {"tva", Value::numeric(21)},
                                         {"prva", Value::numeric(*rt::Decimal::parse("155.04"))},
                                         {"prun", Value::numeric(*rt::Decimal::parse("155.04"))},
                                         {"dema", Value::character("C/V FA 123")},
                                         {"unma", Value::character("BUC")}}));
  ASSERT_TRUE(session.select("ch"));
  auto r = request("lisch", "prev", true);
  auto out = output::grepo(r);
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(pdf_pages(out->file), 1);
  const std::string text = run("pdftotext '" + out->file.string() + "' -");
  std::istringstream lines(text);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("C/V") != std::string::npos) found.push_back(line);
  }
  // Comparing the whole list checks two things at once: the line appears exactly once, and nothing
  // else stands on it.
  EXPECT_EQ(found, std::vector<std::string>{"C/V FA 123"}) << text;
  for (const char* part : {"CHITANTA", "Nr. 45", "Am primit de la Client Unu SRL"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(count(text, "155.04"), 2u) << text;  // the line and the total
}

// Uses the invoice cursor as inserted, without the formatting and copying steps, so the receipt
// shows three lines and no blank ones.
TEST_F(GoldenPrint, TheCashRegisterReceiptPrintsAsTextOnItsPort) {
  ASSERT_NO_FATAL_FAILURE(invoice_cursor());
  ASSERT_TRUE(session.select("clisfv"));
  auto r = request("lisbo", "noej to print", false);
  const fs::path port = dir.path() / "bon.txt";
  // The port is passed as "bon" and mapped as "BON"; the output must find the file in spite of the
  // letter case.
  r.port_map["BON"] = port;
  auto out = output::grepo(r, "bon");
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(out->file, port);
  std::ifstream in(port, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Forty columns: centred heads, each line's values right-aligned under its name.
  auto right = [](const std::string& t) { return std::string(40 - t.size(), ' ') + t; };
  // Line values include tax: 45.00 + 9.45 is 54.45, 18.00 + 3.78 is 21.78 and 71.00 + 7.81 is
  // 78.81, which add up to 155.04. The last line fills the width exactly: five characters of
  // "TOTAL", 29 blanks and six of the amount make 40.
  const std::string want =
      "             Firma Demo SRL\r\n"
      "               BON FISCAL\r\n"
      "Factura FA 123\r\n"
      "Surub M6\r\n" +
      right("100.000 x 0.45 = 54.45") + "\r\nPiulita M6\r\n" + right("100.000 x 0.18 = 21.78") +
      "\r\nVopsea alba\r\n" + right("2.000 x 35.50 = 78.81") + "\r\n" + std::string(40, '-') +
      "\r\nTOTAL" + std::string(29, ' ') + "155.04\r\n";
  // Only the beginning is compared, so text after the total is allowed, but an output shorter than
  // the expected text fails.
  EXPECT_EQ(text.substr(0, want.size()), want) << text;
  EXPECT_EQ(text.find('\f'), std::string::npos);  // no eject after the last page
}

}  // namespace
}  // namespace printing
