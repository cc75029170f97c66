/*
 * Runs the counting, the wording and the save-or-drop decision on a real session with scripted
 * answers in place of a user. The fixture builds a five-row cursor, and a helper leaves it with
 * five pending changes, two of them deletions. The tests then check the returned flag, the rows
 * left, the messages shown and the restored position. Tests that loop over cases call SetUp()
 * again and close both cursors at the end of each pass.
 */
#include "data/sql/cursor_adapters/pending_changes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/messages/scripted_messages.h"

namespace sql {
namespace {

rt::Value num(int n) { return rt::Value::numeric(rt::Decimal(n)); }
rt::Value txt(const char* s) { return rt::Value::character(s); }

// A cursor "c" of five rows (id 1..5, name "n1".."n5") and a second cursor "other" selected.
class PendingChanges : public ::testing::Test {
 protected:
  // Creating "other" last leaves it selected, so a test can see whether the selected area was put
  // back.
  void SetUp() override {
    auto c = s_.create_cursor("c", "id N(5), name C(10)");
    ASSERT_TRUE(c) << c.error().message;
    for (int i = 1; i <= 5; ++i)
      ASSERT_TRUE(
          s_.insert_into("c", {{"id", num(i)}, {"name", txt(("n" + std::to_string(i)).c_str())}}));
    ASSERT_TRUE(s_.create_cursor("other", "x N(1)"));
  }
  // Looks the area up at each call, so it still works after a case has closed and re-created the
  // cursor; "c" must be open.
  rt::WorkArea& c() { return *s_.area("c"); }
  // Under table buffering: rows 1 and 2 changed, one appended, rows 4 and 5 deleted.
  void five_changes_two_deleted() {
    // Buffering must be on before the edits, or they would not stay pending. The changes come to 2
    // changed + 1 appended + 2 deleted = 5, and the pointer is left on the unchanged row 3.
    ASSERT_TRUE(c().set_buffering(rt::Buffering::OptimisticTable));
    ASSERT_TRUE(c().go(1));
    ASSERT_TRUE(c().replace({{"name", txt("x1")}}));
    ASSERT_TRUE(c().go(2));
    ASSERT_TRUE(c().replace({{"name", txt("x2")}}));
    ASSERT_TRUE(c().append_blank());
    ASSERT_TRUE(c().replace({{"id", num(6)}}));
    ASSERT_TRUE(c().go(4));
    ASSERT_TRUE(c().delete_records());
    ASSERT_TRUE(c().go(5));
    ASSERT_TRUE(c().delete_records());
    ASSERT_TRUE(c().go(3));
  }
  // Gives the first two characters of each visible row's name, a "*" when the row is deleted, and
  // a space: "x1 x2 n3 n4* n5* ". It moves the record pointer of c.
  std::string names() {
    std::string out;
    auto visible = c().visible_records();
    for (int32_t r : *visible) {
      (void)c().go(r);
      out += c().value("name")->text().substr(0, 2) + (c().deleted() ? "*" : "") + " ";
    }
    return out;
  }
  rt::Session s_;
  lib::ScriptedMessages m_;
};

// Covers the wording without a session: a given field count wins over the row counts, equal counts
// name only the deletions, and zero deletions leave out the second part.
TEST(PendingChangesQuestion, NamesChangedFieldsOrModifiedAndDeletedRows) {
  const struct {
    std::optional<int> fields;
    ChangeCount count;
    bool save;
    const char* want;
  } cases[] = {
      {3, {}, true, "Exista 3 modificari\r\n\r\n EFECTUATI schimbarile?"},
      {1, {}, false, "Exista 1 modificari\r\n\r\n anulati schimbarile?"},
      {std::nullopt,
       {5, 2},
       true,
       "Exista 5 modificari din care 2 pozitii sterse\r\n\r\n EFECTUATI schimbarile?"},
      {std::nullopt, {2, 2}, true, "Exista 2 pozitii sterse\r\n\r\n EFECTUATI schimbarile?"},
      {std::nullopt, {4, 0}, false, "Exista 4 modificari\r\n\r\n anulati schimbarile?"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(changes_question(k.fields, k.count, k.save), k.want) << k.want;
}

TEST_F(PendingChanges, FindchangesCountsModifiedAndDeletedRowsAndPutsBackPointerAndArea) {
  five_changes_two_deleted();
  const ChangeCount n = findchanges(s_, m_, "c");
  EXPECT_EQ(n.modified, 5);
  EXPECT_EQ(n.deleted, 2);
  // Row 3 is where the helper left the pointer, and "other" was selected by SetUp(); the search
  // visits every changed row in between.
  EXPECT_EQ(c().recno(), 3);
  EXPECT_EQ(s_.alias(), "OTHER");
  const auto ww = m_.texts("ww");
  EXPECT_NE(std::find(ww.begin(), ww.end(), "Cautare pozitii sterse.."), ww.end());
  EXPECT_NE(std::find(ww.begin(), ww.end(), "Cautare pozitii modificate.."), ww.end());

  // The earlier messages are dropped so that the empty list below speaks only for the quiet call.
  m_.clear();
  EXPECT_EQ(findchanges(s_, m_, "c", true).modified, 5);
  EXPECT_TRUE(m_.texts("ww").empty());
}

// Both counts are 2 here, so the question must not say "2 modificari din care 2".
TEST_F(PendingChanges, TwoDeletedRowsAloneAreNamedAsDeletedRows) {
  ASSERT_TRUE(c().set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(c().go(1));
  ASSERT_TRUE(c().delete_records());
  ASSERT_TRUE(c().go(2));
  ASSERT_TRUE(c().delete_records());
  m_.answer(lib::kNuda_Nu);
  EXPECT_TRUE(tbuffchanges(s_, m_, "c", "do", false));
  ASSERT_EQ(m_.texts("nuda").size(), 1u);
  EXPECT_EQ(m_.texts("nuda")[0], "Exista 2 pozitii sterse\r\n\r\n EFECTUATI schimbarile?");
}

// Each case starts from the same five changes and differs in mode, quietness and answer. Only a
// "Nu" to the drop question leaves changes pending, which is also the only case where
// tbuffchanges() returns false.
TEST_F(PendingChanges, SaveOrDropAsAnswered) {
  const struct {
    const char* what;
    const char* mode;
    bool quiet;
    std::optional<int> answer;
    bool asked;
    bool pending_after;
    const char* rows_after;  // the visible rows of c (SET DELETED off)
  } cases[] = {
      {"do, Da saves", "do", false, lib::kNuda_Da, true, false, "x1 x2 n3 n4* n5* "},
      {"do, Nu reverts", "do", false, lib::kNuda_Nu, true, false, "n1 n2 n3 n4 n5 "},
      {"do, quiet saves unasked", "do", true, std::nullopt, false, false, "x1 x2 n3 n4* n5* "},
      {"drop, Da reverts", "ask", false, lib::kNuda_Da, true, false, "n1 n2 n3 n4 n5 "},
      {"drop, Nu keeps them", "ask", false, lib::kNuda_Nu, true, true, "x1 x2 n3 n4* n5* "},
  };
  for (const auto& k : cases) {
    // The cursors are built anew for each case, since the one before has saved, reverted or kept
    // its edits.
    SetUp();
    five_changes_two_deleted();
    m_.clear();
    if (k.answer) m_.answer(*k.answer);
    EXPECT_EQ(tbuffchanges(s_, m_, "c", k.mode, k.quiet), !k.pending_after) << k.what;
    EXPECT_EQ(c().has_changes(), k.pending_after) << k.what;
    EXPECT_EQ(m_.texts("nuda").size(), k.asked ? 1u : 0u) << k.what;
    // The appended row stays after the five when saved or kept.
    EXPECT_EQ(names().substr(0, std::string(k.rows_after).size()), k.rows_after) << k.what;
    (void)s_.close("c");
    (void)s_.close("other");
  }
}

// The deletions and the appended row count as changes too, hence 5. The text must be the last "ww"
// message, after those of the search.
TEST_F(PendingChanges, RevertTellsHowManyRowsWereDropped) {
  five_changes_two_deleted();
  m_.answer(lib::kNuda_Nu);
  EXPECT_TRUE(tbuffchanges(s_, m_, "c", "do", false));
  const auto ww = m_.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_EQ(ww.back(), "S-au anulat 5 schimbari" + std::string(lib::kPressAKey));
}

// The offset is 133: 200 - 133 = 67, while 100 - 133 is negative and becomes 0. Without a host the
// top is passed as 0 as well.
TEST_F(PendingChanges, QuestionStandsAboveTheHostAndHasItsTitle) {
  const struct {
    std::optional<int> host_top;
    int want_top;
  } cases[] = {{200, 67}, {100, 0}, {std::nullopt, 0}};
  for (const auto& k : cases) {
    SetUp();
    five_changes_two_deleted();
    m_.clear();
    m_.answer(lib::kNuda_Nu);
    (void)tbuffchanges(s_, m_, "c", "do", false, k.host_top);
    auto q = std::find_if(m_.shown().begin(), m_.shown().end(),
                          [](const auto& e) { return e.kind == "nuda"; });
    ASSERT_NE(q, m_.shown().end());
    EXPECT_EQ(q->top, k.want_top);
    EXPECT_EQ(q->title, "> OPERARE DATE");
    (void)s_.close("c");
    (void)s_.close("other");
  }
}

// Two fields of one row are replaced, so the question says 2 although only one row changed. "Da"
// must then leave the new name in place and nothing pending.
TEST_F(PendingChanges, RowBufferingCountsTheChangedFieldsOfTheCurrentRow) {
  ASSERT_TRUE(c().set_buffering(rt::Buffering::OptimisticRow));
  ASSERT_TRUE(c().go(2));
  ASSERT_TRUE(c().replace({{"id", num(20)}, {"name", txt("x2")}}));
  m_.answer(lib::kNuda_Da);
  EXPECT_TRUE(tbuffchanges(s_, m_, "c", "do", false));
  ASSERT_EQ(m_.texts("nuda").size(), 1u);
  EXPECT_EQ(m_.texts("nuda")[0], "Exista 2 modificari\r\n\r\n EFECTUATI schimbarile?");
  EXPECT_EQ(c().value("name")->text().substr(0, 2), "x2");
  EXPECT_FALSE(c().has_changes());
}

// An unbuffered cursor, both optimistic modes without edits, and an alias that is not open all
// return true without showing a message, not even those of the search.
TEST_F(PendingChanges, NothingPendingAsksNothing) {
  for (auto mode :
       {rt::Buffering::None, rt::Buffering::OptimisticRow, rt::Buffering::OptimisticTable}) {
    ASSERT_TRUE(c().set_buffering(mode));
    EXPECT_TRUE(tbuffchanges(s_, m_, "c", "do", false));
  }
  EXPECT_TRUE(tbuffchanges(s_, m_, "nosuch", "do", false));
  EXPECT_TRUE(m_.shown().empty());
}

}  // namespace
}  // namespace sql
