/*
 * Drives the grid with key presses, model edits and pointer moves over tables on disk, and
 * compares the cells shown, the area's pointer and buffer, and what disk_name() reads back from
 * the file. Buffering, filters and order are set on the area before set_source(), and columns are
 * added after it. Rows count from 0 and records from 1, so without a filter or a tag row 1 is
 * record 2.
 */
#include "ui/base/work_areas/grd.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QBrush>
#include <QHeaderView>

#include "runtime/cdx/table_indexes.h"
#include "ui/base/work_areas/test_stock.h"

namespace ui {
namespace {

using GridTest = test::StockTest;
using test::col;
using test::disk_name;

TEST_F(GridTest, EditsACellUnderBufferingAndCommitsOnEsc) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  Frm f(env);
  f.resize(500, 300);
  auto* g = child<Grd>(&f);
  g->resize(480, 280);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Id", "id", 50, false)));
  ASSERT_TRUE(g->add_column(col("Denumire", "stock.name", 120, true)));
  ASSERT_TRUE(
      g->add_column(col("Cant", "qty", 80, true, "IIF(qty > 10, RGB(255,0,0), RGB(255,255,255))")));
  // A read-only column shows its caption in upper case and a writable one in lower case.
  EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "ID");
  EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "denumire");
  ASSERT_TRUE(test::show_active(f));
  EXPECT_EQ(cell(*g, 1, 1), "piulita");
  // Row 1 has qty 20, over the limit of 10, so IIF gives red.
  EXPECT_EQ(g->model()->index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 0, 0));

  g->setFocus();
  g->setCurrentIndex(g->model()->index(1, 1));
  EXPECT_EQ(area->recno(), 2);  // the pointer follows the grid
  QTest::keyClick(g, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, g);
  // Ctrl+A selects the old text so that the typed letters replace it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "arc");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view commits the editor queued
  EXPECT_EQ(cell(*g, 1, 1), "arc");
  EXPECT_EQ(*area->getfldstate("name"), 2);  // changed in the buffer
  EXPECT_EQ(disk_name(path, 2), "piulita");  // not yet on disk

  // Moving to another row keeps table-buffered changes; Esc asks and commits.
  g->setCurrentIndex(g->model()->index(2, 1));
  EXPECT_EQ(area->recno(), 3);
  // The answer has to be ready before Esc, because the question comes up while keyClick() runs.
  msgs.answer(lib::kNuda_Da);
  QTest::keyClick(g, Qt::Key_Escape);
  // The count is 1 because record 2 is the only one changed.
  EXPECT_EQ(msgs.texts("nuda"), (std::vector<std::string>{"S-au facut 1 modificari, confirmati?"}));
  EXPECT_TRUE(f.released());
  EXPECT_EQ(disk_name(path, 2), "arc");
}

TEST_F(GridTest, RowFollowsThePointerAndTheFilterAndMarksDeletions) {
  // Of the quantities 5, 20 and 0 the filter keeps two, so rows 0 and 1 are records 1 and 2.
  ASSERT_TRUE(area->set_filter("qty > 0"));
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Id", "id", 50, false)));
  ASSERT_TRUE(g->add_column(col("Nume", "ALLTRIM(name) + '!'", 80, true)));
  EXPECT_EQ(g->model()->rowCount(), 2);  // saiba has no stock
  EXPECT_EQ(cell(*g, 1, 1), "piulita!");
  // The column was declared writable, but a source that is an expression takes no typing, so the
  // flag is dropped.
  EXPECT_FALSE(g->model()->flags(g->model()->index(0, 1)) & Qt::ItemIsEditable);
  ASSERT_TRUE(test::show_active(f));

  ASSERT_TRUE(area->go(2));
  g->sync_to_pointer();
  EXPECT_EQ(g->currentIndex().row(), 1);

  g->nobrc = true;
  g->setCurrentIndex(g->model()->index(0, 0));
  EXPECT_EQ(g->currentIndex().row(), 1);  // refused while nobrc
  EXPECT_EQ(area->recno(), 2);
  g->nobrc = false;

  // Sends the header's signal directly in place of a mouse click. The pointer is on record 2, so
  // the toggle has to move it to record 1 before deleting.
  Q_EMIT g->verticalHeader()->sectionClicked(0);
  EXPECT_EQ(area->recno(), 1);
  EXPECT_TRUE(area->deleted());
  EXPECT_EQ(g->model()->headerData(0, Qt::Vertical).toString().toStdString(), "*");
  EXPECT_EQ(g->model()->headerData(1, Qt::Vertical).toString().toStdString(), " ");
}

// Row buffering commits a changed record when the pointer leaves it. Painting must therefore read
// the other rows without moving the pointer, and the disk checks tell whether that held.
TEST_F(GridTest, RowBufferedChangeIsNotCommittedByPaintingOtherRows) {
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticRow));
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Nume", "name", 80, true)));
  ASSERT_TRUE(test::show_active(f));
  g->setCurrentIndex(g->model()->index(0, 0));
  ASSERT_TRUE(g->model()->setData(g->model()->index(0, 0), "cui"));
  // Reading the other rows, their deletion marks included, must not leave the changed row.
  EXPECT_EQ(cell(*g, 2, 0), "saiba");
  EXPECT_EQ(g->model()->headerData(2, Qt::Vertical).toString().toStdString(), " ");
  EXPECT_EQ(area->recno(), 1);
  EXPECT_EQ(disk_name(path, 1), "surub");
  // Leaving the row commits it, as row buffering does.
  g->setCurrentIndex(g->model()->index(1, 0));
  EXPECT_EQ(disk_name(path, 1), "cui");
}

TEST_F(GridTest, ReloadUnderRowBufferingKeepsTheChangedRowUncommittedAndCurrent) {
  // A filter and a deleted row make the walk skip records, so the row list is really read.
  ASSERT_TRUE(area->set_filter("qty > 0 OR id = 3"));
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->delete_records());
  // The filter lets all three records through; this setting then hides the deleted record 3, which
  // leaves two rows.
  session.settings().deleted = true;
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticRow));
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Nume", "name", 80, true)));
  ASSERT_TRUE(test::show_active(f));
  g->setCurrentIndex(g->model()->index(1, 0));
  ASSERT_TRUE(g->model()->setData(g->model()->index(1, 0), "cui"));
  ASSERT_EQ(area->recno(), 2);

  // The changed record 2 must stay current and pending while the row list is built again.
  g->source()->reload();
  EXPECT_EQ(g->model()->rowCount(), 2);
  EXPECT_EQ(g->source()->recno_of(0), 1);
  EXPECT_EQ(g->source()->recno_of(1), 2);
  EXPECT_EQ(area->recno(), 2);
  EXPECT_EQ(disk_name(path, 2), "piulita");  // still only in the row buffer
  EXPECT_EQ(*area->getfldstate("name"), 2);
  EXPECT_EQ(cell(*g, 1, 0), "cui");
  g->sync_to_pointer();
  EXPECT_EQ(g->currentIndex().row(), 1);

  // At the end of file the reload leaves the pointer there.
  ASSERT_TRUE(area->tableupdate(1));
  ASSERT_TRUE(area->go_eof());
  g->source()->reload();
  EXPECT_TRUE(area->eof());
  EXPECT_EQ(g->model()->rowCount(), 2);
}

TEST_F(GridTest, CsprotectKeepsTheColumnsWhenTheRecordSourceChanges) {
  test::make_stock(file("stock2.dbf"));
  auto other = session.use(file("stock2.dbf"), [] {
    rt::UseOptions o;
    o.alias = "alt";
    o.in = 0;
    return o;
  }());
  ASSERT_TRUE(other) << other.error().message;
  ASSERT_TRUE((*other)->go(3));
  // Only the second table holds this name, so finding it in the grid shows that the kept column
  // reads the new area.
  ASSERT_TRUE((*other)->replace({{"name", rt::Value::character("altul")}}));
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Id", "id", 40, false)));
  ASSERT_TRUE(g->add_column(col("Nume", "name", 80, true)));
  g->csprotect = true;
  g->set_source(**other);
  ASSERT_EQ(g->model()->columnCount(), 2);
  EXPECT_EQ(g->source()->column(1).source, "name");
  EXPECT_EQ(g->model()->index(2, 1).data().toString().toStdString(), "altul");

  g->csprotect = false;
  g->set_source(*area);
  EXPECT_EQ(g->model()->columnCount(), 0);
}

TEST_F(GridTest, AColumnWhoseSourceOrLookDoesNotBindIsRefusedAndNothingIsAdded) {
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(*area);
  ASSERT_TRUE(g->add_column(col("Id", "id", 50, false)));
  struct Case {
    const char* source;
    const char* backcolor;
  } cases[] = {{"qty *", ""}, {"name", "RGB(255, 0"}, {"(qty", ""}};
  // Each case has one text that does not bind. The model binds the texts before it inserts a
  // column, so the count stays at 1.
  for (const Case& c : cases) {
    EXPECT_FALSE(g->add_column(col("X", c.source, 50, true, c.backcolor))) << c.source;
    EXPECT_EQ(g->model()->columnCount(), 1) << c.source;
  }
  // An expression binds, and is never writable.
  ASSERT_TRUE(g->add_column(col("Dublu", "qty * 2", 50, true)));
  EXPECT_FALSE(g->source()->declared(1).writable);
  EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "DUBLU");
  // Record 2 has qty 20.00, and doubling it keeps the two decimals.
  EXPECT_EQ(g->model()->index(1, 1).data().toString().toStdString(), "40.00");
}

TEST_F(GridTest, ABigTableInATagShowsItsFirstAndLastRowsReadingAboutAScreen) {
  // Fifty thousand names in the reverse order of their records under the tag.
  const std::string big = file("big.dbf");
  {
    // The block ends before session.use(), so this handle on the file is gone by then.
    auto t = rt::dbf::Table::create(big, {{"id", 'N', 6, 0}, {"name", 'C', 10, 0}});
    ASSERT_TRUE(t) << t.error().message;
    for (int i = 1; i <= 50000; ++i) {
      rt::dbf::Record rec = (*t)->blank();
      ASSERT_TRUE((*t)->set(rec, 0, rt::Value::numeric(i)));
      // Record 1 gets n050000 and record 50000 gets n000001. The zeros in front make text order
      // match number order.
      ASSERT_TRUE((*t)->set(rec, 1, rt::Value::character(fmt::format("n{:06d}", 50001 - i))));
      ASSERT_TRUE((*t)->append(rec));
    }
  }
  rt::UseOptions o;
  o.in = 0;
  auto a = session.use(big, o);
  ASSERT_TRUE(a) << a.error().message;
  rt::cdx::TagSpec tag;
  tag.expression = "name";
  tag.tag = "name";
  ASSERT_TRUE((*a)->index_on(tag));
  ASSERT_TRUE((*a)->set_order("name"));
  ASSERT_TRUE((*a)->go_top());
  Frm f(env);
  auto* g = child<Grd>(&f);
  g->set_source(**a);
  ASSERT_TRUE(g->add_column(col("Id", "id", 50, false)));
  WorkAreaModel& m = *g->source();
  // No filter is set, so the row count starts from the record count and the rows need not all be
  // read.
  EXPECT_EQ(m.rowCount(), 50000);
  EXPECT_LE(m.reads(), 2u * WorkAreaModel::kFetch);
  EXPECT_EQ(m.index(0, 0).data().toString().toStdString(), "50000");
  ASSERT_TRUE((*a)->go_bottom());
  const uint64_t before = m.reads();
  // The last row is found by walking up from the bottom; a walk down through all 50000 rows would
  // break the read limit below.
  g->sync_to_pointer();
  EXPECT_EQ(g->currentIndex().row(), 49999);
  EXPECT_EQ(m.index(49999, 0).data().toString().toStdString(), "1");
  EXPECT_EQ(m.index(49998, 0).data().toString().toStdString(), "2");
  EXPECT_LE(m.reads() - before, 4u * WorkAreaModel::kFetch);
  EXPECT_EQ((*a)->recno(), 1);
}

}  // namespace
}  // namespace ui
