/*
 * Moves through a live page-frame grid, presses keys and clicks in it, and checks what its event
 * handlers leave behind: the column last left, the text selected there, the query flag, the jump
 * of nextcol and the title. Each test calls start(2) before its first move, key or click. The
 * columns given to at() and index() count from 0, while glastcol_activecolumn and nextcol count
 * from 1.
 */
#include "ui/grid/page_frame_grid/pgfg_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/base/forms/frm.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/test_pgfg.h"

namespace grid {
namespace {

using PgfgEventsTest = test::PgfgFixture;

TEST_F(PgfgEventsTest, BeforeRowColChangeRefusesWhatTheBlockersSay) {
  start(2);
  // nobrc refuses every move, nobr only one that changes the row, so nobr without a row change is
  // still allowed.
  const struct {
    bool nobrc, nobr, row_change, allowed;
  } cases[] = {
      {false, false, false, true}, {false, false, true, true}, {true, false, false, false},
      {true, false, true, false},  {false, true, false, true}, {false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nobrc << c.nobr << c.row_change);
    g->grd1().nobrc = c.nobrc;
    g->grd1().nobr = c.nobr;
    // Both values are preset to what an allowed move must overwrite: it clears the flag and stores
    // column 1 as 2, while a refused move leaves true and 9.
    g->set_doqpr_ok(true);
    g->glastcol_activecolumn = 9;
    EXPECT_EQ(g->before_row_col_change(1, c.row_change), c.allowed);
    EXPECT_EQ(g->doqpr_ok(), !c.allowed);
    EXPECT_EQ(g->glastcol_activecolumn, c.allowed ? 2 : 9);
  }
}

TEST_F(PgfgEventsTest, AMoveInTheGridKeepsTheColumnLeftAndRunsTheQueryAgain) {
  start(2);
  at(0, 1);
  g->set_doqpr_ok(true);
  at(0, 2);
  EXPECT_EQ(g->glastcol_activecolumn, 2);
  EXPECT_FALSE(g->doqpr_ok());
  // The blocked move must not count as leaving a column: the current cell stays (0, 2) and the
  // stored column stays 2 instead of becoming 3.
  g->grd1().nobrc = true;
  at(1, 0);
  EXPECT_EQ(g->grd1().currentIndex(), g->model()->index(0, 2));
  EXPECT_EQ(g->glastcol_activecolumn, 2);
}

TEST_F(PgfgEventsTest, NextcolTakesTheFocusAfterTheNextMoveAndIsForgotten) {
  start(2);
  g->nextcol = 9;  // above the column count: kept, nothing moves
  at(1, 0);
  EXPECT_EQ(g->grd1().currentIndex(), g->model()->index(1, 0));
  EXPECT_EQ(g->nextcol, 9);
  // 3 means index column 2, so the move to (2, 0) ends in (2, 2). The value then drops to 0, and
  // the move after it stays in column 0.
  g->nextcol = 3;
  at(2, 0);
  EXPECT_EQ(g->grd1().currentIndex(), g->model()->index(2, 2));
  EXPECT_EQ(g->nextcol, 0);
  at(0, 0);
  EXPECT_EQ(g->grd1().currentIndex(), g->model()->index(0, 0));
}

TEST_F(PgfgEventsTest, TheTitleShowsTheTooltipWhileTheGridHasTheFocus) {
  ui::FormEnv env;
  ui::Frm host(env);
  g->setParent(&host);  // the grid goes with the host form
  start(2);
  g->tba().setText("Articole");
  g->grd1().setToolTip("Enter: Alege");
  g->grid_when();
  // A second call without grid_valid between must not append the tooltip again.
  g->grid_when();
  EXPECT_EQ(g->tba().text().toStdString(), "Articole (enter: alege)");
  EXPECT_TRUE(host.key_preview());
  EXPECT_EQ(g->title_color(), g->selcolor);
  g->grid_valid();
  EXPECT_EQ(g->tba().text().toStdString(), "Articole");
  EXPECT_FALSE(host.key_preview());
  EXPECT_EQ(g->title_color(), QColor(102, 151, 181));
  // The host form takes the grid with it.
  g = nullptr;
}

TEST_F(PgfgEventsTest, KeysOfTheGridRunTheContainersHooks) {
  start(2);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool onins;
    std::vector<std::string> hooks;
  } cases[] = {
      {Qt::Key_Return, Qt::ShiftModifier, false, {"on_cins"}},
      {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, false, {"on_cins"}},
      {Qt::Key_Insert, Qt::NoModifier, true, {"on_ins"}},
      {Qt::Key_Insert, Qt::NoModifier, false, {}},
      {Qt::Key_Return, Qt::NoModifier, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.mods);
    g->hooks.clear();
    g->onins = c.onins;
    QTest::keyClick(&g->grd1(), c.key, c.mods);
    EXPECT_EQ(g->hooks, c.hooks);
  }
}

TEST_F(PgfgEventsTest, ACtrlClickInACellRunsOnCins) {
  start(2);
  g->hooks.clear();
  // Qt delivers mouse events for cells to the viewport, and visualRect is in its coordinates.
  QWidget* cells = g->grd1().viewport();
  const QPoint inside = g->grd1().visualRect(g->model()->index(1, 1)).center();
  QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_TRUE(g->hooks.empty());
  QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, inside);
  EXPECT_EQ(g->hooks, (std::vector<std::string>{"on_cins"}));
}

TEST_F(PgfgEventsTest, TheTextSelectedInTheEditorIsKeptWithTheColumnLeft) {
  start(2);
  form->show();
  form->activateWindow();
  // focusWidget() finds the editor only while the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  at(0, 1);
  g->grd1().setFocus();
  static_cast<QAbstractItemView&>(g->grd1()).edit(g->model()->index(0, 1));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  at(1, 0);
  EXPECT_EQ(g->glastcol_activecolumn, 2);
  EXPECT_EQ(QString::fromStdString(g->glastcol_seltext).trimmed().toStdString(), cell(0, 1));
  // Keeps the comparison above from passing with two empty texts.
  EXPECT_FALSE(g->glastcol_seltext.empty());
}

}  // namespace
}  // namespace grid
