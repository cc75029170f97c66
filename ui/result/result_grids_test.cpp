/*
 * Exercises Grda, Frmga and QHelp against real tables in a temporary folder. SetUp builds lst with
 * four rows and one tag; the grid tests then put an object over that same work area, so clicks and
 * keys are judged by what they leave in the table. names() reads back the rows in view and so
 * moves the record pointer that several grid actions depend on.
 */
#include "ui/result/result_grids.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using rt::Value;

Value txt(std::string s) { return Value::character(std::move(s)); }

// lst: DENU C(8), HIDE L, DIST L, COD C(4) with a tag on DENU; rows 2 and 3 hidden.
class ResultGridsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    auto t = session.create_table(
        file("lst.dbf"),
        {{"denu", 'C', 8, 0}, {"hide", 'L', 1, 0}, {"dist", 'L', 1, 0}, {"cod", 'C', 4, 0}}, "lst");
    ASSERT_TRUE(t) << t.error().message;
    for (const auto& [d, h] : std::vector<std::pair<std::string, bool>>{
             {"cc", false}, {"aa", true}, {" bb", true}, {"dd", false}}) {
      ASSERT_TRUE(session.insert_into("lst", {{"denu", txt(d)}, {"hide", Value::logical(h)}}));
    }
    rt::cdx::TagSpec spec;
    spec.expression = "denu";
    spec.tag = "denu";
    ASSERT_TRUE(area().index_on(spec));
    // Back to record order: by the tag, " bb" would come first, while the lists expected below
    // name records 1 to 4 as cc, aa, " bb", dd.
    ASSERT_TRUE(area().set_order(""));
    ASSERT_TRUE(area().go_top());
  }

  rt::WorkArea& area() { return *session.area("lst"); }

  // Leaves the pointer on the last row visited, so a test calls go() again before an action on the
  // current row. Trailing blanks are field padding and are cut; leading ones stay, because the
  // indent test compares them.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    auto rows = area().visible_records();
    EXPECT_TRUE(rows);
    for (int32_t r : *rows) {
      EXPECT_TRUE(area().go(r));
      out.emplace_back(rt::trim_right_blanks(area().value("denu")->text()));
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ResultGridsTest, GrdaCaptionsMarkTaggedFieldsAndCheckBoxesFollowTheReadOnlyList) {
  Grda g(area());
  const auto cols = g.columns();
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[0].caption, ".DENU");
  EXPECT_EQ(cols[3].caption, "COD");
  EXPECT_TRUE(cols[1].check_box && cols[1].check_shown);   // HIDE
  EXPECT_TRUE(cols[2].check_box && !cols[2].check_shown);  // DIST is in rdonlylist
  // The dot marks the caption and is no part of the tag name: the order becomes DENU, while the
  // italic header keeps the dot.
  ASSERT_TRUE(g.header_click(".DENU"));
  EXPECT_EQ(area().order(), "DENU");
  EXPECT_EQ(g.italic_header(), ".DENU");
}

TEST_F(ResultGridsTest, GrdaHideHeaderClickedTwiceHidesAndShowsTheMarkedRows) {
  Grda g(area());
  ASSERT_TRUE(g.header_click("HIDE"));
  EXPECT_EQ(names(), (std::vector<std::string>{"cc", "dd"}));
  EXPECT_EQ(g.italic_header(), "HIDE");
  ASSERT_TRUE(g.header_click("HIDE"));
  EXPECT_EQ(names().size(), 4u);
  EXPECT_EQ(g.italic_header(), "");
  // Record 2 was stored with hide true. The move is needed because names() left the pointer on
  // record 4, which is not marked.
  ASSERT_TRUE(area().go(2));
  EXPECT_TRUE(g.greyed());
}

TEST_F(ResultGridsTest, GrdaShiftKeysIndentAndUnindentTheTextOfDeletedRows) {
  Grda g(area());
  ASSERT_TRUE(area().go(2));
  ASSERT_TRUE(g.ctrl_t());
  ASSERT_TRUE(area().go(3));
  ASSERT_TRUE(g.ctrl_t());
  ASSERT_TRUE(area().go(1));
  ASSERT_TRUE(g.indent_deleted("denu"));  // the current row is not deleted: nothing
  EXPECT_EQ(names(), (std::vector<std::string>{"cc", "aa", " bb", "dd"}));
  ASSERT_TRUE(area().go(2));
  // Both deleted rows change, not just the current one: "aa" becomes " aa" and " bb" becomes "
  // bb", and the pointer returns to record 2.
  ASSERT_TRUE(g.indent_deleted("denu"));
  EXPECT_EQ(area().recno(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"cc", " aa", "  bb", "dd"}));
  ASSERT_TRUE(area().go(2));
  // Record 3 now has two leading blanks and record 2 has one, so the third call finds nothing to
  // remove and must leave the letters alone.
  ASSERT_TRUE(g.unindent_deleted("denu"));
  ASSERT_TRUE(g.unindent_deleted("denu"));
  ASSERT_TRUE(g.unindent_deleted("denu"));
  EXPECT_EQ(names(), (std::vector<std::string>{"cc", "aa", "bb", "dd"}));
  ASSERT_TRUE(area().go(2));
  ASSERT_TRUE(g.ctrl_t());  // recalled
  EXPECT_FALSE(area().deleted());
}

TEST_F(ResultGridsTest, FrmgaKeepsTheFilterInForceWhenTheConditionCannotBeApplied) {
  Frmga f(area(), messages);
  EXPECT_EQ(f.caption(), "LST");
  EXPECT_EQ(area().tags().size(), 1u);  // a stored table keeps its tags
  ASSERT_TRUE(f.filter_box_left("hide"));
  // The expression lacks its right operand and is refused, so "hide" must still select records 2
  // and 3.
  EXPECT_FALSE(f.filter_box_left("denu +"));
  EXPECT_EQ(f.filtexpr(), "hide");
  EXPECT_EQ(names(), (std::vector<std::string>{"aa", " bb"}));
  f.rfilt();
  EXPECT_EQ(f.filtexpr(), "");
  EXPECT_EQ(names().size(), 4u);
}

TEST_F(ResultGridsTest, QhelpShowsTheRowsOfItsClassApartFromTheCallersTables) {
  fs::create_directories(dir() / "q");
  auto t = session.create_table(
      file("q/qhelp.dbf"), {{"class", 'C', 10, 0}, {"topic", 'C', 20, 0}, {"details", 'M', 10, 0}},
      "mk");
  ASSERT_TRUE(t);
  // A row of another class comes first, so a caption of "Nu" would reveal that the class condition
  // was not applied.
  ASSERT_TRUE(session.insert_into("mk", {{"class", txt("altceva")}, {"topic", txt("Nu")}}));
  ASSERT_TRUE(session.insert_into("mk", {{"class", txt("prezult")},
                                         {"topic", txt("Vizualizare")},
                                         {"details", Value::memo("click pe antet")}}));
  ASSERT_TRUE(session.close("mk"));
  // With lst selected beforehand, the alias check below shows that opening the help leaves the
  // caller's selection as it was.
  ASSERT_TRUE(session.select("lst"));
  auto h = QHelp::open(session, dir().string());
  ASSERT_TRUE(h) << h.error().message;
  EXPECT_EQ(session.alias(), "LST");
  EXPECT_EQ(h->caption(), "Vizualizare" + std::string(kQhelpCaptionEnd));
  EXPECT_EQ(h->details(), "click pe antet");
  EXPECT_FALSE(QHelp::open(session, (dir() / "nicaieri").string()));
}

}  // namespace
}  // namespace ui
