// The print dialog's delete step on local tables: a document deleted or cancelled after its
// question, and a validated one refused without the password of its own operation.
#include "printing/document_changes/sterge.h"

#include <gtest/gtest.h>

#include "printing/document_changes/test_print_firm.h"
#include "transactions/line_writer/stock.h"

namespace printing {
namespace {

using rt::Value;

// The fixture holds va FA 6 with one line and va FA 7 with two, and 7 is the document in entry.
// The password delegate records each call in `asked` and answers with `grant`.
class StergeTest : public test::PrintFirm {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintFirm::SetUp());
    test::kind_row(session, "va", "FA", " ", 1, 999, 7);
    add_document("va", "FA", 6, 1);
    add_document("va", "FA", 7, 2);
    ASSERT_TRUE(status.ini(dpath));
    open_document("va", "FA", 7);
    passwords.plcy_pw = [this](const data::PwCall& c) {
      asked.push_back(c);
      return grant;
    };
  }
  // Marks only the stored row, the header SetUp added last (va FA 7), and leaves state.doc as it
  // was. The delete step therefore has to find the flag in the table.
  void validate() {
    ASSERT_TRUE(session.area("fisdoc")->replace({{"vali", Value::logical(true)}}));
  }

  // Members are built from top to bottom, so the order matters: stock takes its settings, lines
  // takes stock and status, and removal takes lines.
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  trans::StockSettings stock_settings = [] {
    trans::StockSettings s;
    s.layout = trans::test::lot_layout();
    return s;
  }();
  trans::Stock stock{session, messages, state, stock_settings};
  trans::WriterSettings writer_settings = [this] {
    trans::WriterSettings w;
    w.dpath = dpath;
    return w;
  }();
  trans::LineWriter lines{session, messages, state, stock, &status, writer_settings};
  trans::DocumentRemoval removal{session, messages, state, lines};
  data::OperationPasswords passwords{true, 4, {}, nullptr};
  std::vector<data::PwCall> asked;
  bool grant = false;
};

TEST_F(StergeTest, TheAnswersDecideBetweenDeletingCancellingAndKeeping) {
  // The cases run on the same tables, so their order counts: kept, then cancelled, then the
  // cancelled document deleted. A cancel_answer of 0 means that no second answer is scripted,
  // because a yes to deleting skips that question.
  struct Case {
    int delete_answer, cancel_answer;
    StergeResult expected;
    std::vector<std::string> headers;
    std::string nota;
  } cases[] = {
      {lib::kNuda_Nu, lib::kNuda_Nu, StergeResult::Kept, {"va FA 6", "va FA 7"}, "NOTA VECHE"},
      {lib::kNuda_Nu, lib::kNuda_Da, StergeResult::Cancelled, {"va FA 6", "va FA 7"}, "ANULAT"},
      {lib::kNuda_Da, 0, StergeResult::Deleted, {"va FA 6"}, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    messages.answer(c.delete_answer);
    if (c.cancel_answer) messages.answer(c.cancel_answer);
    auto r = sterge(env, removal, passwords);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, c.expected) << ::testing::PrintToString(messages.texts("ww"));
    EXPECT_EQ(live_headers(), c.headers);
    EXPECT_EQ(test::trimmed(header_field("va", "FA", 7, "nota")), c.nota);
  }
  // Both lines of va FA 7 went with its header, and the line of va FA 6 stays.
  EXPECT_EQ(live_lines(), (std::vector<std::string>{"va FA 6/1"}));
  EXPECT_TRUE(asked.empty());  // a document not validated asks no password
}

TEST_F(StergeTest, AValidatedDocumentNeedsThePasswordOfItsOwnOperation) {
  ASSERT_NO_FATAL_FAILURE(validate());
  // These snapshots include the deletion marks, so a changed field or a deleted row would show in
  // the comparisons below.
  const auto headers = all_rows("fisdoc");
  const auto before = all_rows("tran");
  for (int answer : {lib::kNuda_Da, lib::kNuda_Nu}) {
    messages.answer(answer);
    if (answer == lib::kNuda_Nu) messages.answer(lib::kNuda_Da);  // cancel it instead
    auto r = sterge(env, removal, passwords);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(*r, StergeResult::Kept);
    // The expected text is 32 characters long, so only that many are compared and anything shown
    // after it does not matter.
    EXPECT_EQ(messages.texts("ww").back().substr(0, 32), "Nu se sterge un document validat");
    EXPECT_EQ(all_rows("fisdoc"), headers);
    EXPECT_EQ(all_rows("tran"), before);
  }
  // One call for each of the two rounds, delete and cancel; both are refused because `grant` is
  // still false.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].prog, "STERGE");
  EXPECT_EQ(asked[0].m2, "va FA 7");

  // The delegate reads `grant` when it is called, so the change takes effect at the next question
  // without setting up the passwords again.
  grant = true;
  messages.answer(lib::kNuda_Da);
  auto r = sterge(env, removal, passwords);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, StergeResult::Deleted);
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 6"}));
}

TEST_F(StergeTest, WithoutARightsObjectAValidatedDocumentStays) {
  ASSERT_NO_FATAL_FAILURE(validate());
  // Built without the fixture's delegate, so nothing can grant the password and the answer has to
  // be a refusal.
  data::OperationPasswords none;
  messages.answer(lib::kNuda_Da);
  auto r = sterge(env, removal, none);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, StergeResult::Kept);
  EXPECT_EQ(live_headers(), (std::vector<std::string>{"va FA 6", "va FA 7"}));
}

}  // namespace
}  // namespace printing
