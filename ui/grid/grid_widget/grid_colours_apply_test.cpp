/*
 * Checks that colour, size, bold and numbering expressions reach the cells a Qt view would ask
 * for. The tests share a four-row cursor and read results through the model's data roles, so an
 * invalid variant means that the cell adds nothing of its own. The first test passes looks out of
 * the model, through the builders and back in; the second sets expressions directly on the model;
 * the third lets GridRowNumbers do the round trip, undo it and then stay idle.
 */
#include "ui/grid/grid_widget/grid_colours_apply.h"

#include <gtest/gtest.h>

#include <QFont>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/grid_view.h"

namespace grid {
namespace {

rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }
rt::Value C(const char* s) { return rt::Value::character(s); }

// Red sits in the lowest byte, then green, then blue: 255 gives pure red and 65280 (255 * 256)
// pure green.
QColor rgb(int64_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Articles grouped by k: a, a, b, a (record order), with stock and a number field.
class GridColoursApply : public ::testing::Test {
 protected:
  GridColoursApply() {
    // Comes first because Qt fonts and views need an application object.
    ui::test::app();
    EXPECT_TRUE(s.create_cursor("art", "k C(2), stoc N(5), nr N(4)").is_ok());
    // The last "a" is cut off from the first two by "b", so it forms a run of its own; the stock
    // values cover negative, zero and positive.
    const std::vector<std::pair<const char*, int>> rows = {{"a", -2}, {"a", 0}, {"b", 7}, {"a", 3}};
    for (auto [k, stoc] : rows)
      EXPECT_TRUE(s.insert_into("art", {{"k", C(k)}, {"stoc", N(stoc)}, {"nr", N(0)}}).is_ok());
    EXPECT_TRUE(s.area("art")->go_top().is_ok());
  }
  rt::Session s;
  lib::ScriptedMessages msgs;
};

TEST_F(GridColoursApply, BuiltExpressionsColourAndSizeEachRowOfTheGrid) {
  GridModel m(*s.area("art"));
  m.add_column("k", "Cod");
  m.add_column("stoc", "Stoc");
  auto looks = column_looks(m, 10, 16777215);
  // The two calls on one column add up: the row with -2 turns red, the row with 0 grey, and rows
  // matching neither condition fall through to black.
  lib::dfc(looks[1], "stoc<0", "rgb(255,0,0)");
  lib::dfc(looks[1], "stoc=0", "rgb(110,110,110)");
  lib::dybc(looks[1], "stoc>0", lib::coladd(16777215, -40));
  lib::dyfs(looks[1], "stoc=0", -2);
  looks[1].dynamic_fontbold = "stoc>5";
  apply_looks(m, looks);
  EXPECT_EQ(m.column(1).dynamic_forecolor, looks[1].dynamic_forecolor);

  struct Row {
    QColor fore;
    QColor back;
    int points;  // 0: the grid's own
    bool bold;
  };
  const QColor grey = rgb(110 + 110 * 256 + 110 * 65536);
  const QColor lighter = rgb(lib::coladd1(16777215, -40));
  // Stock -2, 0, 7 and 3 in turn. Zero gets 10 - 2 = 8 points, 7 and 3 get the changed background,
  // and only 7 passes stoc>5 for bold.
  const std::vector<Row> rows = {
      {rgb(255), rgb(16777215), 0, false},
      {grey, rgb(16777215), 8, false},
      {rgb(0), lighter, 0, true},
      {rgb(0), lighter, 0, false},
  };
  // Same size as the one given to column_looks, so rows without a size expression result also
  // report 10.
  QFont own;
  own.setPointSize(10);
  m.set_cell_font(own);
  for (int r = 0; r < 4; ++r) {
    const QModelIndex i = m.index(r, 1);
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), rows[r].fore) << r;
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), rows[r].back) << r;
    const QFont f = i.data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(f.pointSize(), rows[r].points ? rows[r].points : 10) << r;
    EXPECT_EQ(f.bold(), rows[r].bold) << r;
    // The column without expressions keeps the grid's look.
    EXPECT_FALSE(m.index(r, 0).data(Qt::FontRole).isValid()) << r;
    EXPECT_FALSE(m.index(r, 0).data(Qt::ForegroundRole).isValid()) << r;
  }
}

TEST_F(GridColoursApply, AnExpressionOfTheWrongTypeLeavesTheCellAlone) {
  GridModel m(*s.area("art"));
  m.add_column("stoc", "Stoc");
  m.set_backcolor(0, "k");      // text, not a colour
  m.set_fontsize(0, "stoc>0");  // logical, not a size
  m.set_fontbold(0, "stoc");    // number, not logical
  for (int r = 0; r < 4; ++r) {
    EXPECT_FALSE(m.index(r, 0).data(Qt::FontRole).isValid()) << r;
    EXPECT_NE(m.index(r, 0).data(Qt::BackgroundRole).value<QColor>(), rgb(0)) << r;
  }
  // A back colour expression goes before the row colour of the form.
  m.row_backcolor = [](int32_t) { return QColor(1, 2, 3); };
  // Stock -2 in row 0 takes the 65280 branch and 7 in row 2 takes 255; neither shows the hook's
  // colour.
  m.set_backcolor(0, "iif(stoc>0,255,65280)");
  EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), rgb(65280));
  EXPECT_EQ(m.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), rgb(255));
}

TEST_F(GridColoursApply, RowNumbersBoldTheFirstRowOfEachRunAndShrinkTheOthers) {
  lib::NRG n("stoc");
  n.fld = "k";
  n.ali = "art";
  GridRowNumbers g(std::move(n));
  // Kept equal to the model's cell font below, as the smaller rows are sized from it.
  g.fontsize = 10;
  Grid view;
  GridModel m(*s.area("art"));
  m.add_column("k", "Cod");
  m.add_column("stoc", "Stoc");
  m.add_column("nr", "Nr");
  view.set_grid_model(&m);
  QFont own;
  own.setPointSize(10);
  m.set_cell_font(own);
  ASSERT_TRUE(g.fill_and_prepare(s, msgs, m).is_ok());

  struct Row {
    int nr;
    bool bold;
    int points;
  };
  // Numbering restarts whenever k changes from the row before: a, a, b, a gives 1, 2, 1, 1. Only
  // the row numbered 2 is shrunk.
  const std::vector<Row> rows = {{1, true, 10}, {2, false, 8}, {1, true, 10}, {1, true, 10}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(m.value(r, 2).number().to_int64(), rows[r].nr) << r;
    const QFont f = m.index(r, 0).data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(f.bold(), rows[r].bold) << r;
    EXPECT_EQ(f.pointSize(), rows[r].points) << r;
    // "stoc" keeps its own look.
    EXPECT_FALSE(m.index(r, 1).data(Qt::FontRole).isValid()) << r;
  }
  // Needs the same g that prepared the columns, since it holds the saved expressions.
  g.restore(m);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(m.index(r, 0).data(Qt::FontRole).isValid()) << r;
  EXPECT_EQ(m.column(0).dynamic_fontbold, "");

  // Switched off, nothing is numbered or changed.
  g.nrg_enabled = false;
  // Clears the numbers of the first fill; otherwise row 1 would still hold 2 and the check for 0
  // could not tell whether the disabled call wrote anything.
  ASSERT_TRUE(s.area("art")->replace({{"nr", N(0)}}, rt::Scope::all()).is_ok());
  ASSERT_TRUE(g.fill_and_prepare(s, msgs, m).is_ok());
  m.reload();
  EXPECT_EQ(m.value(1, 2).number().to_int64(), 0);
  EXPECT_EQ(m.column(0).dynamic_fontbold, "");
}

}  // namespace
}  // namespace grid
