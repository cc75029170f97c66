/*
 * Exercises the window-free helpers of the main module by value, several of them through tables of
 * cases. Where a helper talks to the user, a scripted message object gives the answer and records
 * what was shown, so that silence is checked as well as texts. Only the epack test needs a table
 * on disk: for each case it builds one in a temporary folder, calls epack, and compares the work
 * area with the state set before the call.
 */
#include "shell/helpers/main_helpers.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// Cell (1, 1) keeps its blanks because it lies in the other column, and the number in (2, 2) must
// not make the call fail. Column 3 does not exist, so it is refused.
TEST(MainHelpers, TrimsOneColumn) {
  rt::Array a(2, 2);
  ASSERT_TRUE(a.set(1, 1, rt::Value::character("  a  ")));
  ASSERT_TRUE(a.set(1, 2, rt::Value::character("  b  ")));
  ASSERT_TRUE(a.set(2, 2, rt::Value::numeric(rt::Decimal(3))));
  ASSERT_TRUE(aallt(a, 2));
  EXPECT_EQ(a.get(1, 1)->text(), "  a  ");
  EXPECT_EQ(a.get(1, 2)->text(), "b");
  EXPECT_FALSE(aallt(a, 3));
}

TEST(MainHelpers, ShrinkKeepsTheFormCentred) {
  struct Row {
    int cols, width, left, screen;
    bool desktop;
    int want_width, want_left;
  };
  // Row 1: 559 + 41 = 600, a growth of 200, so left goes from 300 to 200. Row 2: 2041 is cut to
  // 1024, and 300 less half the growth (312) stops at 0. Row 4 shrinks by 200, so left moves
  // right, from 100 to 200.
  const Row rows[] = {{559, 400, 300, 1920, false, 600, 200},
                      {2000, 400, 300, 1024, false, 1024, 0},
                      {2000, 400, 300, 1024, true, 2041, 0},
                      {159, 400, 100, 1920, false, 200, 200}};
  for (const Row& r : rows) {
    const FormGeometry g = shrink_to_columns(r.cols, r.width, r.left, r.screen, r.desktop);
    EXPECT_EQ(g.width, r.want_width) << r.cols;
    EXPECT_EQ(g.left, r.want_left) << r.cols;
  }
}

TEST(MainHelpers, GridCaptions) {
  // The empty second bracket leaves "Numar" in place and "extra" has no bracket at its position,
  // yet both come out in capitals.
  EXPECT_EQ(grid_captions("[Data][][Valoare]", {"dt", "Numar", "val", "extra"}),
            (std::vector<std::string>{"DATA", "NUMAR", "VALOARE", "EXTRA"}));
  EXPECT_EQ(grid_captions("", {"a"}), std::vector<std::string>{"A"});
}

TEST(MainHelpers, FormsTheUserMayUse) {
  // FA stands under two kinds but may be listed only once.
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"va", "FA"}, {"va", "AV"}, {"re", "FA"}, {"cc", "CD"}};
  auto fa_av = [](std::string_view, std::string_view f) { return f == "FA" || f == "AV"; };
  EXPECT_EQ(mkfldo_list(kinds, fa_av, "old"), "\"FA\",\"AV\"");
  auto none = [](std::string_view, std::string_view) { return false; };
  EXPECT_EQ(mkfldo_list(kinds, none, "old"), "old");
}

TEST(MainHelpers, SupplierAlreadyInTheChain) {
  lib::ScriptedMessages m;
  // "F001 " matches in spite of its trailing blank. All three calls share m, so the final count of
  // 1 shows that the silent match and the miss displayed nothing.
  EXPECT_TRUE(found_surs({"F001 ", "F002"}, "F001", m));
  EXPECT_EQ(m.texts("ww"), std::vector<std::string>{"Furnizor deja exista"});
  EXPECT_TRUE(found_surs({"F001"}, "F001", m, true));
  EXPECT_FALSE(found_surs({"F001"}, "F003", m));
  EXPECT_EQ(m.shown().size(), 1u);
}

// epack over a table of five rows of which `deleted` are marked, open with an order and a
// filter on its first row while another area is selected.
struct PackCase {
  const char* name;
  int deleted;    // rows B and D marked when 2
  bool held;      // another user has the table open
  int answer;     // to the question, 2 yes
  uint32_t left;  // rows afterwards
  std::vector<std::string> ww;
  size_t questions;
};

TEST(MainHelpers, EpackRemovesDeletedRowsOnlyWhenConfirmedAndExclusive) {
  const std::string press(lib::kPressAKey);
  const std::vector<PackCase> cases = {
      {"confirmed", 2, false, 2, 3, {}, 1},
      {"refused", 2, false, 1, 5, {std::string(kPackNotDone) + press}, 1},
      {"held elsewhere", 2, true, 2, 5, {std::string(kPackNeedsExclusive) + press}, 0},
      {"nothing deleted", 0, false, 2, 5, {}, 0},
  };
  for (const PackCase& c : cases) {
    tst::TempDir dir;
    rt::Session s;
    lib::ScriptedMessages m;
    auto a = s.create_table(dir.file("art.dbf"), {{"code", 'C', 2}, {"qty", 'N', 3, 0}}, "art");
    ASSERT_TRUE(a);
    // Rows are inserted from E to A, so record 1 holds E although the order on code begins with A.
    // Removing B and D leaves three rows, and record 1 is still E.
    for (const char* code : {"E", "D", "C", "B", "A"})
      ASSERT_TRUE(s.insert_into(
          "art", {{"code", rt::Value::character(code)}, {"qty", rt::Value::numeric(1)}}));
    rt::cdx::TagSpec tag;
    tag.expression = "code";
    tag.tag = "code";
    ASSERT_TRUE((*a)->index_on(tag));
    if (c.deleted) {
      rt::Scope marked;
      marked.kind = rt::Scope::Kind::All;
      marked.for_cond = "inlist(code, 'B', 'D')";
      ASSERT_TRUE((*a)->delete_records(marked));
    }
    s.close_all();
    rt::UseOptions shared;
    shared.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(s.use(dir.file("art.dbf"), shared));
    rt::WorkArea* art = s.current();
    ASSERT_TRUE(art->set_order("code"));
    ASSERT_TRUE(art->set_filter("qty > 0"));
    ASSERT_TRUE(art->go(1));
    ASSERT_TRUE(s.select(5));
    const int selected = s.selected();
    // Declared inside the loop, so the second user's hold on the table ends with its case.
    rt::Session other;
    if (c.held) {
      ASSERT_TRUE(other.use(dir.file("art.dbf")));
    }
    m.answer(c.answer);

    const rt::Status packed = epack(s, m, "art");
    ASSERT_TRUE(packed) << c.name << ": " << packed.error().message;
    EXPECT_EQ(m.texts("ww"), c.ww) << c.name;
    EXPECT_EQ(m.texts("nuda").size(), c.questions) << c.name;
    if (c.questions) {
      EXPECT_EQ(m.texts("nuda")[0], "Se vor sterge 2 pozitii, confirmati?");
    }
    EXPECT_EQ(s.selected(), selected) << c.name;
    // Looked up again by alias, since a pointer taken before the pack need not outlive the
    // reopening of the table.
    art = s.area("art");
    ASSERT_NE(art, nullptr) << c.name;
    EXPECT_EQ(art->reccount(), c.left) << c.name;
    EXPECT_EQ(art->order(), "CODE") << c.name;
    EXPECT_EQ(art->filter(), "qty > 0") << c.name;
    EXPECT_EQ(art->recno(), 1) << c.name;
    EXPECT_EQ(art->value("code")->text(), "E ") << c.name;
  }
}

TEST(MainHelpers, EpackOfAnAliasNotOpenIsAnError) {
  rt::Session s;
  lib::ScriptedMessages m;
  EXPECT_FALSE(epack(s, m, "nosuch"));
  EXPECT_TRUE(m.shown().empty());
}

TEST(MainHelpers, TheLinesGridStartsThreeDaysBeforeTheEarlierOfTheLatestDocumentAndToday) {
  const rt::Settings s;
  // 2 March less 3 days is 27 February, as February 2026 has 28 days. An empty date counts as no
  // document, just like nullopt.
  const rt::Date today = *rt::Date::from_ymd(2026, 3, 2);
  struct Case {
    std::optional<rt::Date> latest;
    const char* dat1;
  } cases[] = {
      {std::nullopt, "27.02.2026"},
      {rt::Date(), "27.02.2026"},
      {rt::Date::from_ymd(2026, 1, 2), "30.12.2025"},
      {rt::Date::from_ymd(2026, 5, 1), "27.02.2026"},  // a document dated later than today
  };
  for (const Case& c : cases) EXPECT_EQ(frmgt_dat1(c.latest, today, s), c.dat1);
  EXPECT_EQ(frmgt_config_status("27.02.2026"), ">27.02.2026");
  EXPECT_EQ(frmgt_config_status(""), "~");
  EXPECT_EQ(relefrmgtr_dat1("27.02.2026", true, false, today, s), "02.03.2026");
  EXPECT_EQ(relefrmgtr_dat1("27.02.2026", true, true, today, s), "27.02.2026");
  EXPECT_EQ(relefrmgtr_dat1("27.02.2026", false, false, today, s), "27.02.2026");
  EXPECT_EQ(trobject_name(" va "), "o_va");
  EXPECT_EQ(frmgtr_name("va"), "frmgtrva");
}

}  // namespace
}  // namespace shell
