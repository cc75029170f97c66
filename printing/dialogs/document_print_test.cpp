// The print dialogs' buttons: which report, port, cursor and destination reach the print
// step, and what the extra buttons open.
#include "printing/dialogs/document_print.h"

#include <gtest/gtest.h>

#include "printing/dialogs/document_dialogs.h"
#include "printing/dialogs/invoice_followups.h"
#include "printing/dialogs/test_print_dialogs.h"

namespace printing {
namespace {

// Adds nothing to the fixture and only names the suite. Building the test document through
// document() refills the fixture's single state, so a test that makes several documents in a row
// is reusing one object.
class DocumentPrintTest : public dialog_test::PrintDialogsFixture {};

TEST_F(DocumentPrintTest, EachDialogPrintsItsFormsReportOnItsPortOverItsCursor) {
  Lisbo lisbo(context, 2);
  Lisch lisch(context, {});
  Lisanexa annex(context, "livrare partiala");
  // The case of the form matters: "AV" finds the report lisav, "av" finds lisavp. Both dialogs
  // still print their own report after later document() calls, because DocumentPrint takes the
  // form and range type by value when it is built.
  Lisav note(context, document("va", "AV").doc);
  Lisav draft_note(context, document("va", "av").doc);
  Liscf order(context, document("cf", "CF").doc);
  Lisre receipt(context, document("re", "NR"));
  HandOverPrint hand_over(context, document("to", "BP"));
  // What one print must hand to the print step. An empty alias stands for the selected cursor, and
  // repof also labels the case in a failure message.
  struct Case {
    DocumentPrint* dialog;
    const char *repof, *port, *alias, *pdest;
  } cases[] = {
      {&lisbo, "lisbod", "LPT1", "", "noej to print"},  // mode 2 proposes the printer
      {&lisch, "lisch", "LPT2", "ch", "prev"},
      {&annex, "lisanexa", "win", "", "prev"},
      {&note, "lisav", "win", "", "prev"},
      {&draft_note, "lisavp", "win", "", "prev"},  // an empty port is the system printer
      {&order, "liscf", "win", "trann", "prev"},
      {&receipt, "lisre", "win", "tran_", "prev"},
      {&hand_over, "lispred", "win", "", "prev"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repof);
    ASSERT_TRUE(c.dialog->init());
    // Cleared for each dialog, so the size check below counts this print alone.
    runs.clear();
    ASSERT_TRUE(c.dialog->print());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].repof, c.repof);
    EXPECT_EQ(runs[0].port, c.port);
    EXPECT_EQ(runs[0].alias, c.alias);
    EXPECT_EQ(runs[0].pdest, c.pdest);
    EXPECT_EQ(runs[0].rpath, context.rpath);
    EXPECT_TRUE(c.dialog->printed());
  }
  // None of the eight prints may have shown a message on the way.
  EXPECT_TRUE(shown.shown().empty());
}

// Walks through the destinations with one dialog. Its lla and topdf are plain fields, so the same
// dialog can print again with new choices without another init().
TEST_F(DocumentPrintTest, TheDestinationAndThePdfGoWithThePrint) {
  Lisav note(context, document("va", "AV").doc);
  ASSERT_TRUE(note.init());
  struct Case {
    int lla;
    bool topdf;
    const char* pdest;
    bool pdf;
  } cases[] = {{1, false, "prev", false},
               {1, true, "prev", true},
               {2, true, "noej to print", true},
               {3, true, "to file", false},
               {3, false, "to file", false}};
  for (const Case& c : cases) {
    note.lla = c.lla;
    note.topdf = c.topdf;
    runs.clear();
    ASSERT_TRUE(note.print());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pdest, c.pdest) << c.lla;
    EXPECT_EQ(runs[0].topdf, c.pdf) << c.lla << c.topdf;
  }
}

TEST_F(DocumentPrintTest, AFormWithoutAReportPrintsNothingAndSaysSo) {
  document("va", "AV");
  // The type is changed after document() has filled the state, so the form "AV" stays valid and
  // only the lookup of its row comes back empty.
  state.doc.tipd = "z";  // no row of this type
  Lisav other(context, state.doc);
  // A missing row is not an error for init(), which fails only when the configuration cannot be
  // read. The absence comes to light in print().
  ASSERT_TRUE(other.init());
  EXPECT_FALSE(other.print());
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(other.printed());
  // The whole text is compared: the missing-report sentence with the press-a-key prompt directly
  // after it, shown once.
  EXPECT_EQ(shown.texts("ww"),
            std::vector<std::string>{std::string(kNoReportFile) + std::string(lib::kPressAKey)});
}

TEST_F(DocumentPrintTest, AFailedPrintIsShownAndNotCounted) {
  // Replaces the print step with one that fails, so the error reaches the dialog as a returned
  // status. print() must show its text by msgbox and leave printed() false.
  context.run = [](const output::ListRequest&) {
    return rt::Status(rt::Error(rt::err::kFunctionArgument, "imprimanta lipsa"));
  };
  Lisch lisch(context, {});
  ASSERT_TRUE(lisch.init());
  EXPECT_FALSE(lisch.print());
  EXPECT_FALSE(lisch.printed());
  EXPECT_EQ(shown.texts("msgbox"), std::vector<std::string>{"imprimanta lipsa"});
}

TEST_F(DocumentPrintTest, SettlementsOpenOnTickingAndPrintTheSettlementsReport) {
  // One dialog under one setting of use_cstoc. The setting decides the offer for liscf only; lisre
  // offers settlements with either value.
  struct Case {
    const char* name;
    bool use_cstoc;
    bool offered;
    const char* repof;  // printed after ticking
    const char* call;   // what the settlements window got; empty: not opened
  } cases[] = {{"liscf", true, true, "liscf_wach", "doc liscf"},
               {"liscf", false, false, "liscf", ""},
               {"lisre", false, true, "lisre_wach", "doc lisre"},
               {"lisre", true, true, "lisre_wach", "doc lisre"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.use_cstoc ? " cstoc" : ""));
    context.use_cstoc = c.use_cstoc;
    settlements.calls.clear();
    runs.clear();
    // Held by their common base, so both dialogs go through the same steps. The dialog is built
    // after use_cstoc is set for the case.
    std::unique_ptr<WithSettlements> d;
    if (std::string(c.name) == "liscf") {
      d = std::make_unique<Liscf>(context, document("cf", "CF").doc);
    } else {
      d = std::make_unique<Lisre>(context, document("re", "NR"));
    }
    ASSERT_TRUE(d->init());
    EXPECT_EQ(d->achitari_enabled(), c.offered);
    // The click answers whether settlements are now on: a tick that is not offered gives false,
    // opens no window and leaves the plain report in place.
    EXPECT_EQ(d->achitari_click(true), c.offered);
    EXPECT_EQ(settlements.calls,
              c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    ASSERT_TRUE(d->print());
    EXPECT_EQ(runs.back().repof, c.repof);
    EXPECT_FALSE(d->achitari_click(false));  // untick: the plain report again
    ASSERT_TRUE(d->print());
    EXPECT_EQ(runs.back().repof, d->configured());
    // The count is the same as after the tick, since the call list was not cleared in between.
    EXPECT_EQ(settlements.calls.size(), c.call[0] ? 1u : 0u);  // unticking opens nothing
  }
}

// The same receipt is tried without and then with the server back end. Without it the button is
// disabled, and calling ciorna() directly is refused as well, so nothing reaches the drafts table.
TEST_F(DocumentPrintTest, DraftsAreSavedFromReceiptsOnTheServerOnly) {
  Lisre local(context, document("re", "NR", 12));
  EXPECT_FALSE(local.ciorna_enabled());
  EXPECT_FALSE(local.ciorna());
  EXPECT_TRUE(drafts.saved.empty());
  context.server = true;
  Lisre server(context, document("re", "NR", 12));
  EXPECT_TRUE(server.ciorna_enabled());
  EXPECT_TRUE(server.ciorna());
  EXPECT_EQ(drafts.saved, std::vector<std::string>{"NR 12"});
  EXPECT_TRUE(runs.empty());  // saving a draft prints nothing
}

TEST_F(DocumentPrintTest, AHandOverOffersPdfOnlyForAGraphicalLayout) {
  // BP has a graphical layout, BT has a report without one, and XX is checked only for its layout.
  struct Case {
    const char* form;
    bool graphical;
  } cases[] = {{"BP", true}, {"BT", false}, {"XX", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    HandOverPrint d(context, document("to", c.form));
    ASSERT_TRUE(d.init());
    // Even for BP the answer is no until activate() has looked at the layout.
    EXPECT_FALSE(d.pdf_offered());  // asked on the first showing
    d.activate();
    EXPECT_EQ(d.graphical(), c.graphical);
    EXPECT_EQ(d.pdf_offered(), c.graphical);
    // XX stops here, while BT goes on to print.
    if (!c.graphical && std::string(c.form) == "XX") continue;
    // Ticked for BT too, where the PDF is not offered: the print must still go through, with topdf
    // false in the request.
    d.topdf = true;
    runs.clear();
    ASSERT_TRUE(d.print());
    EXPECT_EQ(runs.back().topdf, c.graphical);
  }
}

TEST_F(DocumentPrintTest, SalvareExportsTheHandOver) {
  HandOverPrint d(context, document("ti", "BP"));
  EXPECT_TRUE(d.salvare());
  EXPECT_EQ(exports.runs, 1);
  // Without an export the button answers false instead of calling through the null pointer.
  context.document_export = nullptr;
  EXPECT_FALSE(d.salvare());
  EXPECT_TRUE(runs.empty());
}

TEST_F(DocumentPrintTest, TheReceiptFormsConfigIsReadBackBeforeTheNextPrint) {
  int configs = 0;
  // Stands in for the configuration window: it rewrites the CH row while the dialog is open, as a
  // user would on saving.
  Lisch lisch(context, [&] {
    ++configs;
    ASSERT_TRUE(write_print_config_row(session, "confdrs",
                                       dialog_test::config_row("CH", "", "lisch2", "LPT3")));
  });
  // This first read finds lisch on LPT2, so lisch2 on LPT3 below can only come from the second
  // read inside config().
  ASSERT_TRUE(lisch.init());
  ASSERT_TRUE(lisch.config());
  EXPECT_EQ(configs, 1);
  ASSERT_TRUE(lisch.print());
  EXPECT_EQ(runs.back().repof, "lisch2");
  EXPECT_EQ(runs.back().port, "LPT3");
}

}  // namespace
}  // namespace printing
