/*
 * Runs a real grid over a small table and checks its columns through the model, the cell texts and
 * the work area. The fixture supplies the grid `g`, scripted messages and a rights object whose
 * answers each test sets; start() opens the grid for a user level, and at() moves to a cell. Lists
 * and options that column creation reads are set before the columns are built. The full column
 * order is denu, cant, pretgest, blocat, so the protected pretgest is column 2.
 */
#include "ui/grid/page_frame_grid/pgfg_edit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include "lib/export/xlsx_writer.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "testing/zip_entry.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/test_pgfg.h"

namespace grid {
namespace {

using rt::Value;

using PgfgEditTest = test::PgfgFixture;

TEST_F(PgfgEditTest, ColumnsKeepTheirDeclarationAndALoopListCaptionGetsNone) {
  // Both lists have to be in place before init and activate, because ac and ac_setup read them
  // while building. Skipping cant leaves three columns out of four declarations and moves pretgest
  // to column 1.
  g->loop_list = ",cant,";
  g->hclick_list = ",denu,";
  g->init();
  g->activate();
  ASSERT_EQ(g->columns().size(), 3u);
  // Declaration 1 is cant, so ac refuses it and `columns()` does not grow.
  EXPECT_FALSE(g->ac(1));
  EXPECT_EQ(g->columns().size(), 3u);
  const PgfgColumn& denu = g->columns()[0];
  const PgfgColumn& pret = g->columns()[1];
  EXPECT_TRUE(denu.hclick);
  EXPECT_FALSE(denu.hfield);
  EXPECT_FALSE(denu.wr);
  EXPECT_FALSE(pret.hclick);
  EXPECT_TRUE(pret.hfield);
  EXPECT_TRUE(pret.wr);
  EXPECT_TRUE(g->columns()[2].check);
  EXPECT_FALSE(pret.check);
  // Each column's hooks, before and after its set-up, with the caption in lower case.
  EXPECT_EQ(g->hooks,
            (std::vector<std::string>{"aac 0 denu", "aac1 0 denu", "aac 1 pretgest",
                                      "aac1 1 pretgest", "aac 2 blocat", "aac1 2 blocat"}));
}

TEST_F(PgfgEditTest, ALogicalColumnIsAsWideAsItsCaptionWhateverItsDeclaredWidth) {
  start(2);
  // Rebuilds the header font the way prepare_edit does, so the expected width holds for whatever
  // font the platform provides. The caption "blocat" has six letters, giving ten average
  // characters.
  QFont header = g->grd1().font();
  header.setPointSize(std::max(header.pointSize() - g->hfontsize_offset, 1));
  EXPECT_EQ(g->grd1().columnWidth(3), (6 + 4) * QFontMetrics(header).averageCharWidth());
  EXPECT_EQ(g->grd1().columnWidth(0), 80);
}

TEST_F(PgfgEditTest, WritableColumnsShowLowerCaseCaptionsOnePointLarger) {
  start(2);
  // The floor of 1 is applied after the extra point is added, as in setwr, so both sizes agree
  // even with a very small grid font.
  const int points = g->grd1().font().pointSize() - g->hfontsize_offset;
  EXPECT_EQ(g->model()->column(0).header, "DENU");
  EXPECT_EQ(g->model()->column(1).header, "cant");
  EXPECT_EQ(g->model()->column(0).header_points, std::max(points, 1));
  EXPECT_EQ(g->model()->column(1).header_points, std::max(points + 1, 1));
  EXPECT_FALSE(writable(0));
  EXPECT_TRUE(writable(1));
  EXPECT_TRUE(writable(2));
  g->clearwr();
  EXPECT_EQ(g->model()->column(1).header, "CANT");
  EXPECT_FALSE(writable(1));
  // clearwr kept the declared flags, so setwr finds cant writable again.
  g->setwr();
  EXPECT_TRUE(writable(1));
}

TEST_F(PgfgEditTest, TheResultOfALocalQueryStaysReadOnly) {
  g->init();
  g->set_rstype(3);
  ASSERT_TRUE(g->dorstype()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
  ASSERT_EQ(g->model()->alias(), "_PG1");
  // Called directly to show that it returns at once: the grid type is 3 and the data is not the
  // server's, so the headers stay in upper case too.
  g->setwr();
  EXPECT_FALSE(g->setwr_applies());
  EXPECT_FALSE(writable(1));
  EXPECT_EQ(g->model()->column(1).header, "CANT");
}

// What a price column shows on the current row and another row, for each user.
TEST_F(PgfgEditTest, ProtectedColumnsAreMaskedAboveTheLevel) {
  // The level is compared with the threshold first. User 4 against 3 is hidden, against 5 it is
  // shown, and user 3 against 3 is still shown. showallhfields does not unhide anything at the
  // start; it only changes the other rows from the fixed mask to password characters. A user
  // without a level is treated as hidden and not entitled.
  const struct {
    std::optional<int> user;
    int hfieldslevel;
    bool showall;
    bool current_masked;  // password characters on the current row
    const char* other;    // another row: its value, "*" for password characters
    bool writable;
  } cases[] = {
      {2, 3, false, false, "777.25", true},
      {3, 3, false, false, "777.25", true},
      {4, 3, false, true, "\xC3\x98\xC3\x98\xC3\x98", false},
      {4, 3, true, true, "*", false},
      {4, 5, false, false, "777.25", true},
      {std::nullopt, 3, false, true, "\xC3\x98\xC3\x98\xC3\x98", false},
  };
  for (const auto& c : cases) {
    // A user of -1 in the trace stands for one without a level.
    SCOPED_TRACE(testing::Message() << "user " << c.user.value_or(-1) << " level " << c.hfieldslevel
                                    << " showall " << c.showall);
    fresh();
    // Threshold and showallhfields are set before start(), since the columns take their protection
    // flags as they are built.
    rights.level = c.hfieldslevel;
    g->showallhfields = c.showall;
    start(c.user);
    const std::string current = cell(0, 2);
    if (c.current_masked) {
      EXPECT_TRUE(masked_text(current)) << current;
    } else {
      EXPECT_EQ(current, "1234.56");
    }
    if (std::string(c.other) == "*") {
      EXPECT_TRUE(masked_text(cell(1, 2))) << cell(1, 2);
    } else {
      EXPECT_EQ(cell(1, 2), c.other);
    }
    EXPECT_EQ(writable(2), c.writable);
    EXPECT_EQ(cell(1, 0), "piulita");  // other columns are never masked
  }
}

TEST_F(PgfgEditTest, TheOperationPasswordShowsThemUntilTheCellIsLeft) {
  start(4);
  at(0, 2);
  ASSERT_TRUE(masked_text(cell(0, 2)));
  // A refused password leaves the level at 4, so the column stays masked.
  rights.grant = false;
  g->dbclick(2);
  EXPECT_EQ(rights.asked, (std::vector<std::string>{"frmg campuri ascunse"}));
  EXPECT_TRUE(masked_text(cell(0, 2)));
  EXPECT_EQ(g->ulevel, 4);
  rights.grant = true;
  g->dbclick(2);
  // The level drops to the threshold itself, and 3 is not above 3, so the column shows and can be
  // written. User 4 is still not entitled, which keeps the other rows restricted.
  EXPECT_EQ(g->ulevel, 3);
  EXPECT_EQ(cell(0, 2), "1234.56");
  EXPECT_EQ(cell(1, 2), "\xC3\x98\xC3\x98\xC3\x98");  // the other rows stay masked
  EXPECT_TRUE(writable(2));
  // Moving away runs before_row_col_change, which finds a shown protected column and a user not
  // entitled to it, and puts the level back to the user's own 4.
  at(0, 0);  // leaving the cell hides them again
  EXPECT_EQ(g->ulevel, 4);
  EXPECT_TRUE(masked_text(cell(0, 2)));
  EXPECT_FALSE(writable(2));
}

TEST_F(PgfgEditTest, AnEntitledUserIsAskedBeforeTheyAreHidden) {
  start(2);
  // The answer "no" gives no new level, so the values stay visible.
  msgs.answer(lib::kNuda_Nu);
  g->dbclick(2);
  EXPECT_EQ(msgs.texts("nuda"),
            (std::vector<std::string>{"Doriti sa ascundeti campurile protejate?"}));
  EXPECT_EQ(cell(1, 2), "777.25");
  msgs.answer(lib::kNuda_Da);
  g->dbclick(2);
  // Hiding takes the level to 4, above the threshold, although the user's own level is 2.
  EXPECT_EQ(g->ulevel, 4);
  EXPECT_TRUE(masked_text(cell(1, 2)));
  at(0, 2);
  // The hide-again step on leaving a cell applies only to shown columns and users not entitled to
  // them; neither holds here.
  at(0, 0);  // an entitled user's choice stays when the cell is left
  EXPECT_EQ(g->ulevel, 4);
  g->dbclick(0);  // not a protected column: nothing is asked
  EXPECT_EQ(msgs.texts("nuda").size(), 2u);
  // An entitled user gets only the question; the operation password is never requested.
  EXPECT_TRUE(rights.asked.empty());
}

TEST_F(PgfgEditTest, CtrlTTogglesTheMarkOnlyWhereTheGridShowsMarks) {
  start(2);
  at(1, 0);
  rt::WorkArea& area = *session.area("art");
  g->ctrlt();
  // Grid row 1 is record 2. The pointer is set explicitly before each check, so the result does
  // not depend on where ctrlt left it.
  ASSERT_TRUE(area.go(2));
  EXPECT_TRUE(area.deleted());
  at(1, 0);
  g->ctrlt();
  ASSERT_TRUE(area.go(2));
  EXPECT_FALSE(area.deleted());
  // With the vertical header hidden ctrlt stops before it touches the table, so the record stays
  // unmarked and only the message appears.
  g->grd1().verticalHeader()->hide();
  at(1, 0);
  g->ctrlt();
  ASSERT_TRUE(area.go(2));
  EXPECT_FALSE(area.deleted());
  EXPECT_EQ(msgs.texts("ww").back(), "Aici nu se permite marcarea pt stergere..");
}

TEST_F(PgfgEditTest, WithNomousedeleteAClickOnTheMarkChangesNothing) {
  start(2);
  rt::WorkArea& area = *session.area("art");
  g->nomousedelete = true;
  // Emits the header's signal by hand, which stands in for a mouse click on the mark of row 0,
  // record 1.
  Q_EMIT g->grd1().verticalHeader()->sectionClicked(0);
  ASSERT_TRUE(area.go(1));
  EXPECT_FALSE(area.deleted());
  EXPECT_EQ(msgs.texts("ww").back(), "Se marcheaza numai cu \"CTRL+T\"");
  g->nomousedelete = false;
  Q_EMIT g->grd1().verticalHeader()->sectionClicked(0);
  ASSERT_TRUE(area.go(1));
  EXPECT_TRUE(area.deleted());
}

TEST_F(PgfgEditTest, DelrowRemovesTheFirstExactDeclaration) {
  // Adds a second declaration with the same alias and source but another caption, which tells the
  // two apart after the removal.
  g->fillarray("", "cant", "cant2", 60);
  EXPECT_FALSE(g->delrow("", "CANT"));
  EXPECT_TRUE(g->delrow("", "cant"));
  // Four declarations plus one minus one. pretgest moves up to index 1, and the added cant2 ends
  // up last at index 3.
  ASSERT_EQ(g->a.size(), 4u);
  EXPECT_EQ(g->a[1].caption, "pretgest");
  EXPECT_EQ(g->a[3].caption, "cant2");
}

// An export of the grid holds no value of a column the grid masks.
TEST_F(PgfgEditTest, TheWorkbookExportMasksWhatTheGridMasks) {
  // Each user level is tried over the table itself and over the cursor of the generated query,
  // because the export has to mask in both.
  const struct {
    int user;
    bool query;  // the grid shows the cursor of its generated query
    bool values_shown;
  } cases[] = {{4, false, false}, {2, false, true}, {4, true, false}, {2, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << " " << c.query);
    fresh();
    start(c.user);
    if (c.query) {
      g->set_rstype(3);
      ASSERT_TRUE(g->dorstype());
      ASSERT_EQ(g->model()->alias(), "_PG1");
    }
    lib::XlsxWriter writer;
    const std::string name = g->toxlsx(writer, dir(), "art");
    // An empty name means that no workbook was written; the last warning is then printed as the
    // reason.
    ASSERT_FALSE(name.empty()) << (msgs.texts("ww").empty() ? "" : msgs.texts("ww").back());
    const std::string xml = tst::xlsx_sheet_text(name);
    for (const char* value : {"1234.56", "777.25", "31.5"})
      EXPECT_EQ(xml.find(value) != std::string::npos, c.values_shown) << value;
    // Exactly one of the two may appear: the mask where the values are withheld, the values where
    // they are not.
    EXPECT_EQ(xml.find(std::string(kColumnMask)) == std::string::npos, c.values_shown);
    // The unprotected text has to be there in every case, which proves that the rows were exported
    // and the values are not absent merely because the sheet is empty.
    EXPECT_NE(xml.find("piulita"), std::string::npos);
    std::filesystem::remove(name);
  }
}

}  // namespace
}  // namespace grid
