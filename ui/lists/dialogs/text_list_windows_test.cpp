// The windows of the text-style list dialogs (offscreen): the choices of totor enabled only
// with "detaliat", "credit" and "debit" of totrecan, and the layouts of both dialogs printed
// through the report runner in their environments.
#include "ui/lists/dialogs/text_list_windows.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <sstream>

#include "lists/dialogs/caller_scope.h"
#include "lists/dialogs/list_layouts.h"
#include "lists/dialogs/test_text_list_firm.h"
#include "output/report_output.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Each start of a dialog runs the callback in env, which stores the listing in listed and the
// printed text in printed. Entry i of both belongs to run i as long as each run prints; a run that
// fails to print adds to listed alone.
struct Firm : lists::test::TextListFirm {
  explicit Firm(const char* host) : lists::test::TextListFirm(host) {
    // EXPECT rather than ASSERT, because gtest's fatal checks return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(lists::install_list_layouts(reports().string()));
  }
  fs::path reports() const { return dir.path() / "rapoarte" / "_issqs"; }
  lists::TextListEnv env(const std::string& kind) {
    // The lambda keeps this, so the Firm has to outlive the dialog that holds the environment;
    // both tests declare it first.
    return TextListFirm::env(kind, [this](const lists::TextListing& l, rt::Resolver& scope) {
      listed.push_back(l);
      // Takes the place of a screen and a printer, so that a run shows nothing.
      struct Quiet : output::PageDevice {
        rt::Status preview(const output::Pages&, const std::string&) override { return {}; }
        rt::Status print(const output::Pages&, const std::string&, int) override { return {}; }
        void show_text_file(const fs::path&) override {}
      } device;
      lists::CallerScope own(s, scope);
      output::ReportRequest r;
      r.session = &s;
      r.messages = &messages;
      r.device = &device;
      r.rpath = reports().string() + "/";
      r.repof = l.repof;
      r.range = l.range;
      r.pdest = "to file";
      r.session_folder = work();
      auto done = output::grepo(r);
      // A failed report leaves the lambda here, before anything is added to printed.
      ASSERT_TRUE(done.is_ok()) << done.error().message;
      std::ifstream in(done->file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      printed.push_back(text.str());
    });
  }
  // Initialised before the constructor's body and before any window is made: Qt needs the
  // application object before the first widget.
  bool app_ = (test::app(), true);
  std::vector<lists::TextListing> listed;
  std::vector<std::string> printed;
};

// A missing button is reported here without a crash, but the fatal check leaves only this helper
// and the test goes on. Qt ignores click() on a disabled button.
void click(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  b->click();
}

TEST(TextListWindows, TotorEnablesDestProdOnlyWithDetaliatAndPrintsEachLayout) {
  Firm f("or");
  lists::Totor d(f.env("to"));
  TotorWindow w(d);
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "Total iesiri cu retete");
  auto radio = [&w](const char* name) { return w.findChild<QRadioButton*>(name); };
  EXPECT_TRUE(radio("ord1")->isChecked());
  EXPECT_TRUE(radio("tt1")->isChecked());
  // tt1 is checked from the start yet disabled, since ord1 is the order chosen at opening.
  for (const char* tt : {"tt1", "tt2", "tt3"}) EXPECT_FALSE(radio(tt)->isEnabled()) << tt;
  click(radio("ord3"));
  for (const char* tt : {"tt1", "tt2", "tt3"}) EXPECT_TRUE(radio(tt)->isEnabled()) << tt;
  click(radio("tt2"));
  // The listing is complete when the click returns, so the environment can be read on the next
  // line.
  click(w.button("start"));
  EXPECT_EQ(d.env(), "etp");
  click(radio("ord2"));
  for (const char* tt : {"tt1", "tt2", "tt3"}) EXPECT_FALSE(radio(tt)->isEnabled()) << tt;
  click(w.button("start"));
  EXPECT_EQ(d.env(), "liste");
  click(radio("ord1"));
  click(w.button("start"));
  // Fatal, because the indexes below need three entries. The runs came in the order ord3, ord2,
  // ord1, which gives detorp, totort, totorc.
  ASSERT_EQ(f.listed.size(), 3u);
  EXPECT_EQ(f.listed[0].repof, "detorp");
  EXPECT_EQ(f.listed[1].repof, "totort");
  EXPECT_EQ(f.listed[2].repof, "totorc");
  // The hand-over's article in the lines' layout; its destination in the documents' layouts.
  EXPECT_NE(f.printed[0].find("IESIRI CU RETETE - PE PRODUSE"), std::string::npos) << f.printed[0];
  EXPECT_NE(f.printed[0].find("SCANDURA"), std::string::npos) << f.printed[0];
  EXPECT_NE(f.printed[0].find("25.00"), std::string::npos) << f.printed[0];
  for (size_t i : {1u, 2u}) {
    EXPECT_NE(f.printed[i].find("08.12.2026"), std::string::npos) << f.printed[i];
    EXPECT_NE(f.printed[i].find("AV"), std::string::npos) << f.printed[i];
  }
  // Leaving by this button closes the window without a fourth listing.
  click(w.button("renunta"));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(f.listed.size(), 3u);
}

TEST(TextListWindows, TotrecanCreditAndDebitAndTheSupplierTyped) {
  Firm f("rean");
  lists::Totrecan d(f.env("re"));
  TotrecanWindow w(d);
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "Listare receptii (analitic)");
  EXPECT_EQ(w.field("furn")->text().toStdString(), "FURNIZOR UNU");
  EXPECT_TRUE(w.check("totf")->isChecked());
  // The first run keeps totf ticked, so the supplier shown in the field does not narrow it and
  // both suppliers are printed.
  click(w.findChild<QRadioButton*>("ltip2"));
  click(w.button("start"));
  click(w.findChild<QRadioButton*>("ltip1"));
  w.check("totf")->setChecked(false);
  w.field("furn")->setText("alt");
  // setText clears the modified mark and does not emit editingFinished. Both are supplied by hand
  // to imitate typing, after which "alt" is completed to the full name.
  w.field("furn")->setModified(true);
  Q_EMIT w.field("furn")->editingFinished();
  EXPECT_EQ(w.field("furn")->text().toStdString(), "ALT FURNIZOR");
  click(w.button("start"));
  ASSERT_EQ(f.listed.size(), 2u);
  EXPECT_EQ(f.listed[0].repof, "totrecre");
  EXPECT_EQ(f.listed[1].repof, "totredeb");
  EXPECT_NE(f.printed[0].find("FURNIZOR UNU"), std::string::npos) << f.printed[0];
  EXPECT_NE(f.printed[0].find("ALT FURNIZOR"), std::string::npos) << f.printed[0];
  // The absence of the other supplier shows that the unticked totf and the typed name really
  // narrowed the second run.
  EXPECT_EQ(f.printed[1].find("FURNIZOR UNU"), std::string::npos) << f.printed[1];
  EXPECT_NE(f.printed[1].find("ALT FURNIZOR"), std::string::npos) << f.printed[1];
}

}  // namespace
}  // namespace ui
