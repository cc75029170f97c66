/*
 * Checks ResultGrid against a real four-record table written to a temporary directory: header
 * clicks, check boxes, grey rows and the keys for deleted rows. Each test builds the grid over the
 * fixture's area, drives it by clicks or keys, then reads the result from the grid's model or from
 * the table itself. Grid and helpers share one area, so a helper that moves the area's record also
 * moves what the grid stands on.
 */
#include "ui/result/result_grid.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "runtime/value/blanks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// lst: DENU C(8), HIDE L, DIST L with a tag on DENU; rows 2 and 3 hidden.
class ResultGridTest : public tst::TempDirTest {
 protected:
  // The tag exists but is not in force when a test starts: set_order("") puts the rows back in
  // record order, so grid row r is record r + 1 until a header is clicked.
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    auto t = session.create_table(
        file("lst.dbf"), {{"denu", 'C', 8, 0}, {"hide", 'L', 1, 0}, {"dist", 'L', 1, 0}}, "lst");
    ASSERT_TRUE(t) << t.error().message;
    for (const auto& [d, h] : std::vector<std::pair<std::string, bool>>{
             {"cc", false}, {"aa", true}, {" bb", true}, {"dd", false}}) {
      ASSERT_TRUE(
          session.insert_into("lst", {{"denu", Value::character(d)}, {"hide", Value::logical(h)}}));
    }
    rt::cdx::TagSpec denu_tag;
    denu_tag.expression = "denu";
    denu_tag.tag = "denu";
    ASSERT_TRUE(area().index_on(denu_tag));
    ASSERT_TRUE(area().set_order(""));
    ASSERT_TRUE(area().go_top());
  }
  rt::WorkArea& area() { return *session.area("lst"); }
  // Trims both ends, so the indented " bb" is listed as "bb"; use denu() where leading blanks
  // matter.
  QStringList shown(ResultGrid& g) {
    QStringList out;
    for (int r = 0; r < g.model()->rowCount(); ++r)
      out << g.model()->index(r, 0).data().toString().trimmed();
    return out;
  }
  // Moves the area to `recno` and leaves it there. Only trailing blanks are cut, which keeps an
  // indent visible.
  std::string denu(int32_t recno) {
    EXPECT_TRUE(area().go(recno));
    return std::string(rt::trim_right_blanks(area().value("denu")->text()));
  }
  // Makes the cell current first, because the keys act on the current row and column.
  void key_on(ResultGrid& g, int row, int col, Qt::Key key, Qt::KeyboardModifiers mods) {
    g.setCurrentIndex(g.model()->index(row, col));
    QTest::keyClick(&g, key, mods);
  }

  rt::Session session;
};

TEST_F(ResultGridTest, HeadersMarkTheTaggedFieldAndOrderTheRowsInItalics) {
  ResultGrid g(area());
  EXPECT_EQ(g.header_caption(0), ".DENU");
  EXPECT_EQ(g.header_caption(1), "HIDE");
  EXPECT_FALSE(g.header_italic(0));
  g.header_clicked(0);
  // A blank sorts before letters, so " bb" comes ahead of "aa".
  EXPECT_EQ(shown(g), (QStringList{"bb", "aa", "cc", "dd"}));
  EXPECT_TRUE(g.header_italic(0));
  // The filter "!hide" leaves records 1 and 4, still in the order of the tag.
  g.header_clicked(1);  // HIDE: the ordering header turns upright
  EXPECT_EQ(shown(g), (QStringList{"cc", "dd"}));
  EXPECT_TRUE(g.header_italic(1));
  EXPECT_FALSE(g.header_italic(0));
  g.header_clicked(1);
  EXPECT_EQ(shown(g).size(), 4);
  EXPECT_FALSE(g.header_italic(1));
}

TEST_F(ResultGridTest, LogicalColumnsAreCheckBoxesUnlessReadOnlyAndHiddenRowsAreGrey) {
  ResultGrid g(area());
  auto* m = g.model();
  EXPECT_EQ(m->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(m->index(0, 2).data(Qt::CheckStateRole).isValid());  // DIST: in rdonlylist
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsUserCheckable);
  ASSERT_TRUE(m->setData(m->index(0, 1), Qt::Checked, Qt::CheckStateRole));
  ASSERT_TRUE(area().go(1));
  EXPECT_TRUE(area().value("hide")->logical());
  const QColor grey = m->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color();
  // Row 3 is used because row 0 has just been marked hidden by the setData above.
  const QColor black = m->index(3, 0).data(Qt::ForegroundRole).value<QBrush>().color();
  EXPECT_EQ(grey, QColor(100, 100, 100));
  EXPECT_EQ(black, QColor(0, 0, 0));
}

TEST_F(ResultGridTest, CtrlTAndTheShiftKeysWorkOnDeletedRowsAndKeepTheRow) {
  ResultGrid g(area());
  key_on(g, 1, 0, Qt::Key_T, Qt::ControlModifier);
  key_on(g, 2, 0, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(area().recno(), 3);
  EXPECT_TRUE(area().deleted());
  key_on(g, 0, 0, Qt::Key_6, Qt::ShiftModifier);  // a live row: the key is typed as usual
  auto* editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);  // the cell went into editing
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(denu(1), "cc");
  EXPECT_EQ(denu(2), "aa");
  // The row is deleted, but the field is of type L, and only type C is indented.
  key_on(g, 1, 1, Qt::Key_6, Qt::ShiftModifier);  // a logical column: nothing
  EXPECT_EQ(denu(2), "aa");
  key_on(g, 1, 0, Qt::Key_6, Qt::ShiftModifier);
  EXPECT_EQ(g.currentIndex().row(), 1);
  EXPECT_EQ(denu(2), " aa");
  EXPECT_EQ(denu(3), "  bb");
  EXPECT_EQ(denu(1), "cc");
  // The first press turns " aa" into "aa" and "  bb" into " bb", the second gives "bb", and the
  // third finds no leading blank and changes nothing.
  key_on(g, 1, 0, Qt::Key_4, Qt::ShiftModifier);
  key_on(g, 1, 0, Qt::Key_4, Qt::ShiftModifier);
  key_on(g, 1, 0, Qt::Key_4, Qt::ShiftModifier);
  EXPECT_EQ(denu(2), "aa");
  EXPECT_EQ(denu(3), "bb");
  // The row is already deleted, so the same key now recalls it.
  key_on(g, 1, 0, Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(area().go(2));
  EXPECT_FALSE(area().deleted());
}

}  // namespace
}  // namespace ui
