// A partner's documents on the firm's local tables: the same statement through the local
// engine; and on local tables nothing is deleted.
#include "nomenclatures/partners/partner_deletion.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/discounts/test_discount_firm.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

using test::day;

// Counts the calls to show. It answers true, so a wrongly reached view would let the deletion go
// on, and the test would still catch it through `shown`.
class NoView : public PartnerDocumentsView {
 public:
  bool show(std::string_view, std::string_view, PartnerKind) override {
    ++shown;
    return true;
  }
  int shown = 0;
};

class PartnerDocumentsLocal : public tst::TempDirTest {
 protected:
  // Client 7 gets two documents that count, FA 1 and PV 3. The order CC 4 and client 8's FA 5 are
  // there to be left out of the result.
  void SetUp() override {
    firm_ = std::make_unique<test::DiscountFirm>(file(""));
    firm_->client(7, "Client");
    firm_->sale("FA", 1, day(2026, 3, 2), 7, "10", {{"10.01", "2"}, {"0.33", "3"}});
    firm_->document("to", "PV", 3, day(2026, 3, 3), 7, "0", {{"1", "1"}});
    firm_->document("cc", "CC", 4, day(2026, 3, 4), 7, "0", {{"1", "1"}});  // an order
    firm_->sale("FA", 5, day(2026, 3, 5), 8, "0", {{"1", "1"}});            // another client
    for (const char* t : {"fisdoc", "tran"}) {
      rt::UseOptions o;
      o.in = 0;
      ASSERT_TRUE(session_.use(file(std::string(t) + ".dbf"), o));
    }
  }
  std::unique_ptr<test::DiscountFirm> firm_;
  // Members are built in declaration order: handles_ and messages_ must stand before sqs_, and
  // session_ and sqs_ before env_, which is built from them.
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
};

TEST_F(PartnerDocumentsLocal, TheCountedDocumentsOfAClient) {
  // The return value is the number of documents listed; the rows themselves stay in the work area
  // sqlresult.
  EXPECT_EQ(partner_documents(env_, PartnerKind::Client, 7, false), 2);
  rt::WorkArea* a = session_.area("sqlresult");
  ASSERT_TRUE(a);
  std::vector<std::string> rows;
  for ((void)a->go_top(); !a->eof(); (void)a->skip(1)) {
    rows.push_back((*a->value("fldo")).text() + std::to_string((*a->value("nrdo")).as_int()) + " " +
                   (*a->value("vctva")).number().to_string(2));
  }
  // By date: 2 x 10.01 and 3 x 0.33 less 10% = 18.909 -> 18.91 (no VAT on these lines).
  EXPECT_EQ(rows, (std::vector<std::string>{"FA1 18.91", "PV3 1.00"}));
  // Client 9 has no documents, so the count is 0 and not an error.
  EXPECT_EQ(partner_documents(env_, PartnerKind::Client, 9, false), 0);
}

TEST_F(PartnerDocumentsLocal, OnLocalTablesNothingIsListedOrDeleted) {
  data::OperationPasswords passwords;
  NoView view;
  PartnerDeletionEnv env{env_, messages_, passwords, view, false, true, {}};
  // Tried with both values of the flag. The refusal is silent: no view opened and no message
  // shown.
  EXPECT_FALSE(cli_ster(env, PartnerKind::Client, 7, false, "Client"));
  EXPECT_FALSE(cli_ster(env, PartnerKind::Client, 7, true, "Client"));
  EXPECT_EQ(view.shown, 0);
  EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
}  // namespace nom
