// The invoice print driver over a sale of three BERE at 9.99 to client 7, with the shipped
// invoice layouts: what its dialog opens with, where each print goes and what it writes into
// the header, and the printed invoice's text.
#include "invoicing/lisfv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "invoicing/test_invoice_firm.h"
#include "lib/settings/pdfsettings.h"
#include "lib/settings/settings_key.h"
#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "printing/reports/default_layouts.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"

namespace invoicing {
namespace {

namespace fs = std::filesystem;

// Stands in for the modal window: show() runs the script at once and returns, which ends the
// dialog. Without a script it acts like a dialog opened and closed again.
class ScriptedWindow : public LisfvWindow {
 public:
  std::function<void(Lisfv&)> work;
  int shown = 0;
  void show(Lisfv& dialog) override {
    ++shown;
    if (work) work(dialog);
  }
};

// Collects what the command writes to standard output, in as many reads as it takes. A command
// that cannot run gives an empty text and its exit status is not looked at, so the caller must
// check the content.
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

// Holds what must outlive one dialog: the device, the script window, the answers of the hooks and
// their counters. Tests set the answers before print() or inside its script.
class LisfvTest : public test::InvoiceFirm {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::InvoiceFirm::SetUp());
    ASSERT_TRUE(printing::install_default_layouts(rpath));
    ASSERT_TRUE(printing::add_default_print_configuration(firm.session));
    names.set("firma", rt::Value::character("Firma Demo SRL"));
    firm.session.set_outer(&names);
    fs::create_directories(firm.dpath + "pdf");
    // The user's settings file in the firm's folder, which exists only now.
    pdf.emplace(lib::SettingsKey::of({}), firm.dpath);
    ASSERT_TRUE(pdf->props().set("pdf_path", rt::Value::character(firm.dpath + "pdf/")));
    ASSERT_NO_FATAL_FAILURE(start_sale());
    ASSERT_NO_FATAL_FAILURE(firm.line(10, "3", "9.99"));
    ASSERT_TRUE(firm.engine->totals().calcvt());
  }
  // names belongs to this fixture and is destroyed before the base's firm, so the session must let
  // go of it first.
  void TearDown() override { firm.session.set_outer(nullptr); }

  // The driver run once as the print hub runs it; `work` acts in its dialog.
  bool print(const std::function<void(Lisfv&)>& work) {
    // The context and the driver are new for each call, but the counters and recorded device calls
    // are the fixture's and add up over several calls until a test clears them.
    LisfvContext c;
    c.session = &firm.session;
    c.messages = &firm.messages;
    c.dorepo = &dorepo;
    c.marks = &marks;
    c.report.device = &device;
    c.report.pdf = &*pdf;
    c.rpath = rpath;
    c.ppath = firm.dpath;
    c.cursor.rpath = rpath;
    c.standard_rate = rt::Decimal(19);
    // The hook reads its answer through this when it is called, so a change made between two
    // prints takes effect.
    c.chnrs_nr = [this](const std::string&, bool) -> rt::Result<bool> {
      ++final_number_asked;
      return final_number;
    };
    c.pdf_cfg = [this] { ++pdf_cfg_opened; };
    c.chicli = [this] {
      ++client_checked;
      return client_data;
    };
    c.lfvcfg = [this] {
      ++configured;
      if (configure) configure();
    };
    Lisfv driver(c, window);
    window.work = work;
    printing::InvoicePrintValues values;
    auto done = driver.lisfv(firm.state, values);
    EXPECT_TRUE(done) << done.error().message;
    EXPECT_FALSE(firm.session.used(kClisfv)) << "the print cursor goes with the dialog";
    // True only when the driver succeeded and also reported a print.
    return done && *done;
  }
  std::map<std::string, rt::Value> header() {
    // A count other than one is reported as a failure, yet the test goes on with the first row, or
    // with an empty map when there is none.
    auto h = firm.live("fisdoc");
    EXPECT_EQ(h.size(), 1u);
    return h.empty() ? std::map<std::string, rt::Value>{} : h[0];
  }
  std::string said() {
    // Joins the messages as "title: text" lines, used both to look for a message and to explain a
    // failed check.
    std::string out;
    for (const auto& m : firm.messages.shown()) out += m.title + ": " + m.text + "\n";
    return out;
  }

  lib::LocalNames names{nullptr};
  trans::HeaderMarks marks{firm.session};
  static printing::Dorepo::Settings stamped() {
    printing::Dorepo::Settings s;
    s.user = "ana";
    return s;
  }
  // Built from marks, so marks has to stay declared above it: members are initialised in the order
  // of their declaration.
  printing::Dorepo dorepo{firm.session, firm.messages, marks, stamped()};
  printing::test::RecordingDevice device;
  std::optional<lib::PdfSettings> pdf;
  ScriptedWindow window;
  bool final_number = true;
  int final_number_asked = 0;
  int pdf_cfg_opened = 0;
  bool client_data = true;
  int client_checked = 0;
  int configured = 0;
  std::function<void()> configure;  // what the configuration window does
  // "informatii client" as the invoice print configuration keeps it.
  void set_icli(bool on) {
    // Writes to the firm folder, the same one the driver gets as ppath, so the next dialog reads
    // this switch. The third argument of rwmem is 1 to write and 0 to read.
    std::vector<rt::mem::Variable> lfv = {{"lfv_icli", rt::Value::logical(on)}};
    ASSERT_TRUE(shell::rwmem(lfv, "lfv", 1, firm.dpath));
  }
  bool stored_icli() {
    std::vector<rt::mem::Variable> lfv;
    EXPECT_TRUE(shell::rwmem(lfv, "lfv", 0, firm.dpath));
    for (const auto& v : lfv)
      if (rt::ascii_iequal(v.name, "lfv_icli")) return v.value().logical();
    return false;
  }
};

TEST_F(LisfvTest, TheDialogOpensOnTheInvoiceReportInItsConfiguredFormat) {
  // The values are copied out inside the script, because the driver drops its document and print
  // values as soon as the dialog ends.
  std::string repof, positions;
  int format = 0, lla = 0, rows = 0;
  bool a5 = false, a4 = false, variabil = false;
  print([&](Lisfv& d) {
    repof = d.repof();
    format = d.format();
    a5 = d.format_enabled(kA5);
    a4 = d.format_enabled(kA4);
    variabil = d.format_enabled(kVariabil);
    lla = d.values().lla;
    positions = d.positions();
    rows = static_cast<int>(trans::test::rows(firm.session, kClisfv).size());
    d.pdf_cfg();
  });
  EXPECT_EQ(window.shown, 1);
  EXPECT_EQ(repof, "lisfv");
  EXPECT_EQ(format, kA4) << "the configured A4 wins over the A5 the one line fits";
  EXPECT_TRUE(a5 && a4 && variabil);
  EXPECT_EQ(lla, 2) << "the printer is proposed";
  // One printed position of the form's 30, padded to five characters.
  EXPECT_EQ(positions, " 1/30");
  EXPECT_GT(rows, 1) << "the filler rows of the page follow the line";
  EXPECT_EQ(pdf_cfg_opened, 1);
  EXPECT_FALSE(header()["listat"].logical()) << "opening and closing prints nothing";
}

TEST_F(LisfvTest, EachDestinationPrintsAndMarksAsItShould) {
  // The last three flags are separate results: a file was made, the header is marked printed, the
  // print-time fields were written. A plain preview writes the fields but does not mark the
  // header.
  struct Case {
    const char* name;
    int lla;
    bool pdf, final_number, client_data;
    std::vector<std::string> device;
    bool file, listat, written;
  };
  set_icli(true);
  const std::vector<Case> cases = {
      {"screen", 1, false, true, true, {"preview lisfv"}, false, false, true},
      {"screen and PDF", 1, true, true, true, {}, true, true, true},
      {"printer", 2, false, true, true, {"print  x1"}, false, true, true},
      {"printer, final number refused", 2, false, false, true, {}, false, false, false},
      // the client's mandatory data stops it before the final number is asked
      {"printer, client data missing", 2, false, true, false, {}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one sale, so the marks of the case before are wiped. The blank flpl also
    // shows whether WRFISDOC ran: it turns to "NA" only when the header is written, so a refused
    // print leaves it blank.
    ASSERT_TRUE(marks.write(firm.state.doc.fetr, firm.state.doc.fldo, firm.state.doc.nrdo,
                            {{"listat", rt::Value::logical(false)},
                             {"flpl", rt::Value::character("")},
                             {"docuser", rt::Value::character("")}}));
    firm.state.doc.flpl.clear();
    fs::remove(firm.dpath + "pdf/lisfv.pdf");
    device.calls.clear();
    final_number = c.final_number;
    client_data = c.client_data;
    // Starts as true, so a script that never reached the button fails the check below.
    bool closed = true;
    const bool printed = print([&](Lisfv& d) {
      d.values().lla = c.lla;
      d.topdf = c.pdf;
      closed = d.button(1);
    });
    EXPECT_FALSE(closed) << "the dialog stays open after a print";
    EXPECT_EQ(device.calls, c.device) << said();
    EXPECT_EQ(fs::exists(firm.dpath + "pdf/lisfv.pdf"), c.file);
    // A preview counts as a print for the driver's result even though it leaves listat off; either
    // a device call or a PDF file is enough.
    EXPECT_EQ(printed, !c.device.empty() || c.file);
    auto h = header();
    EXPECT_EQ(h["listat"].logical(), c.listat);
    EXPECT_EQ(lib::trimmed(h["docuser"].text()), c.listat ? "ana" : "");
    EXPECT_EQ(lib::trimmed(h["flpl"].text()), c.written ? "NA" : "");
    if (!c.device.empty()) {
      EXPECT_EQ(device.last.pages.size(), 2u) << "two numbered copies";
    }
  }
  // Of the three printer cases, the one with missing client data stops before this question, which
  // leaves two; all three reach the client check.
  EXPECT_EQ(final_number_asked, 2) << "only the printer asks the final number";
  EXPECT_EQ(client_checked, 3) << "only the printer checks the client's data";
}

// The client's data is checked only with "informatii client" on; switched on in "Config" while
// the dialog is open, the next printer print checks it, and the dialog's own saving of its
// options at the end keeps the switch.
TEST_F(LisfvTest, TheClientCheckFollowsInformatiiClientAlsoWhenConfiguredInTheDialog) {
  // The script prints twice with client data that would be refused. The first print passes because
  // the switch is off; the configuration then turns it on in the file, lfvcfg() reads it again,
  // and the second print is stopped.
  set_icli(false);
  client_data = false;
  configure = [this] { set_icli(true); };
  std::vector<bool> printed;
  print([&](Lisfv& d) {
    EXPECT_TRUE(d.lfvcfg_enabled());
    d.values().lla = 2;
    (void)d.button(1);
    // Noted between the two prints, since printed() stays true after the second one is refused and
    // could not tell them apart.
    printed.push_back(d.printed());
    d.lfvcfg();
    (void)d.button(1);
  });
  EXPECT_EQ(printed, std::vector<bool>{true}) << "without the switch the print went out";
  EXPECT_EQ(configured, 1);
  EXPECT_EQ(client_checked, 1) << "only the print after the switch checked";
  EXPECT_EQ(final_number_asked, 1) << "the refused check asks no final number";
  EXPECT_TRUE(stored_icli()) << "the dialog's saving keeps what the configuration wrote";
}

TEST_F(LisfvTest, ThePrintedInvoiceShowsTheDocumentItsClientAndItsValuesToTheCent) {
  print([&](Lisfv& d) {
    // The screen destination needs neither the client check nor a final number, and the PDF tick
    // sends the report to a file whose text can be read.
    d.values().lla = 1;
    d.topdf = true;
    d.button(1);
  });
  const std::string file = firm.dpath + "pdf/lisfv.pdf";
  ASSERT_TRUE(fs::exists(file)) << said();
  EXPECT_NE(said().find("S-a creat fisierul PDF\n" + file), std::string::npos) << said();
  const std::string text = run("pdftotext -layout '" + file + "' -");
  const std::string number = "Seria/Nr.: FA " + firm.state.doc.nrdo.to_string();
  // The amounts follow from the one line: 3 x 9.99 = 29.97, 19% VAT on it is 5.6943 and prints as
  // 5.69, together 35.66. Both copy titles must be in the same file.
  for (const std::string& want :
       {number, std::string("Firma Demo SRL"), std::string("CLIENT SAPTE SRL"),
        std::string("CIF: RO777"), std::string("BERE"), std::string("3.000"), std::string("9.99"),
        std::string("29.97"), std::string("5.69"), std::string("35.66"),
        std::string("Exemplarul 1"), std::string("Exemplarul 2")})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

TEST_F(LisfvTest, ContinuaWritesThePrintTimeFieldsAndClosesWithoutPrinting) {
  // Set only in the document in memory; it can reach the stored header only through the write that
  // button(2) makes.
  firm.state.doc.nota = "LIVRARE RAPIDA";
  bool closed = false;
  const bool printed = print([&](Lisfv& d) { closed = d.button(2); });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(printed);
  EXPECT_TRUE(device.calls.empty());
  auto h = header();
  EXPECT_EQ(lib::trimmed(h["flpl"].text()), "NA");
  // The document came without a payment, so the driver gave it the "NA" defaults when it started
  // and the button stored them.
  EXPECT_EQ(h["nrpl"].number(), rt::Decimal(0));
  EXPECT_EQ(lib::trimmed(h["nota"].text()), "LIVRARE RAPIDA");
  EXPECT_EQ(h["tdel"].text(), "c") << "a sale's delegate is the client's";
  EXPECT_FALSE(h["listat"].logical());
}

}  // namespace
}  // namespace invoicing
