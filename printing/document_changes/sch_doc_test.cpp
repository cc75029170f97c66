// The invoice dialog's change of a document in preparation into a final one, and the next
// number of a form as the kind table keeps it.
#include "printing/document_changes/sch_doc.h"

#include <gtest/gtest.h>

#include "printing/document_changes/selmx1.h"
#include "printing/document_changes/test_print_firm.h"

namespace printing {
namespace {

// Accepts whatever number is proposed and counts the calls, so a test can tell whether the dialog
// was reached at all.
struct Proposal : FinalNumberDialog {
  int asked = 0;
  std::optional<rt::Decimal> ask(const FinalNumberRequest& r) override {
    ++asked;
    return r.proposed;
  }
};

class SchDocTest : public test::PrintFirm {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintFirm::SetUp());
    // The last argument is the value selmx1 reads as trmx. FA has two ranges, so the tests can
    // tell a per-row answer from one over the whole form.
    test::kind_row(session, "va", "FA", " ", 1, 999, 11);
    test::kind_row(session, "va", "FA", "B", 2000, 2999, 2004);
    test::kind_row(session, "va", "BO", " ", 1, 999, 40);
    add_document("va", "fa", 5, 2);
    chnrs.set_dialog(&dialog);
  }
  Proposal dialog;
  // Declared after the dialog it is given a pointer to, so it is destroyed first.
  Chnrs chnrs{env, numbering, ChnrsSettings{}};
};

TEST_F(SchDocTest, RefusalsComeBeforeAnyChange) {
  struct Case {
    bool right, vali;
    const char* fldo;
    // Each case trips one check, except that the first fails on the right alone with an otherwise
    // acceptable document.
    const char* shown;
  } cases[] = {
      {false, false, "fa", "Operatie interzisa pt acest utilizator."},
      {true, true, "fa", "Documentul este validat, nu se opereaza"},
      {true, false, "FA", "Numai la (fa)/(av) in varianta \"[x] liste de preg.\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    open_document("va", c.fldo, 5);
    state.doc.vali = c.vali;
    messages.clear();
    auto r = SCH_DOC(chnrs, env, c.right);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(*r);
    ASSERT_FALSE(messages.texts("ww").empty());
    // Compares only the start of the message, so text following the expected words does not fail
    // the test.
    EXPECT_EQ(messages.texts("ww").back().substr(0, std::string(c.shown).size()), c.shown);
  }
  // No refusal may reach the number dialog, and the stored header must still be the one from
  // SetUp.
  EXPECT_EQ(dialog.asked, 0);
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va fa 5"}));
}

TEST_F(SchDocTest, APreparationInvoiceBecomesFinalAndTheDialogCloses) {
  open_document("va", "fa", 5);
  auto r = SCH_DOC(chnrs, env, true);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // The result is 1, the start of the blank-type range, not 12: the 11 in the kind row is no
  // number of an existing FA header.
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 1"}));
  EXPECT_EQ(live_lines(), (std::vector<std::string>{"va FA 1/1", "va FA 1/2"}));
}

TEST_F(SchDocTest, TheNextNumberOfAFormIsItsHighestLastNumberPlusOne) {
  auto fa = selmx1(numbering, messages, "va", "FA");
  ASSERT_TRUE(fa);
  // The rows of FA hold 11 and 2004; the higher one wins whatever its range type, giving 2005.
  EXPECT_EQ(*fa, rt::Decimal(2005));
  auto bo = selmx1(numbering, messages, "va", "BO");
  ASSERT_TRUE(bo);
  EXPECT_EQ(*bo, rt::Decimal(41));
  // Checked before the failing call, so the message found afterwards can only come from the form
  // CH, which has no row.
  EXPECT_TRUE(messages.texts("ww").empty());
  EXPECT_FALSE(selmx1(numbering, messages, "va", "CH"));
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_EQ(messages.texts("ww").back().substr(0, 38), "Nu s-a putut citi corect nr.doc maxim!");
}

}  // namespace
}  // namespace printing
