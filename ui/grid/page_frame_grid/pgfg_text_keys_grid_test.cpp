// The grid text box's keys, read-only switching and controls on a page-frame grid over a real
// table, with the keys typed into the cell's editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "ui/base/forms/frm.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/test_pgfg.h"

namespace grid {
namespace {

// HookedPgfg does not record rightclick, so this grid adds it to the same hooks log.
class RightClickPgfg : public test::HookedPgfg {
 public:
  using HookedPgfg::HookedPgfg;
  void rightclick() override { hooks.emplace_back("rightclick"); }
};

// The tests send real key, mouse and focus events to the editor that edit_cell gives, so the whole
// path from widget to grid is tried.
class PgfgTextKeysTest : public test::PgfgFixture {
 protected:
  // Opens the editor of the cell and gives it.
  QLineEdit* edit_cell(int row, int column) {
    // The log is emptied before the move, so a hook that the move or the opening of the editor
    // raises still counts in the test.
    g->hooks.clear();
    at(row, column);
    const QModelIndex index = g->model()->index(row, column);
    // The move may have opened the editor already; edit is asked for only when the cell has no
    // widget yet. The cast reaches the public one-argument edit of QAbstractItemView.
    if (g->grd1().indexWidget(index) == nullptr)
      static_cast<QAbstractItemView&>(g->grd1()).edit(index);
    // Null when the cell has no widget or one that is not a line edit, so callers assert on it
    // before they send keys.
    return qobject_cast<QLineEdit*>(g->grd1().indexWidget(index));
  }
  int header_points() const { return g->grd1().font().pointSize(); }
};

TEST_F(PgfgTextKeysTest, CtrlBLocksTheColumnsUpToThisOneAndTwiceUnlocks) {
  start(3);
  QLineEdit* edit = edit_cell(0, 2);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
  // lockcolumns is a count while the cell index starts at 0: column index 2 locks 3 columns.
  EXPECT_EQ(g->grd1().lockcolumns(), 3);
  QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(g->grd1().lockcolumns(), 0);
}

TEST_F(PgfgTextKeysTest, EnterWithEnter2tabMovesToTheNextCellAndIsNoEnter) {
  start(3);
  g->text1(1).enter2tab = true;
  QLineEdit* edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  // Lets whatever the key press left queued run before the position is read.
  QApplication::processEvents();
  EXPECT_EQ(g->grd1().currentIndex().column(), 2);
  EXPECT_EQ(g->grd1().currentIndex().row(), 0);
  EXPECT_FALSE(g->text1(1).lastenter);

  // Column 2 has no enter2tab, so the same key stays an Enter there and sets lastenter.
  edit = edit_cell(0, 2);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(g->text1(2).lastenter);
}

TEST_F(PgfgTextKeysTest, AClickSelectsTheWholeTextWithSelectonclickAndCtrlClickRunsOnCins) {
  start(3);
  QLineEdit* edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  ASSERT_FALSE(edit->text().isEmpty());
  QTest::mouseClick(edit, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(edit->hasSelectedText());
  // A plain click without selectonclick neither selects nor raises a hook.
  EXPECT_TRUE(g->hooks.empty());

  g->text1(1).selectonclick = true;
  QTest::mouseClick(edit, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(edit->selectedText(), edit->text());
  QTest::mouseClick(edit, Qt::LeftButton, Qt::ControlModifier);
  // The whole log is compared, so this also shows that the two plain clicks before it added
  // nothing.
  EXPECT_EQ(g->hooks, std::vector<std::string>{"on_cins"});
}

TEST_F(PgfgTextKeysTest, ARightClickInTheCellGoesToTheGrid) {
  // The form owns the fixture's grid and deletes it here. The new grid has no parent and becomes
  // the form itself, so g must be pointed at it before it is used again.
  form.reset();
  auto* grid = new RightClickPgfg(session, &msgs, "pg2", nullptr);
  form.reset(grid);
  g = grid;
  g->query().set_folder(dir());
  g->grsource = "art";
  g->rights = &rights;
  // The same four columns as in the fixture, because start asserts that there are four.
  g->fillarray("", "denu", "denu", 80);
  g->fillarray("", "cant", "cant", 60, true);
  g->fillarray("", "pretgest", "pretgest", 70, true);
  g->fillarray("", "blocat", "blocat", 10);
  start(3);
  QLineEdit* edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  // The event goes to the editor, not to the grid, so the hook is recorded only if the cell passes
  // it on. The local and the global point name the same spot.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(edit, &menu);
  EXPECT_EQ(g->hooks, std::vector<std::string>{"rightclick"});
}

TEST_F(PgfgTextKeysTest, ReadOnlySwitchingFollowsTheUserLevel) {
  struct Case {
    std::optional<int> level;
    bool switched;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.level.value_or(-1));
    // Each level needs a new grid, since the case before leaves its column's state and its
    // password answer behind.
    fresh();
    start(c.level);
    ASSERT_TRUE(writable(1));
    g->setrdonly(1);
    EXPECT_EQ(writable(1), !c.switched);
    if (c.switched) {
      EXPECT_EQ(g->model()->column(1).header, "CANT");
      // The header is kept in the model and in the grid's column list, and both must follow the
      // switch.
      EXPECT_EQ(g->columns()[1].header, "CANT");
      // A read-only header is 3 points smaller than the grid's font and a writable one 2, but at
      // least 1: a 10 point font gives 7 and 8. Qt gives a point size of -1 for a font set in
      // pixels, which ends at 1 here.
      EXPECT_EQ(g->model()->column(1).header_points, std::max(header_points() - 3, 1));
      g->clrdonly(1);
      EXPECT_TRUE(writable(1));
      EXPECT_EQ(g->model()->column(1).header, "cant");
      EXPECT_EQ(g->model()->column(1).header_points, std::max(header_points() - 2, 1));
    }
    // cngrdonly inverts for every level, once the operation password is granted.
    g->cngrdonly(1, false);
    // The column is writable here for every level, as 1 and 2 never switched it and 3 switched it
    // back, so one inversion makes it read-only.
    EXPECT_FALSE(writable(1));
    EXPECT_TRUE(g->text1(1).spn1_readonly);
    EXPECT_EQ(rights.asked.back(), "cngrdonly");
    rights.grant = false;
    g->cngrdonly(1, false);
    EXPECT_FALSE(writable(1));
    // The second argument skips the password, so the column opens although grant is still false.
    g->cngrdonly(1, true);
    EXPECT_TRUE(writable(1));
    EXPECT_EQ(g->model()->column(1).header, "cant");
  }
}

TEST_F(PgfgTextKeysTest, ShiftUpAndDownSwitchTheColumnsControlsAndAll2text1GoesBack) {
  start(3);
  PgfgTextBox& cant = g->text1(1);
  // Without this flag the column holds no spinner and a request for one leaves the text box.
  cant.controls.spn1 = true;
  PgfgTextBox& pret = g->text1(2);  // protected: hidden above hfieldslevel
  pret.controls.spn1 = true;
  QLineEdit* edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(cant.controls.current, CellControl::Spn1);
  g->cngcontrol(1, CellControl::Spn1);
  EXPECT_EQ(cant.controls.current, CellControl::Text1);
  g->cngcontrol(1, CellControl::Cmb1);  // it holds no combo
  EXPECT_EQ(cant.controls.current, CellControl::Text1);

  // One level above hfieldslevel (4 against 3) hides the protected column, and its control then
  // stays the text box.
  g->ulevel_assign(rights.level + 1);
  g->cngcontrol(2, CellControl::Spn1);
  EXPECT_EQ(pret.controls.current, CellControl::Text1);
  g->ulevel_assign(rights.level);
  g->cngcontrol(2, CellControl::Spn1);
  EXPECT_EQ(pret.controls.current, CellControl::Spn1);

  g->cngcontrol(1, CellControl::Spn1);
  ASSERT_EQ(cant.controls.current, CellControl::Spn1);
  g->all2text1();  // the table is not row-buffered: nothing changes
  EXPECT_EQ(cant.controls.current, CellControl::Spn1);
  // set_buffering works on the current work area, so the table is selected first.
  ASSERT_TRUE(session.select("art"));
  ASSERT_TRUE(session.current()->set_buffering(rt::Buffering::OptimisticRow));
  g->all2text1();
  EXPECT_EQ(cant.controls.current, CellControl::Text1);
  EXPECT_EQ(pret.controls.current, CellControl::Text1);
}

TEST_F(PgfgTextKeysTest, TypingInACellMarksTheHostFormAndLeavingTheCellClearsIt) {
  ui::FormEnv env;
  ui::Frm host(env);
  // The typing is reported to the form the grid sits in, so the grid must be inside host before
  // the editor opens.
  g->setParent(&host);
  start(3);
  QLineEdit* edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  ASSERT_FALSE(host.ich());
  QTest::keyClicks(edit, "4");
  EXPECT_TRUE(host.ich());
  EXPECT_EQ(g->hooks, std::vector<std::string>{"change 1"});

  // The loss of focus is sent by hand, so it does not depend on which window is active.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
  EXPECT_FALSE(host.ich());

  // nolostfocus keeps the cell in edit, and the typing with it.
  edit = edit_cell(0, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "5");
  ASSERT_TRUE(host.ich());
  g->text1(1).nolostfocus = true;
  QApplication::sendEvent(edit, &out);
  EXPECT_TRUE(host.ich());
  // A Qt parent deletes its children, and host ends with this test while the fixture still holds
  // g.
  g->setParent(form.get());
}

}  // namespace
}  // namespace grid
