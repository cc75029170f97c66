// The print dialogs' windows as the print hub opens them: the buttons a user presses reach
// the right report, port and service.
#include "ui/printing/print_dialog_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "printing/dialogs/test_print_dialogs.h"
#include "ui/base/forms/test_app.h"
#include "ui/printing/document_print_window.h"

namespace ui {
namespace {

using printing::PrintDialog;

// The windows object keeps a reference to the fixture's context, so a test can change
// context.use_cstoc or context.server between two calls of open() and the next dialog works with
// the new value.
class PrintDialogWindowsTest : public printing::dialog_test::PrintDialogsFixture {
 protected:
  // Opens the dialog of `kind` and runs `act` on its window once it shows.
  rt::Result<bool> open(PrintDialog kind, trans::State& s,
                        std::function<void(DocumentPrintWindow&)> act) {
    test::app();
    // windows.open() blocks until the window closes, so the actions are registered first and run
    // from inside the modal loop.
    test::when_modal_opens([act](QWidget& m) {
      auto* w = dynamic_cast<DocumentPrintWindow*>(&m);
      ASSERT_NE(w, nullptr);
      act(*w);
      // An action may leave the window open; without this press exec() would not return. A window
      // the action has already closed is left alone.
      if (w->isVisible()) w->cancel()->click();
    });
    return windows.open(kind, s);
  }

  // Raised by the callback handed over in the options below, so a test can count how often the
  // configuration was run.
  int configs = 0;
  PrintDialogWindows windows{context, printing::PrintDialogOptions{[this] { ++configs; }, 2}};
};

TEST_F(PrintDialogWindowsTest, StartPrintsEachKindsReportOnItsPort) {
  // fetr and fldo choose the document, window is the object name expected, and the last three are
  // compared with the recorded run. HandOver stands twice because the document changes the
  // outcome: to/BP prints lispred on win, ti/BT prints lispredt on LPT1, both from the window
  // lisdoc.
  struct Case {
    PrintDialog kind;
    const char *fetr, *fldo, *window, *repof, *port, *alias;
  } cases[] = {
      {PrintDialog::DeliveryNote, "va", "AV", "lisav", "lisav", "win", ""},
      {PrintDialog::Receipt, "re", "NR", "lisre", "lisre", "win", "tran_"},
      {PrintDialog::SupplierOrder, "cf", "CF", "liscf", "liscf", "win", "trann"},
      {PrintDialog::HandOver, "to", "BP", "lisdoc", "lispred", "win", ""},
      {PrintDialog::HandOver, "ti", "BT", "lisdoc", "lispredt", "LPT1", ""},
      {PrintDialog::CashReceipt, "va", "FA", "lisbo", "lisbod", "LPT1", ""},
      {PrintDialog::ReceiptForm, "va", "FA", "lisch", "lisch", "LPT2", "ch"},
      {PrintDialog::Annex, "va", "FA", "lisanexa", "lisanexa", "win", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // The fixture gathers runs across calls, so without this the check for exactly one run would
    // fail from the second case on.
    runs.clear();
    std::string name;
    auto printed = open(c.kind, document(c.fetr, c.fldo), [&](DocumentPrintWindow& w) {
      // The name is copied out here because the window is a local of PrintDialogWindows::open()
      // and is gone when the checks run.
      name = w.objectName().toStdString();
      w.start()->click();
    });
    ASSERT_TRUE(printed) << printed.error().message;
    // The helper presses cancel if the window is still up after the print, so the answer depends
    // on what was printed and not on the button that closed the window.
    EXPECT_TRUE(*printed);
    EXPECT_EQ(name, c.window);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].repof, c.repof);
    EXPECT_EQ(runs[0].port, c.port);
    EXPECT_EQ(runs[0].alias, c.alias);
  }
}

TEST_F(PrintDialogWindowsTest, ClosingWithoutStartPrintsNothing) {
  auto printed = open(PrintDialog::DeliveryNote, document("va", "AV"),
                      [](DocumentPrintWindow& w) { w.cancel()->click(); });
  ASSERT_TRUE(printed);
  EXPECT_FALSE(*printed);
  EXPECT_TRUE(runs.empty());
}

TEST_F(PrintDialogWindowsTest, TheChosenDestinationAndPdfReachThePrint) {
  // Start leaves the window open, so one window prints twice here, and each run takes the choices
  // as they stand at that press.
  auto printed = open(PrintDialog::DeliveryNote, document("va", "AV"), [](DocumentPrintWindow& w) {
    EXPECT_TRUE(w.choice(1)->isChecked());
    w.choice(2)->click();
    EXPECT_TRUE(w.pdf()->isEnabled());
    w.pdf()->click();
    w.start()->click();
    w.choice(3)->click();
    EXPECT_FALSE(w.pdf()->isEnabled());  // no PDF beside a text file
    w.start()->click();
  });
  ASSERT_TRUE(printed);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].pdest, "noej to print");
  EXPECT_TRUE(runs[0].topdf);
  EXPECT_EQ(runs[1].pdest, "to file");
  // The PDF box was switched on for the first print; going over to choice 3 has to drop it from
  // the run too, not just disable the box.
  EXPECT_FALSE(runs[1].topdf);
}

TEST_F(PrintDialogWindowsTest, TheCashReceiptProposesThePrinter) {
  auto printed = open(PrintDialog::CashReceipt, document("va", "FA"), [](DocumentPrintWindow& w) {
    // The delivery note starts on choice 1, the cash receipt on choice 2, so pressing start
    // without choosing gives the same destination as picking choice 2 there.
    EXPECT_TRUE(w.choice(2)->isChecked());
    w.start()->click();
  });
  ASSERT_TRUE(printed);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].pdest, "noej to print");
}

TEST_F(PrintDialogWindowsTest, AchitariOpensTheSettlementsAndPrintsTheirReport) {
  // Set before open(), so that the window comes up with the settlements box disabled.
  context.use_cstoc = false;
  auto order = open(PrintDialog::SupplierOrder, document("cf", "CF"), [](DocumentPrintWindow& w) {
    EXPECT_FALSE(w.check("achitari")->isEnabled());
    // button() answers null for a name the window does not have: the supplier order lacks
    // "ciorna", which the receipt offers.
    EXPECT_EQ(w.button("ciorna"), nullptr);
    w.start()->click();
  });
  ASSERT_TRUE(order);
  EXPECT_EQ(runs.back().repof, "liscf");
  EXPECT_TRUE(settlements.calls.empty());

  context.use_cstoc = true;
  auto again = open(PrintDialog::SupplierOrder, document("cf", "CF"), [](DocumentPrintWindow& w) {
    ASSERT_TRUE(w.check("achitari")->isEnabled());
    w.check("achitari")->click();
    EXPECT_TRUE(w.check("achitari")->isChecked());
    w.start()->click();
  });
  ASSERT_TRUE(again);
  // The checked box changes the report name, liscf to liscf_wach, while the settlements are called
  // with the plain name. Runs pile up over the three dialogs of this test, so the last one is
  // looked at.
  EXPECT_EQ(runs.back().repof, "liscf_wach");
  EXPECT_EQ(settlements.calls, std::vector<std::string>{"doc liscf"});

  auto receipt = open(PrintDialog::Receipt, document("re", "NR"), [](DocumentPrintWindow& w) {
    w.check("achitari")->click();
    w.start()->click();
  });
  ASSERT_TRUE(receipt);
  EXPECT_EQ(runs.back().repof, "lisre_wach");
  EXPECT_EQ(settlements.calls.back(), "doc lisre");
}

TEST_F(PrintDialogWindowsTest, CiornaSavesTheReceiptAsADraftOnTheServer) {
  // The first window opens with context.server as the fixture leaves it and has the button
  // disabled; the second, with it set to true, has it enabled.
  auto local = open(PrintDialog::Receipt, document("re", "NR", 5),
                    [](DocumentPrintWindow& w) { EXPECT_FALSE(w.button("ciorna")->isEnabled()); });
  ASSERT_TRUE(local);
  context.server = true;
  auto server = open(PrintDialog::Receipt, document("re", "NR", 5), [](DocumentPrintWindow& w) {
    ASSERT_TRUE(w.button("ciorna")->isEnabled());
    w.button("ciorna")->click();
  });
  ASSERT_TRUE(server);
  EXPECT_FALSE(*server);  // a draft is not a print
  // The entry is made of the document's fldo and number, "NR" and 5 from document("re", "NR", 5).
  EXPECT_EQ(drafts.saved, std::vector<std::string>{"NR 5"});
  EXPECT_TRUE(runs.empty());
}

TEST_F(PrintDialogWindowsTest, TheHandOverOffersPdfForAGraphicalLayoutAndExports) {
  auto graphical = open(PrintDialog::HandOver, document("to", "BP"), [](DocumentPrintWindow& w) {
    EXPECT_TRUE(w.pdf()->isEnabled());
    w.button("salvare")->click();
  });
  ASSERT_TRUE(graphical);
  EXPECT_EQ(exports.runs, 1);
  auto text = open(PrintDialog::HandOver, document("ti", "BT"), [](DocumentPrintWindow& w) {
    EXPECT_FALSE(w.pdf()->isEnabled());
    // On the delivery note choice 2 goes with an enabled PDF box; for this layout the box stays
    // disabled even then.
    w.choice(2)->click();
    EXPECT_FALSE(w.pdf()->isEnabled());
  });
  ASSERT_TRUE(text);
  // The export is counted in exports.runs alone and leaves no print run behind.
  EXPECT_TRUE(runs.empty());
}

TEST_F(PrintDialogWindowsTest, TheReceiptFormsConfigRunsTheDriversConfiguration) {
  auto printed = open(PrintDialog::ReceiptForm, document("va", "FA"), [](DocumentPrintWindow& w) {
    // Running the configuration does not close the window, so start can still be pressed after it.
    w.button("config")->click();
    w.start()->click();
  });
  ASSERT_TRUE(printed);
  EXPECT_EQ(configs, 1);
  EXPECT_EQ(runs.back().alias, "ch");
}

TEST_F(PrintDialogWindowsTest, TheAnnexShowsTheLongNote) {
  state.doc.notam = "Termen de livrare: 10 zile";
  auto printed = open(PrintDialog::Annex, state, [](DocumentPrintWindow& w) {
    auto* notam = w.findChild<QWidget*>("notam");
    ASSERT_NE(notam, nullptr);
    // Reading the text through Qt's property system spares the test from knowing the exact widget
    // class; it needs only a plainText property.
    EXPECT_EQ(notam->property("plainText").toString(), "Termen de livrare: 10 zile");
  });
  ASSERT_TRUE(printed);
}

TEST_F(PrintDialogWindowsTest, AClosedConfigurationOpensNoWindow) {
  // With the session closed init() fails, and open() returns before it makes a window. No modal
  // handler is armed here, so a window that did open would keep the test waiting.
  session.close_all();
  auto printed = windows.open(PrintDialog::DeliveryNote, document("va", "AV"));
  EXPECT_FALSE(printed);
}

}  // namespace
}  // namespace ui
