// The grid view taking the focus without a current row: the record pointer the caller left
// is where the grid stands, in record order and in an index order alike.
#include "ui/grid/grid_widget/grid_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <functional>

#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

// `n` articles with their name tag, open in a data session.
template <int n>
class ArticlesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    path = file("art.dbf");
    test::make_articles(path, n);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    ASSERT_TRUE(area->index_on(tag));
  }
  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
};

// A grid of the articles' numbers and names, shown.
struct ShownGrid {
  explicit ShownGrid(rt::WorkArea& area) : model(area) {
    model.add_column("id", "Id");
    model.add_column("denu", "Denumire");
    view.set_grid_model(&model);
    view.resize(300, 300);
    view.show();
  }
  GridModel model;
  Grid view;
};

using GridViewFocusTest = ArticlesTest<300>;
using GridViewHeightTest = ArticlesTest<5000>;
using GridViewPaintTest = ArticlesTest<3000>;

TEST_F(GridViewFocusTest, AFocusWithoutACurrentRowStandsOnThePointersRecord) {
  struct Case {
    const char* order;
    int32_t record;  // 0: the pointer at the end
    Qt::FocusReason reason;
  } cases[] = {
      {"", 37, Qt::OtherFocusReason},     {"", 300, Qt::TabFocusReason},
      {"denu", 37, Qt::OtherFocusReason}, {"denu", 290, Qt::TabFocusReason},
      {"denu", 0, Qt::OtherFocusReason},  {"", 0, Qt::TabFocusReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("order '{}' record {}", c.order, c.record));
    ASSERT_TRUE(area->set_order(c.order));
    GridModel model(*area);
    model.add_column("id", "Id");
    model.add_column("denu", "Denumire");
    Grid view;
    view.set_grid_model(&model);
    ASSERT_TRUE(area->go_top());
    const int32_t first = area->recno();
    ASSERT_TRUE(c.record > 0 ? area->go(c.record) : area->go_eof());
    ASSERT_FALSE(view.currentIndex().isValid());
    QFocusEvent in(QEvent::FocusIn, c.reason);
    QApplication::sendEvent(&view, &in);
    const QModelIndex cur = view.currentIndex();
    ASSERT_TRUE(cur.isValid());
    // At the end of the table the grid starts on its first row, and the pointer with it.
    const int32_t expected = c.record > 0 ? c.record : first;
    EXPECT_EQ(model.recno_of(cur.row()), expected);
    EXPECT_EQ(area->recno(), expected);
    EXPECT_FALSE(area->eof());
  }
}

// An editor open on the grid: a widget on its cells.
bool editing(Grid& view) {
  return !view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A change of the current cell opens an editor only when the grid edits on a change of cell and
// the column's WHEN allows it; a key that opens one still asks WHEN.
TEST_F(GridViewFocusTest, AChangeOfCellOpensAnEditorOnlyWhenTheGridEditsThere) {
  struct Case {
    bool on_change;  // the grid edits on a change of cell
    bool allowed;    // the column's WHEN
    bool editing;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("on change {} allowed {}", c.on_change, c.allowed));
    GridModel model(*area);
    model.add_column("id", "Id");
    model.add_column("denu", "Denumire");
    model.column(1).writable = true;
    int asked = 0;
    model.when = [&](int, int) {
      ++asked;
      return c.allowed;
    };
    Grid view;
    view.set_grid_model(&model);
    if (c.on_change) view.setEditTriggers(view.editTriggers() | QAbstractItemView::CurrentChanged);
    view.resize(300, 300);
    view.show();
    QApplication::processEvents();
    view.setCurrentIndex(model.index(3, 1));
    EXPECT_EQ(editing(view), c.editing);
    EXPECT_EQ(asked, c.on_change ? 1 : 0);
    EXPECT_EQ(area->recno(), model.recno_of(3));
    if (c.on_change) continue;
    view.setCurrentIndex(model.index(4, 1));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&view, &f2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editing(view), c.allowed);
  }
}

// After GO BOTTOM the grid shows its last screen at once, however tall: a tall one reads from
// the bottom the rows it shows and the one above them, a short one the first step's least.
TEST_F(GridViewHeightTest, TheMoveToTheLastRowReadsTheRowsTheViewShows) {
  ASSERT_TRUE(area->set_order("denu"));
  for (int rows : {5, 39, 40, 60}) {
    SCOPED_TRACE(fmt::format("{} rows", rows));
    ASSERT_TRUE(area->go_top());
    ShownGrid grid(*area);
    GridModel& model = grid.model;
    Grid& view = grid.view;
    // The view's height set to hold `rows` rows exactly.
    const int row_height = view.verticalHeader()->defaultSectionSize();
    view.resize(300, view.height() - view.viewport()->height() + rows * row_height);
    QApplication::processEvents();
    ASSERT_EQ(view.viewport()->height(), rows * row_height);
    ASSERT_TRUE(area->go_bottom());
    view.sync_to_pointer();
    const int last = model.rowCount() - 1;
    ASSERT_EQ(view.currentIndex().row(), last);
    const int top = view.rowAt(0);
    EXPECT_EQ(top, last - rows + 1);
    // Every row shown has its record and cells before the event loop turns again.
    for (int r = top; r <= last; ++r) {
      ASSERT_NE(model.recno_of(r), 0) << r;
      EXPECT_FALSE(model.index(r, 1).data().toString().isEmpty()) << r;
    }
    const int read = std::max(rows + 1, GridModel::kFirstFromBottom);
    EXPECT_NE(model.recno_of(last - read + 1), 0);
    EXPECT_EQ(model.recno_of(last - read), 0);
  }
}

// What the screen shows of the grid's window: its backing store as the last paints left it.
QImage on_screen(QWidget& w) {
  return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The grid's window painted afresh, as the screen should show it.
QImage painted(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The screen after the grid followed the pointer far from the rows it showed (and back, and a
// step), once the event loop has painted: the rows it landed on with their selected cell and
// row header, nothing left of the screen before.
TEST_F(GridViewPaintTest, AJumpFarFromTheRowsShownPaintsTheScreenItLandsOn) {
  ASSERT_TRUE(area->set_order("denu"));
  ASSERT_TRUE(area->go_top());
  ShownGrid grid(*area);
  GridModel& model = grid.model;
  Grid& view = grid.view;
  QApplication::processEvents();
  const auto settle = [&] {
    // The view paints on later turns of the event loop (its updates are queued).
    for (int turn = 0; turn < 50 && on_screen(view) != painted(view); ++turn)
      QApplication::processEvents();
  };
  settle();
  struct Move {
    const char* what;
    std::function<bool()> go;
  } moves[] = {
      {"to the bottom", [&] { return area->go_bottom().is_ok(); }},
      {"to the top", [&] { return area->go_top().is_ok(); }},
      {"one down", [&] { return area->skip(1).is_ok(); }},
      {"to record 1500", [&] { return area->go(1500).is_ok(); }},
      {"to the bottom again", [&] { return area->go_bottom().is_ok(); }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    ASSERT_TRUE(m.go());
    view.sync_to_pointer();
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(model.recno_of(view.currentIndex().row()), area->recno());
    EXPECT_TRUE(view.selectionModel()->isSelected(view.currentIndex()));
    for (QWidget* w : {static_cast<QWidget*>(&view), view.viewport(),
                       static_cast<QWidget*>(view.verticalHeader()),
                       static_cast<QWidget*>(view.horizontalHeader())})
      EXPECT_TRUE(w->updatesEnabled());
    settle();
    EXPECT_TRUE(on_screen(view) == painted(view));
  }
}

}  // namespace
}  // namespace grid
