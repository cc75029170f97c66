/*
 * Tests drive ResultView without a window: they open it on a small real table and call what a
 * header click, a double click or a typed filter leads to. Results are read back from the view's
 * state and from the work area beneath it, since ordering and filtering act on the area. Messages
 * go to a scripted object, so refusals can be counted. Where saved settings matter, one view
 * closes and another opens on the same option file.
 */
#include "ui/result/result_view.h"

#include <gtest/gtest.h>

#include <optional>

#include "lib/messages/scripted_messages.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace ui {
namespace {

using rt::Value;

Value txt(std::string s) { return Value::character(std::move(s)); }
Value num(long long n) { return Value::numeric(rt::Decimal::from_units(n, 0)); }

// rez: DENU C(10), CANT N(8,2), ZI D, BIFAT L, NOTA M; five rows, two with an empty name.
class ResultViewTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    auto t = session.create_table(file("rez.dbf"),
                                  {{"denu", 'C', 10, 0},
                                   {"cant", 'N', 8, 2},
                                   {"zi", 'D', 8, 0},
                                   {"bifat", 'L', 1, 0},
                                   {"nota", 'M', 10, 0}},
                                  "rez");
    ASSERT_TRUE(t) << t.error().message;
    struct Row {
      const char* denu;
      long long cant;  // hundredths
      int day;
      bool bifat;
    };
    for (const Row& r :
         {Row{"mere", 250, 3, true}, Row{"", 100, 5, false}, Row{"pere", -75, 3, false},
          Row{"caise", 100, 9, true}, Row{"", 0, 1, false}}) {
      ASSERT_TRUE(
          session.insert_into("rez", {{"denu", txt(r.denu)},
                                      {"cant", Value::numeric(rt::Decimal::from_units(r.cant, 2))},
                                      {"zi", Value::date(*rt::Date::from_ymd(2026, 3, r.day))},
                                      {"bifat", Value::logical(r.bifat)}}));
    }
    users.emplace(dir() / "users");
  }

  ResultView open() {
    return ResultView(session, messages, "rez", dir(),
                      ResultView::option_file_for(*users, "ion", "rez"));
  }

  // DENU of the visible rows in the area's order.
  std::vector<std::string> names() {
    // Reading moves the area, because value() gives the field of the record go() went to. DENU is
    // ten characters wide, so the padding is trimmed; otherwise the empty names would not equal an
    // empty text.
    auto* a = session.area("rez");
    std::vector<std::string> out;
    auto rows = a->visible_records();
    EXPECT_TRUE(rows) << rows.error().message;
    for (int32_t r : *rows) {
      EXPECT_TRUE(a->go(r));
      out.emplace_back(rt::trim_right_blanks(a->value("denu")->text()));
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  std::optional<std::filesystem::path> users;
};

// icoli runs 0, 1, 2 and back to 0, for none, descending and ascending. Case does not matter in
// the column name: DENU in the first click and denu in the later ones are the same column.
TEST_F(ResultViewTest, HeaderClicksCycleThroughDescendingAscendingAndNone) {
  ResultView v = open();
  // No column ordered yet: the first click only makes it current.
  ASSERT_TRUE(v.header_click("DENU"));
  EXPECT_EQ(v.icol(), "denu");
  EXPECT_EQ(v.icoli(), 0);
  EXPECT_EQ(session.area("rez")->order(), "");

  struct Step {
    int icoli;
    std::string tag;
    std::vector<std::string> rows;
  };
  // The tag is the column in upper case plus D or A. Descending puts the two empty names last,
  // ascending puts them first, and with no tag the rows are back in the order of insertion.
  const std::vector<Step> steps = {
      {1, "DENUD", {"pere", "mere", "caise", "", ""}},
      {2, "DENUA", {"", "", "caise", "mere", "pere"}},
      {0, "", {"mere", "", "pere", "caise", ""}},
      {1, "DENUD", {"pere", "mere", "caise", "", ""}},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(v.header_click("denu"));
    EXPECT_EQ(v.icoli(), s.icoli);
    EXPECT_EQ(session.area("rez")->order(), s.tag);
    EXPECT_EQ(names(), s.rows);
  }
  // The tags live in prezult.cdx of the ordering folder.
  EXPECT_TRUE(std::filesystem::exists(dir() / "prezult.cdx"));
}

// The three clicks select denu, order it descending, then ascending. With a column already
// ordered, the click on cant skips the selecting step and goes straight to icoli 1, which puts the
// largest amount, 2.50 of mere, in front.
TEST_F(ResultViewTest, AnotherColumnWhileOneIsOrderedIsOrderedDescendingAtOnce) {
  ResultView v = open();
  ASSERT_TRUE(v.header_click("denu"));
  ASSERT_TRUE(v.header_click("denu"));
  ASSERT_TRUE(v.header_click("denu"));  // ascending
  ASSERT_TRUE(v.header_click("cant"));
  EXPECT_EQ(v.icol(), "cant");
  EXPECT_EQ(v.icoli(), 1);
  EXPECT_EQ(session.area("rez")->order(), "CANTD");
  EXPECT_EQ(names().front(), "mere");
}

// It takes two clicks to create the index, as the first merely selects the column. The file
// outlasts both the view and the closed table, so its absence at the end is the work of the new
// view's start.
TEST_F(ResultViewTest, AStartingViewerDeletesTheOrderingIndexOfAnEarlierOne) {
  {
    ResultView v = open();
    ASSERT_TRUE(v.header_click("denu"));
    ASSERT_TRUE(v.header_click("denu"));
  }
  ASSERT_TRUE(session.close("rez"));
  ASSERT_TRUE(std::filesystem::exists(dir() / "prezult.cdx"));
  ASSERT_TRUE(session.use(file("rez.dbf")));
  ResultView again = open();
  EXPECT_FALSE(std::filesystem::exists(dir() / "prezult.cdx"));
}

// A memo column is refused without an error: both calls succeed, nothing is ordered or listed, and
// each refusal gives one message, hence two equal texts.
TEST_F(ResultViewTest, MemoColumnsRefuseOrderingAndTheQuickFilter) {
  ResultView v = open();
  ASSERT_TRUE(v.header_click("nota"));
  EXPECT_EQ(v.icol(), "");
  auto values = v.quick_filter_values("nota");
  ASSERT_TRUE(values);
  EXPECT_TRUE(values->empty());
  EXPECT_EQ(messages.texts("ww"),
            (std::vector<std::string>{std::string(kMemoInactive), std::string(kMemoInactive)}));
}

TEST_F(ResultViewTest, QuickFilterWritesAConditionOfTheColumnsType) {
  struct Case {
    std::string field;
    Value value;
    std::string condition;
    std::vector<std::string> rows;
  };
  // Texts are trimmed on both sides and quoted, numbers carry four decimals (100 units of two
  // decimals become 1.0000), dates take the {^year-month-day} form and logicals .T. or .F.
  const std::vector<Case> cases = {
      {"denu", txt("  mere  "), "denu = 'mere'", {"mere"}},
      {"cant", Value::numeric(rt::Decimal::from_units(100, 2)), "cant = 1.0000", {"", "caise"}},
      {"cant", Value::numeric(rt::Decimal::from_units(-75, 2)), "cant = -0.7500", {"pere"}},
      {"zi", Value::date(*rt::Date::from_ymd(2026, 3, 3)), "zi = {^2026-03-03}", {"mere", "pere"}},
      {"bifat", Value::logical(true), "bifat = .T.", {"mere", "caise"}},
      {"bifat", Value::logical(false), "bifat = .F.", {"", "pere", ""}},
  };
  ResultView v = open();
  // One view serves all the cases, so each filter must replace the one before: cant = 1.0000
  // joined with denu = 'mere' would keep no row, since mere has 2.50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(ResultView::quick_filter_condition(c.field, c.value), c.condition);
    ASSERT_TRUE(v.apply_quick_filter(c.field, c.value));
    EXPECT_EQ(v.flt(), c.condition);
    EXPECT_EQ(names(), c.rows);
  }
  // A picked text holding both quotes stays a literal.
  ASSERT_TRUE(v.apply_quick_filter("denu", txt("a'b\") or .t. or \"")));
  // Read as an expression, the or .t. in this text would let all five rows through; no row at all
  // shows that it was compared as a name.
  EXPECT_TRUE(names().empty());
}

TEST_F(ResultViewTest, QuickFilterListsTheDistinctValuesWithTheirWidth) {
  ResultView v = open();
  auto names_list = v.quick_filter_values("denu");
  ASSERT_TRUE(names_list) << names_list.error().message;
  ASSERT_EQ(names_list->size(), 4u);
  EXPECT_EQ((*names_list)[0].text(), "");
  EXPECT_EQ((*names_list)[3].text(), "pere");
  EXPECT_EQ(ResultView::quick_filter_width(*names_list), 5);

  auto amounts = v.quick_filter_values("cant");
  ASSERT_TRUE(amounts);
  EXPECT_EQ(amounts->size(), 4u);
  EXPECT_EQ(ResultView::quick_filter_width(*amounts), 7);  // -0.7500
  auto days = v.quick_filter_values("zi");
  ASSERT_TRUE(days);
  EXPECT_EQ(ResultView::quick_filter_width(*days), 12);
  EXPECT_EQ(ResultView::quick_filter_width({}), 2);
}

TEST_F(ResultViewTest, AltRightClickShowsFilledThenEmptyRows) {
  ResultView v = open();
  ASSERT_TRUE(v.toggle_empty_rows("DENU"));
  EXPECT_EQ(names(), (std::vector<std::string>{"mere", "pere", "caise"}));
  ASSERT_TRUE(v.toggle_empty_rows("denu"));
  EXPECT_EQ(names(), (std::vector<std::string>{"", ""}));
  ASSERT_TRUE(v.toggle_empty_rows("denu"));
  EXPECT_EQ(names().size(), 3u);
}

TEST_F(ResultViewTest, ATextThatIsNotAValidConditionKeepsTheFilterInForce) {
  ResultView v = open();
  ASSERT_TRUE(v.set_flt("cant > 0"));
  // The texts fail in different ways: an incomplete expression, an unknown column, a text and then
  // a number where a logical is needed, and a text compared with a number.
  for (const char* bad : {"cant >", "nucamp = 1", "denu", "cant + 1", "denu = 5"}) {
    SCOPED_TRACE(bad);
    messages.clear();
    EXPECT_FALSE(v.set_flt(bad));
    EXPECT_EQ(v.flt(), "cant > 0");
    EXPECT_EQ(session.area("rez")->filter(), "cant > 0");
    EXPECT_EQ(names(), (std::vector<std::string>{"mere", "", "caise"}));
    ASSERT_EQ(messages.texts("ww").size(), 1u);
    EXPECT_EQ(messages.texts("ww")[0].rfind(std::string(kBadFilter), 0), 0u);
  }
  v.rfilt();
  EXPECT_EQ(v.flt(), "");
  EXPECT_EQ(names().size(), 5u);
}

TEST_F(ResultViewTest, AViewerClosedUnchangedReopensInTheDefaultConfiguration) {
  {
    ResultView v = open();
    EXPECT_TRUE(v.is_default());
    ASSERT_TRUE(v.close());
  }
  ResultView v = open();
  EXPECT_TRUE(v.is_default());
  EXPECT_EQ(v.asave().size(), 7u);
}

TEST_F(ResultViewTest, PersonalConfigurationIsRestoredAndTheDefaultsComeBackOnRequest) {
  {
    // Each step moves a setting off its default: link mode 1 to 2, no frozen columns to two,
    // partition 0 to 200, then cant ascending after three clicks and a filter made of a bare
    // logical column.
    ResultView v = open();
    v.cycle_linkmode();  // 2
    v.freeze_to(2);
    v.cell_double_click("DENU");  // left pane open
    ASSERT_TRUE(v.header_click("cant"));
    ASSERT_TRUE(v.header_click("cant"));
    ASSERT_TRUE(v.header_click("cant"));  // ascending
    ASSERT_TRUE(v.set_flt("bifat"));
    ASSERT_TRUE(v.close());
  }
  // The reopened table starts without order or filter, so what the new view shows comes from the
  // option file. As a starting view deletes prezult.cdx, the tag CANTA has to be built again.
  ASSERT_TRUE(session.close("rez"));
  ASSERT_TRUE(session.use(file("rez.dbf")));
  ResultView v = open();
  EXPECT_FALSE(v.is_default());
  EXPECT_EQ(v.linkmode, 2);
  EXPECT_EQ(v.lockcolumns, 2);
  EXPECT_EQ(v.partition, 200);
  EXPECT_EQ(v.icol(), "cant");
  EXPECT_EQ(v.icoli(), 2);
  EXPECT_EQ(session.area("rez")->order(), "CANTA");
  EXPECT_EQ(v.flt(), "bifat");
  EXPECT_EQ(names(), (std::vector<std::string>{"caise", "mere"}));

  v.set_default(true);
  EXPECT_EQ(v.linkmode, 1);
  EXPECT_EQ(v.lockcolumns, 0);
  EXPECT_EQ(v.partition, 0);
  EXPECT_EQ(v.leftcolumn, 1);
  EXPECT_EQ(v.icoli(), 0);
  EXPECT_EQ(v.icol(), "");
  EXPECT_EQ(session.area("rez")->order(), "");
  EXPECT_EQ(v.flt(), "");
  EXPECT_EQ(names().size(), 5u);

  v.set_default(false);
  EXPECT_EQ(v.linkmode, 2);
  EXPECT_EQ(session.area("rez")->order(), "CANTA");
  EXPECT_EQ(v.flt(), "bifat");
}

TEST_F(ResultViewTest, AnOptionFileOfTheWrongShapeIsReportedAndIgnored) {
  const auto path = ResultView::option_file_for(*users, "ion", "rez");
  std::filesystem::create_directories(path.parent_path());
  // This is one row of two columns, where the accepted shape has three. The value 2 must not be
  // applied, so the link mode stays at its default 1.
  rt::Array two(1, 2);
  ASSERT_TRUE(two.set(1, 1, txt("thisformset.linkmode")));
  ASSERT_TRUE(two.set(1, 2, num(2)));
  ASSERT_TRUE(rt::mem::save(path.string(), {{"ASAVE", two}}));
  ResultView v = open();
  EXPECT_TRUE(v.is_default());
  EXPECT_EQ(v.linkmode, 1);
  EXPECT_EQ(messages.texts("ww"),
            (std::vector<std::string>{path.string() + std::string(kIncompatible)}));
}

TEST_F(ResultViewTest, AnOptionFileThatFailsWhileAppliedIsDeleted) {
  const auto path = ResultView::option_file_for(*users, "ion", "rez");
  std::filesystem::create_directories(path.parent_path());
  // The first row takes effect before the second fails on its unknown column. What was applied
  // stays, so the link mode is 2, and the file is removed, so a later start does not meet the same
  // failure.
  rt::Array rows(2, 3);
  ASSERT_TRUE(rows.set(1, 1, txt("thisformset.linkmode")));
  ASSERT_TRUE(rows.set(1, 2, num(2)));
  ASSERT_TRUE(rows.set(1, 3, num(1)));
  ASSERT_TRUE(rows.set(2, 1, txt("thisformset.icol")));
  ASSERT_TRUE(rows.set(2, 2, txt("nucamp")));  // a column the table no longer has
  ASSERT_TRUE(rows.set(2, 3, txt("")));
  ASSERT_TRUE(rt::mem::save(path.string(), {{"ASAVE", rows}}));
  ResultView v = open();
  EXPECT_EQ(v.linkmode, 2);
  EXPECT_EQ(v.icol(), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ResultViewTest, OptionFileLivesInTheUsersFolder) {
  // The folder is a dot and the first seven letters of the user's name, then another dot and the
  // remaining letters; the alias is written in lower case.
  EXPECT_EQ(ResultView::option_file_for("/r", "administrator", "REZ"),
            std::filesystem::path("/r/.adminis.trator/rez.mem"));
}

TEST_F(ResultViewTest, PanesViewsAndFrozenColumns) {
  ResultView v = open();
  // view packs both layouts into one number: half of it is the left pane's, the remainder the
  // right pane's, and 0 means records across. So 2 is left down and right across; flipping the
  // right gives 3, then flipping the left gives 1.
  EXPECT_EQ(v.view, 2);
  EXPECT_TRUE(v.active_pane_across());
  v.flip_view();
  EXPECT_EQ(v.view, 3);
  EXPECT_FALSE(v.active_pane_across());
  v.left_active = true;
  v.flip_view();  // the left pane's layout only
  EXPECT_EQ(v.view, 1);
  EXPECT_TRUE(v.active_pane_across());
  v.freeze_to(3);
  EXPECT_EQ(v.lockcolumnsleft, 3);
  v.freeze_to(3);
  EXPECT_EQ(v.lockcolumnsleft, 0);
  EXPECT_EQ(v.lockcolumns, 0);
  v.left_active = false;
  v.cell_double_click("_ascuns");
  EXPECT_EQ(v.partition, 0);
  v.cell_double_click("DENU");
  EXPECT_EQ(v.partition, 200);
  v.cell_double_click("DENU");
  EXPECT_EQ(v.partition, 0);
  for (int expected : {2, 0, 1}) {
    v.cycle_linkmode();
    EXPECT_EQ(v.linkmode, expected);
  }
}

}  // namespace
}  // namespace ui
