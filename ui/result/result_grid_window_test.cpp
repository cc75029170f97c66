/*
 * Checks ResultGridWindow over a three-row cursor: title and captions, fonts, filter box, record
 * view, left pane and frozen columns. Most tests build the window without showing it and act
 * through its buttons, signals or public handlers. Tests that open a modal dialog must register
 * their callback first, because the call that opens it does not return until the dialog is closed.
 */
#include "ui/result/result_grid_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// A result cursor rez: DENU C(10), CANT N(6) with a tag on DENU.
class ResultGridWindowTest : public ::testing::Test {
 protected:
  // The application object comes first, since no widget can be built without it. Records 1 to 3
  // are mere 3, pere 1 and caise 3, so the value 3 occurs twice for the filter tests. The tag is
  // there to be dropped by the window.
  void SetUp() override {
    ui::test::app();
    ASSERT_TRUE(session.create_cursor("rez", "denu C(10), cant N(6)"));
    for (const auto& [d, c] :
         std::vector<std::pair<std::string, int>>{{"mere", 3}, {"pere", 1}, {"caise", 3}}) {
      ASSERT_TRUE(
          session.insert_into("rez", {{"denu", Value::character(d)},
                                      {"cant", Value::numeric(rt::Decimal::from_units(c, 0))}}));
    }
    rt::cdx::TagSpec denu_tag;
    denu_tag.expression = "denu";
    denu_tag.tag = "denu";
    ASSERT_TRUE(area().index_on(denu_tag));
  }
  rt::WorkArea& area() { return *session.area("rez"); }
  // setText() alone does not emit editingFinished, so the signal is sent by hand, as if the user
  // had left the box.
  void type_filter(ResultGridWindow& w, const char* text) {
    w.filtexpr()->setText(text);
    Q_EMIT w.filtexpr()->editingFinished();
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ResultGridWindowTest, ShowsTheCursorUnderItsAliasWithCapitalCaptionsAndNoTags) {
  ResultGridWindow w(area(), messages);
  EXPECT_EQ(w.windowTitle(), "REZ");
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  // The tag made in SetUp is gone from the area itself, not merely unused by the grid.
  EXPECT_TRUE(area().tags().empty());
  auto* m = w.grid()->model();
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "DENU");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "CANT");
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(w.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ResultGridWindowTest, FontButtonsStepTheCellsAndKeepHeadersTwoSmaller) {
  ResultGridWindow w(area(), messages);
  // The sizes are compared with the starting one, as the default font differs between platforms.
  const int start = w.font_size();
  EXPECT_EQ(w.header_font_size(), start - 2);
  w.button("fontup")->click();
  w.button("fontup")->click();
  EXPECT_EQ(w.font_size(), start + 2);
  EXPECT_EQ(w.header_font_size(), start);
  w.button("fontdown")->click();
  EXPECT_EQ(w.font_size(), start + 1);
  EXPECT_EQ(w.header_font_size(), start - 1);
  EXPECT_EQ(w.button("fontup")->toolTip(), "Marire font");
  EXPECT_EQ(w.button("fontdown")->toolTip(), "Micsorare font");
}

TEST_F(ResultGridWindowTest, ABadConditionLeavesTheFilterInForceAndTheBoxShowsIt) {
  ResultGridWindow w(area(), messages);
  // Matches mere and caise, hence two rows.
  type_filter(w, "cant = 3");
  EXPECT_EQ(w.grid()->model()->rowCount(), 2);
  // The expression lacks its right side, so it is refused: the box returns to "cant = 3" and a
  // "ww" message is recorded.
  type_filter(w, "cant = ");
  EXPECT_EQ(w.filtexpr()->text(), "cant = 3");
  EXPECT_EQ(w.grid()->model()->rowCount(), 2);
  EXPECT_FALSE(messages.texts("ww").empty());
  w.button("rfilt")->click();
  EXPECT_EQ(w.filtexpr()->text(), "");
  EXPECT_EQ(w.grid()->model()->rowCount(), 3);
  // Removing the filter also puts the area back on its first record.
  EXPECT_EQ(area().recno(), 1);
}

TEST_F(ResultGridWindowTest, TabelShowsTheCurrentRecordWithItsFieldsDown) {
  ResultGridWindow w(area(), messages);
  // Must follow the construction of the window, whose refresh() moves the area to the first row.
  ASSERT_TRUE(area().go(2));
  QStringList seen;
  // Runs while tabel() waits inside exec(); the reject() at the end lets the click below return.
  ui::test::when_modal_opens([&](QWidget& m) {
    auto* record = m.findChild<QTableWidget*>("record");
    ASSERT_NE(record, nullptr);
    for (int r = 0; r < record->rowCount(); ++r)
      seen << record->item(r, 0)->text() + "=" + record->item(r, 1)->text().trimmed();
    EXPECT_NE(m.findChild<QTableView*>("rows"), nullptr);
    static_cast<QDialog&>(m).reject();
  });
  w.button("tabel")->click();
  EXPECT_EQ(seen, (QStringList{"DENU=pere", "CANT=1"}));
}

TEST_F(ResultGridWindowTest, ADoubleClickInEitherPaneOpensOrClosesTheLeftPane) {
  ResultGridWindow w(area(), messages);
  // Gives the splitter a width to divide when the left pane opens.
  w.resize(900, 500);
  EXPECT_FALSE(w.left_pane_open());
  // Neither caption begins with "_", so the double click is free to toggle the pane in both
  // columns.
  w.cell_double_click(w.grid(), 1);
  EXPECT_TRUE(w.left_pane_open());
  EXPECT_EQ(w.left_grid()->model()->rowCount(), 3);
  w.cell_double_click(w.left_grid(), 0);
  EXPECT_FALSE(w.left_pane_open());
  // The signal a user's double click sends reaches the same rule.
  Q_EMIT w.grid()->doubleClicked(w.grid()->model()->index(0, 0));
  EXPECT_TRUE(w.left_pane_open());
}

TEST_F(ResultGridWindowTest, CtrlRightClickFreezesThePaneUpToTheColumnAndAgainUnfreezes) {
  ResultGridWindow w(area(), messages);
  QTableView* grid = w.grid();
  // The frozen partner of the right pane, looked up by its object name.
  auto* frozen = w.findChild<QTableView*>("Grd1_frozen");
  ASSERT_NE(frozen, nullptr);
  struct Step {
    int column;
    Qt::KeyboardModifiers mods;
    int frozen;  // frozen columns of the right pane afterwards
  };
  // The steps build on each other, each starting from the count the previous one left: 0, 1, 1, 2
  // and back to 0. Reordering them changes the expected values.
  const std::vector<Step> steps = {
      {0, Qt::ControlModifier, 1},  // freezes DENU
      {1, Qt::NoModifier, 1},       // a plain right click is no freezing
      {1, Qt::ControlModifier, 2},  // freezes up to CANT
      {1, Qt::ControlModifier, 0},  // the same column again unfreezes
  };
  for (const Step& s : steps) {
    w.header_right_clicked(grid, s.column, s.mods);
    SCOPED_TRACE(s.column);
    EXPECT_EQ(w.frozen_columns(grid), s.frozen);
    // The right pane's header must leave the left pane's count alone.
    EXPECT_EQ(w.frozen_columns(w.left_grid()), 0);
    EXPECT_EQ(!frozen->isHidden(), s.frozen > 0);
    // With one column frozen, column 0 is hidden in the grid and column 1 in the frozen view.
    for (int c = 0; c < 2; ++c) {
      // A frozen column is shown by the frozen view only; the others by the grid only.
      EXPECT_EQ(frozen->isColumnHidden(c), c >= s.frozen) << c;
      EXPECT_EQ(grid->isColumnHidden(c), c < s.frozen) << c;
    }
  }
  EXPECT_TRUE(messages.texts("ww").empty());
}

TEST_F(ResultGridWindowTest, FrozenColumnsFollowTheRowsAndTheFont) {
  ResultGridWindow w(area(), messages);
  w.header_right_clicked(w.grid(), 0, Qt::ControlModifier);
  auto* frozen = w.findChild<QTableView*>("Grd1_frozen");
  ASSERT_NE(frozen, nullptr);
  // Leaves records 1 and 3, so row 1 of the frozen view is caise.
  type_filter(w, "cant = 3");
  EXPECT_EQ(frozen->model()->rowCount(), 2);
  EXPECT_EQ(frozen->model()->data(frozen->model()->index(1, 0)).toString().trimmed(), "caise");
  w.button("fontup")->click();
  // The font is changed on the pane, and the frozen view has to follow it.
  EXPECT_EQ(frozen->font().pointSize(), w.font_size());
  // Both views share the current row.
  w.grid()->setCurrentIndex(w.grid()->model()->index(1, 1));
  EXPECT_EQ(frozen->currentIndex().row(), 1);
}

TEST_F(ResultGridWindowTest, FrmgaOpensOverTheSelectedAreaAndEscCloses) {
  ASSERT_TRUE(session.select("rez"));
  QString title;
  // The title is read inside the callback because the window no longer exists once frmga()
  // returns. Escape rejects a QDialog, which ends its exec().
  ui::test::when_modal_opens([&](QWidget& m) {
    title = m.windowTitle();
    QTest::keyClick(&m, Qt::Key_Escape);
  });
  frmga(session, messages);
  EXPECT_EQ(title, "REZ");
}

}  // namespace
}  // namespace ui
