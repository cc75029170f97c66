// The final number before a print and the change of a document in preparation into a final
// one, on local tables: which documents pass, the line limit of the form, the dialog's
// proposal and check, and a renumbering that fails half-way leaving everything as it was.
#include "printing/document_changes/chnrs.h"

#include <gtest/gtest.h>

#include "printing/document_changes/document_rekey.h"
#include "printing/document_changes/test_print_firm.h"

namespace printing {
namespace {

using rt::Value;

// Confirms `answer` when it is set, otherwise the proposal; it cancels only when `answer` is empty
// and `use_proposal` is false.
struct FakeDialog : FinalNumberDialog {
  std::optional<rt::Decimal> answer;  // nullopt: cancelled
  bool use_proposal = true;
  std::vector<FinalNumberRequest> asked;
  std::string checked;  // what the check said of the answer
  std::optional<rt::Decimal> ask(const FinalNumberRequest& r) override {
    asked.push_back(r);
    if (!answer && !use_proposal) return std::nullopt;
    const rt::Decimal n = answer ? *answer : r.proposed;
    // The verdict is recorded but the number is returned whatever it says, so a refused number
    // still reaches the second check in `ask()`.
    auto c = r.check(n);
    checked = c ? *c : c.error().message;
    return n;
  }
};

// The call is recorded before the failure is returned, so failed attempts count in `calls` too.
struct FakeChain : ChainLink {
  std::vector<std::pair<std::string, std::string>> calls;
  bool fail = false;
  rt::Status renumbered(const DocKey& list, const DocKey& invoice) override {
    calls.emplace_back(key_text(list), key_text(invoice));
    if (fail) return rt::Error(rt::err::kRecordInUse, "the chain cannot be linked");
    return rt::Status::ok();
  }
};

// The invoice range starts with last number 11 and a matching FA 11, so the list "fa" 5 with its
// three lines is offered 12. The AV range has no document yet.
class ChnrsTest : public test::PrintFirm {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintFirm::SetUp());
    test::kind_row(session, "va", "FA", " ", 1, 999, 11);
    test::kind_row(session, "va", "AV", " ", 1, 999, 0);
    add_document("va", "FA", 11, 1);
    add_document("va", "fa", 5, 3);
    chnrs.set_dialog(&dialog);
    chnrs.set_chain(&chain);
  }

  FakeDialog dialog;
  FakeChain chain;
  // Default settings: windowed, no line limit and no warehouse routine. Tests change them through
  // `settings()`.
  Chnrs chnrs{env, numbering, ChnrsSettings{}};
};

TEST_F(ChnrsTest, NrLetsThroughWhatNeedsNoFinalNumberAndStopsAtTheLineLimit) {
  // `expected` is the answer before the dialog has its say, and `asks` tells whether the dialog is
  // shown. The document has three lines: "CD" passes with one position because its form takes no
  // final number, "fa" is refused with two and reaches the dialog with three. The report name is
  // given in capitals with a trailing blank to show that neither matters.
  struct Case {
    const char* fldo;
    bool proforma;
    const char* repof;
    bool listat;
    bool windowed;
    int mxpoz;
    bool expected;
    bool asks;
    const char* shown;
  } cases[] = {
      {"OF", false, "", false, true, 0, true, false, ""},
      {"CD", false, "", false, true, 1, true, false, ""},
      {"fa", true, "", false, true, 1, true, false, ""},
      {"fa", false, "LISNRO1 ", false, true, 1, true, false, ""},
      {"fa", false, "lisfv", false, true, 2, false, false,
       "Prea multe pozitii. Nu se poate lista. "},
      {"fa", false, "lisfv", false, true, 3, true, true, ""},
      {"fa", false, "lisfv", true, true, 0, true, false, ""},
      {"fa", false, "lisfv", false, false, 0, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fldo << " " << c.proforma << " " << c.repof << " "
                                      << c.listat << " " << c.mxpoz);
    state.doc = trans::Document{};
    state.doc.fetr = "va";
    state.doc.fldo = c.fldo;
    state.doc.nrdo = 5;
    state.doc.listat = c.listat;
    std::string asked_form;
    // The callback refers to this round's variables, so the settings are replaced as a whole in
    // each round before `nr` is called.
    chnrs.settings() = ChnrsSettings{c.windowed, c.proforma, c.repof, false,
                                     [&](std::string_view f) -> rt::Result<int> {
                                       asked_form = std::string(f);
                                       return c.mxpoz;
                                     }};
    dialog.asked.clear();
    dialog.use_proposal = false;  // a shown dialog is cancelled
    messages.clear();
    auto r = chnrs("nr");
    ASSERT_TRUE(r) << r.error().message;
    // The dialog is cancelled in this test, so a case that reaches it answers false even where
    // `expected` is true.
    EXPECT_EQ(*r, c.expected && !c.asks);
    EXPECT_EQ(!dialog.asked.empty(), c.asks);
    const auto ww = messages.texts("ww");
    EXPECT_EQ(ww.empty() ? std::string() : ww.front().substr(0, std::string(c.shown).size()),
              c.shown);
  }
  // None of the cases may have changed a document, the cancelled one included.
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va fa 5"}));
}

TEST_F(ChnrsTest, NrOnAPreparationInvoiceTakesTheProposedFinalNumberForHeaderAndLines) {
  open_document("va", "fa", 5);
  auto r = chnrs("nr");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].final_form, "FA");
  // One above the highest invoice, FA 11.
  EXPECT_EQ(dialog.asked[0].proposed, rt::Decimal(12));
  EXPECT_EQ(dialog.checked, "");
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va FA 12"}));
  // The lines keep their positions 1 to 3; only form and number change.
  EXPECT_EQ(live_lines(),
            (std::vector<std::string>{"va FA 11/1", "va FA 12/1", "va FA 12/2", "va FA 12/3"}));
  EXPECT_EQ(state.doc.fldo, "FA");
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(12));
  // The kind's last number moves from 11 to 12 through `actnrmx()`, after the change is written.
  EXPECT_EQ(trmx("va", "FA"), "12");
  // A preparation list renumbered as an invoice goes through the chain step.
  ASSERT_EQ(chain.calls.size(), 1u);
  EXPECT_EQ(chain.calls[0], (std::pair<std::string, std::string>{"va fa 5", "va FA 12"}));
}

TEST_F(ChnrsTest, ATakenNumberIsRefusedAndAFinalDocumentKeepsItsOwn) {
  open_document("va", "fa", 5);
  // 11 belongs to the existing invoice. The dialog hands it back although its check refused it, so
  // the refusal must come from `ask()`.
  dialog.answer = rt::Decimal(11);
  auto r = chnrs("doc");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(dialog.checked, "Documentul deja exista..");
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va fa 5"}));
  // Asked to take it without the dialog, the change refuses it the same way.
  messages.clear();
  // Goes round `ask()`, so this reaches the check that is made with the change itself.
  auto direct = chnrs.finalize(11);
  ASSERT_TRUE(direct) << direct.error().message;
  EXPECT_FALSE(*direct);
  EXPECT_EQ(messages.texts("ww").back().substr(0, 24), "Documentul deja exista..");
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va fa 5"}));

  open_document("va", "FA", 11);
  // With no fixed answer the dialog confirms the proposal, here the invoice's own number.
  dialog.answer.reset();
  dialog.asked.clear();
  auto own = chnrs("nr");
  ASSERT_TRUE(own) << own.error().message;
  EXPECT_TRUE(*own);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].proposed, rt::Decimal(11));
  // Number 11 is in the headers, but it is this document's own, so the check does not call it
  // taken.
  EXPECT_EQ(dialog.checked, "");
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va fa 5"}));
}

TEST_F(ChnrsTest, ARenumberingThatFailsAfterTheHeaderLeavesTheDocumentAsItWas) {
  open_document("va", "fa", 5);
  // Both tables are kept for comparison after each of the two failures.
  const auto headers_before = all_rows("fisdoc");
  const auto lines_before = all_rows("tran");
  {
    // Another station holds the document's second line.
    test::OtherStation other(dpath);
    // The first line is free and the second is not, so the rewrite is stopped part-way through the
    // document.
    ASSERT_TRUE(other.lock_line("va", "fa", 5, 2));
    auto r = chnrs.finalize(12);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(*r);
  }
  EXPECT_FALSE(messages.texts("ww").empty());
  EXPECT_EQ(all_rows("fisdoc"), headers_before);
  EXPECT_EQ(all_rows("tran"), lines_before);
  EXPECT_EQ(state.doc.fldo, "fa");
  // The last number is updated only after a successful change, so it still names 11.
  EXPECT_EQ(trmx("va", "FA"), "11");

  // A chain step that fails after every line was written takes all of it back as well.
  chain.fail = true;
  auto r = chnrs.finalize(12);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(all_rows("fisdoc"), headers_before);
  EXPECT_EQ(all_rows("tran"), lines_before);

  chain.fail = false;
  // The same number as in the two failed attempts: neither may have left 12 taken or a line
  // locked.
  auto ok = chnrs.finalize(12);
  ASSERT_TRUE(ok) << ok.error().message;
  EXPECT_TRUE(*ok);
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 11", "va FA 12"}));
}

TEST_F(ChnrsTest, ANumberOutsideTheRangesIsTakenOnlyWhenTheUserSaysSo) {
  // A second range of the same form, with a gap between 999 and 2000, so a number can be in the
  // document's range, in another one or in none.
  test::kind_row(session, "va", "FA", "B", 2000, 2999, 0);
  struct Case {
    int number;
    int answer;  // to the question, 0: none asked
    bool renumbered;
    const char* tipd;
  } cases[] = {
      {5000, lib::kNuda_Nu, false, " "},
      {2005, 0, true, "B"},
      {5000, lib::kNuda_Da, true, "i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const auto hs = live_headers();
    if (std::find(hs.begin(), hs.end(), "va fa 5") == hs.end()) {
      // The previous case renumbered it: start again from a document in preparation.
      ASSERT_NO_FATAL_FAILURE(add_document("va", "fa", 5, 1));
    }
    // Needed in each round, since a successful change leaves the document in entry under its final
    // key.
    open_document("va", "fa", 5);
    dialog.answer = rt::Decimal(c.number);
    messages.clear();
    // An answer is queued only where a question is due.
    if (c.answer) messages.answer(c.answer);
    auto r = chnrs("doc");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.renumbered);
    const auto asked = messages.texts("nuda");
    EXPECT_EQ(asked.size(), c.answer ? 1u : 0u);
    if (!asked.empty()) {
      // The limits are those of the document's own blank range type, not of the "B" range added
      // above.
      EXPECT_EQ(asked[0],
                "Numarul documentului intre 1 si 999 Doriti sa continuati cu acest numar?");
    }
    if (c.renumbered) {
      // The range type must agree in the stored header and in the document in entry.
      EXPECT_EQ(header_field("va", "FA", c.number, "tipd"), c.tipd);
      EXPECT_EQ(state.doc.tipd, c.tipd);
    }
  }
}

TEST_F(ChnrsTest, ATransferNoteTakesItsFinalNumberOnBothHalvesOfEachLine) {
  test::kind_row(session, "ts", "AV", " ", 1, 999, 0);
  // The header carries the kind "ts", while its lines are stored under "tso" and "tsi", so a
  // change that looked for lines by the header's kind alone would miss them.
  ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character("ts")},
                                             {"fldo", Value::character("av")},
                                             {"nrdo", Value::numeric(3)}}));
  for (int no : {1, 2}) {
    for (const char* half : {"tso", "tsi"}) {
      ASSERT_TRUE(session.insert_into("tran", {{"fetr", Value::character(half)},
                                               {"fldo", Value::character("av")},
                                               {"nrdo", Value::numeric(3)},
                                               {"no", Value::numeric(no)},
                                               {"artnr", Value::numeric(10)},
                                               {"cant", Value::numeric(1)},
                                               {"lp", Value::numeric(no)}}));
    }
  }
  open_document("ts", "av", 3);
  // Two lines, each counted once against the form's positions.
  chnrs.settings().mxp = [](std::string_view) -> rt::Result<int> { return 1; };
  auto refused = chnrs("nr");
  ASSERT_TRUE(refused) << refused.error().message;
  EXPECT_FALSE(*refused);
  // Two positions are enough for the four stored rows; counting each half by itself would give 4
  // and refuse the print.
  chnrs.settings().mxp = [](std::string_view) -> rt::Result<int> { return 2; };
  auto r = chnrs("nr");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  // No final transfer note exists yet, so the proposal is the start of the range, 1.
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"ts AV 1", "va FA 11", "va fa 5"}));
  EXPECT_EQ(live_lines(),
            (std::vector<std::string>{"tsi AV 1/1", "tsi AV 1/2", "tso AV 1/1", "tso AV 1/2",
                                      "va FA 11/1", "va fa 5/1", "va fa 5/2", "va fa 5/3"}));
  // A delivery note in preparation is no preparation list: no chain step.
  EXPECT_TRUE(chain.calls.empty());
}

}  // namespace
}  // namespace printing
