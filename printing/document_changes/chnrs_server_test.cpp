// The change of a document in preparation into a final one on the SQL back end: one
// transaction for the header, its lines and the warehouse-preparation routine, taken back
// whole when a step fails; the routine's own failure is reported.
#include <gtest/gtest.h>

#include "printing/document_changes/chnrs.h"
#include "printing/document_changes/test_print_server.h"

namespace printing {
namespace {

// Returns the proposal without calling the request's check, so only the checks inside `Chnrs` are
// at work.
struct Proposal : FinalNumberDialog {
  std::optional<rt::Decimal> ask(const FinalNumberRequest& r) override { return r.proposed; }
};

// Starts with invoice FA 11, a preparation list of three lines and a delivery note in preparation.
// The next free invoice number is therefore 12, and number 1 is free for a delivery note.
class MariaDbChnrs : public test::PrintServer {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintServer::SetUp());
    trans::test::kind_row(session, "va", "FA", " ", 1, 999, 11);
    trans::test::kind_row(session, "to", "AV", " ", 1, 999, 0);
    document("va", "FA", 11, 1);
    document("va", "fa", 5, 3);
    document("to", "av", 3, 1);
    // A stand-in of the warehouse-preparation routine that records its calls.
    firm.exec("create table cngcalls (r char(3), n1 int, n2 int)");
    // Only the invoice routine is created; a call of mg3_cngdoc fails on this server, which a
    // later test relies on.
    firm.exec(
        "create procedure mg1_cngdoc(n1 int, n2 int) insert into cngcalls values ('mg1', n1, "
        "n2)");
    chnrs.set_dialog(&dialog);
  }
  Proposal dialog;
  // The fourth setting, `mag1`, is on, so `finalize()` calls the server routine unless a test
  // switches it off.
  Chnrs chnrs{env, numbering, ChnrsSettings{true, false, "lisfv", true, {}}};
};

TEST_F(MariaDbChnrs, APreparationInvoiceBecomesFinalAndTheRoutineIsToldTheNumbers) {
  // Read before and after: changing the key of the lines must not move the stock.
  const std::string stock = firm.stock(100, 1);
  open_document("va", "fa", 5);
  // Three lines do not fit a form of two positions.
  chnrs.settings().mxp = [](std::string_view) -> rt::Result<int> { return 2; };
  auto full = chnrs("nr");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_FALSE(*full);
  EXPECT_EQ(messages.texts("ww").back().substr(0, 39), "Prea multe pozitii. Nu se poate lista. ");
  chnrs.settings().mxp = {};
  auto r = chnrs("doc");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(headers(), "to av 3;va FA 11;va FA 12;");
  EXPECT_EQ(lines(), "to av 3/1;va FA 11/1;va FA 12/3;");
  // The preparation number is passed first, the final number second.
  EXPECT_EQ(firm.one("select concat(r, ' ', n1, ' ', n2) from cngcalls"), "mg1 5 12");
  EXPECT_EQ(firm.stock(100, 1), stock);
  EXPECT_EQ(state.doc.fldo, "FA");
  EXPECT_EQ(state.doc.nrdo, rt::Decimal(12));
}

TEST_F(MariaDbChnrs, AFailureAfterTheHeaderTakesEverythingBack) {
  const std::string stock = firm.stock(100, 1);
  // `binary` makes the comparison tell 'fa' from 'FA'. The three columns are not part of the key,
  // so they show that the rest of the header is unchanged as well.
  const std::string before =
      firm.one("select concat(nota, '|', dest, '|', td) from fisdoc where fldo = binary 'fa'");
  // Every update of a line now fails, while the header table can still be written.
  firm.exec(
      "create trigger stop_lines before update on tran for each row "
      "signal sqlstate '45000' set message_text = 'linia este blocata'");
  open_document("va", "fa", 5);
  auto r = chnrs.finalize(12);
  // A failed change is a value of false with a message, not an error result, so both are tested.
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  const auto ww = messages.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_NE(ww.back().find("linia este blocata"), std::string::npos) << ww.back();
  EXPECT_EQ(headers(), "to av 3;va FA 11;va fa 5;");
  EXPECT_EQ(lines(), "to av 3/1;va FA 11/1;va fa 5/3;");
  EXPECT_EQ(firm.one("select concat(nota, '|', dest, '|', td) from fisdoc where fldo = "
                     "binary 'fa'"),
            before);
  EXPECT_EQ(firm.one("select count(*) from cngcalls"), "0");
  EXPECT_EQ(firm.stock(100, 1), stock);
  EXPECT_EQ(state.doc.fldo, "fa");
}

TEST_F(MariaDbChnrs, ARoutineThatFailsIsReportedAndTheNoteStaysInPreparation) {
  // No mg3_cngdoc on this server: the delivery note's routine call fails.
  open_document("to", "av", 3);
  auto r = chnrs.finalize(1);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  const auto ww = messages.texts("ww");
  ASSERT_FALSE(ww.empty());
  // `server_routine()` puts the routine's name before the server's message, so the user can see
  // which step failed.
  EXPECT_NE(ww.back().find("mg3_cngdoc"), std::string::npos) << ww.back();
  // The routine runs after the header and the lines were rewritten, so finding the old keys shows
  // that both were taken back.
  EXPECT_EQ(headers(), "to av 3;va FA 11;va fa 5;");
  EXPECT_EQ(lines(), "to av 3/1;va FA 11/1;va fa 5/3;");

  // Without the warehouse-preparation switch no routine is called.
  chnrs.settings().mag1 = false;
  // The same number works at once, so the failed attempt left nothing that holds it.
  auto plain = chnrs.finalize(1);
  ASSERT_TRUE(plain) << plain.error().message;
  EXPECT_TRUE(*plain);
  EXPECT_EQ(headers(), "to AV 1;va FA 11;va fa 5;");
}

TEST_F(MariaDbChnrs, ATransferNotesReceivingHalvesFollowItsLines) {
  trans::test::kind_row(session, "ts", "AV", " ", 1, 999, 0);
  document("ts", "av", 4, 2);
  // The receiving halves have a table of their own here; this makes sure there are two to follow
  // before the change.
  ASSERT_EQ(firm.one("select count(*) from tran_tsi where fldo = binary 'av' and nrdo = 4"), "2");
  // The form "av" would lead to mg3_cngdoc for this kind too, and that routine does not exist
  // here.
  chnrs.settings().mag1 = false;
  open_document("ts", "av", 4);
  auto r = chnrs.finalize(1);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(firm.one("select count(*) from tran where fetr = 'ts' and fldo = binary 'AV' and "
                     "nrdo = 1"),
            "2");
  EXPECT_EQ(firm.one("select count(*) from tran_tsi where fldo = binary 'AV' and nrdo = 1"), "2");
  // No half may stay behind under the preparation number.
  EXPECT_EQ(firm.one("select count(*) from tran_tsi where nrdo = 4"), "0");
}

}  // namespace
}  // namespace printing
