#include "ui/grid/grid_widget/grid_model.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

#include "runtime/cdx/table_indexes.h"
#include "runtime/session/test_tables.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/grid/grid_widget/member_classes.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

using test::article_name;
using test::disk_text;

class GridModelTest : public tst::TempDirTest {
 protected:
  void open(int rows) {
    ui::test::app();
    path = file("art.dbf");
    test::make_articles(path, rows);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
  }
  // The name tag (under `condition` when one is given), made on the open table.
  void index_by_name(const std::string& condition = {}) {
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    tag.condition = condition;
    ASSERT_TRUE(area->index_on(tag));
  }
  std::string cell(GridModel& m, int row, int col) {
    return m.index(row, col).data().toString().toStdString();
  }
  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
};

TEST_F(GridModelTest, AHundredThousandRowsOpenAndScrollReadingOnlyWhatIsShown) {
  open(100000);
  GridModel m(*area);
  m.add_column("art.denu", "Denumire");
  m.add_column("cant", "Cant");
  EXPECT_TRUE(m.direct());
  EXPECT_EQ(m.rowCount(), 100000);
  EXPECT_EQ(m.reads(), 0u);
  EXPECT_EQ(cell(m, 0, 0), article_name(1));
  EXPECT_EQ(cell(m, 99999, 0), article_name(100000));
  EXPECT_EQ(cell(m, 54321, 1), "22.00");  // record 54322
  EXPECT_LE(m.reads(), 3u * GridModel::kBlock);
  // Scrolling back over a block still in the window reads nothing more.
  const uint64_t reads = m.reads();
  EXPECT_EQ(cell(m, 1, 0), article_name(2));
  EXPECT_EQ(m.reads(), reads);
  // The pointer stayed where it was.
  EXPECT_EQ(area->recno(), 1);
}

TEST_F(GridModelTest, SortingByATagWalksOnlyTheRowsShown) {
  open(100000);
  index_by_name();
  ASSERT_TRUE(area->set_order(""));
  GridModel m(*area);
  m.add_column("denu", "Denumire");
  m.add_column("id", "Id");
  const uint64_t before = m.reads();
  ASSERT_TRUE(m.set_order("denu"));
  EXPECT_FALSE(m.direct());
  // The count is the record count's estimate; only the first walk's rows are known.
  EXPECT_EQ(m.rowCount(), 100000);
  EXPECT_FALSE(m.exact());
  EXPECT_NE(m.recno_of(GridModel::kFetch - 1), 0);
  EXPECT_EQ(m.recno_of(GridModel::kFetch), 0);
  EXPECT_TRUE(m.canFetchMore({}));
  // "art000001" (row 100000 reversed is "000001" -> 100000) comes first.
  EXPECT_EQ(cell(m, 0, 0), article_name(100000));
  EXPECT_EQ(cell(m, 1, 1), "10000");  // "art000010"
  m.fetchMore({});
  EXPECT_EQ(m.rowCount(), 100000);
  EXPECT_EQ(m.recno_of(2 * GridModel::kFetch), 0);
  for (int r = 1; r < 2 * GridModel::kFetch; ++r) {
    ASSERT_LT(cell(m, r - 1, 0), cell(m, r, 0)) << r;
  }
  // Two walks and the cells of the rows found: far from the table's hundred thousand.
  EXPECT_LE(m.reads() - before, 4u * GridModel::kFetch);
}

TEST_F(GridModelTest, TheLastRowOfATagIsFoundFromTheBottomAndTheRowsAboveItFollow) {
  open(100000);
  index_by_name();
  ASSERT_TRUE(area->set_order("denu"));
  ASSERT_TRUE(area->go(5));
  GridModel m(*area);
  m.add_column("denu", "Denumire");
  const uint64_t before = m.reads();
  ASSERT_TRUE(area->go_bottom());
  const int32_t last = area->recno();
  EXPECT_EQ(last, 99999);  // "art999990"
  const int row = m.locate(last);
  EXPECT_EQ(row, 99999);
  EXPECT_EQ(m.recno_of(row), last);
  EXPECT_EQ(cell(m, row, 0), article_name(99999));
  EXPECT_LT(cell(m, row - 1, 0), cell(m, row, 0));
  // One walk up from the bottom, not the hundred thousand rows above.
  EXPECT_LE(m.reads() - before, 3u * GridModel::kFetch);
  EXPECT_EQ(area->recno(), last);
  // A row just above the rows found is empty until the next turn of the event loop reads it.
  const int above = 99999 - GridModel::kFetch - 10;
  EXPECT_EQ(m.recno_of(above), 0);
  EXPECT_EQ(cell(m, above, 0), "");
  QApplication::processEvents();
  ASSERT_NE(m.recno_of(above), 0);
  for (int r = above; r < row; ++r) ASSERT_LT(cell(m, r, 0), cell(m, r + 1, 0)) << r;
  EXPECT_EQ(m.rowCount(), 100000);
  EXPECT_EQ(area->recno(), last);
}

// The rows of the last screen, read from the records the walk from the bottom brought, show
// what the disk holds whichever is asked first of a row: a cell (decoded alone), its deletion
// mark (the whole row decoded) or a cell of another column.
TEST_F(GridModelTest, TheLastScreensCellsAndDeletionMarksAgreeWithTheDiskInAnyOrderAsked) {
  open(2000);
  index_by_name();
  ASSERT_TRUE(area->set_order("denu"));
  for (int32_t r = 1; r <= 2000; r += 3) {
    ASSERT_TRUE(area->go(r));
    ASSERT_TRUE(area->delete_records());
  }
  enum class First { Name, Mark, Quantity };
  for (First first : {First::Name, First::Mark, First::Quantity}) {
    SCOPED_TRACE(static_cast<int>(first));
    GridModel m(*area);
    m.add_column("denu", "Denumire");
    m.add_column("cant", "Cant");
    ASSERT_TRUE(area->go_bottom());
    const int last = m.locate(area->recno());
    ASSERT_EQ(last, 1999);
    for (int row = last - 29; row <= last; ++row) {
      const auto recno = static_cast<uint32_t>(m.recno_of(row));
      ASSERT_NE(recno, 0u) << row;
      const std::string name = disk_text(path, recno, 1), cant = disk_text(path, recno, 2);
      const bool mark = recno % 3 == 1;
      if (first == First::Name) {
        EXPECT_EQ(cell(m, row, 0), name) << row;
      } else if (first == First::Quantity) {
        EXPECT_EQ(cell(m, row, 1), cant) << row;
      }
      EXPECT_EQ(m.deleted(row), mark) << row;
      EXPECT_EQ(cell(m, row, 0), name) << row;
      EXPECT_EQ(cell(m, row, 1), cant) << row;
      EXPECT_EQ(m.deleted(row), mark) << row;
    }
  }
}

// The current record a walk from the bottom read shows what the area holds of it once the
// area changed it after the walk, written at once or kept in its buffer, its deletion mark too.
TEST_F(GridModelTest, TheCurrentLastRowShowsTheAreasChangeMadeAfterTheWalk) {
  struct Case {
    const char* what;
    rt::Buffering buffering;
    bool remove;  // deletes the record instead of changing its name
  };
  const Case cases[] = {
      {"written at once", rt::Buffering::None, false},
      {"row buffered", rt::Buffering::OptimisticRow, false},
      {"table buffered", rt::Buffering::OptimisticTable, false},
      {"deleted at once", rt::Buffering::None, true},
      {"deleted in the buffer", rt::Buffering::OptimisticTable, true},
  };
  open(300);
  index_by_name();
  ASSERT_TRUE(area->set_order("denu"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(area->set_buffering(c.buffering));
    GridModel m(*area);
    m.add_column("denu", "Denumire");
    ASSERT_TRUE(area->go_bottom());
    const int32_t recno = area->recno();
    const int row = m.locate(recno);
    ASSERT_EQ(row, 299);
    const std::string was = cell(m, row - 1, 0);
    if (c.remove) {
      ASSERT_TRUE(area->delete_records());
    } else {
      ASSERT_TRUE(area->replace({{"denu", rt::Value::character("zzz schimbat")}}));
    }
    EXPECT_EQ(cell(m, row, 0), c.remove ? article_name(recno) : "zzz schimbat");
    EXPECT_EQ(m.deleted(row), c.remove);
    EXPECT_EQ(cell(m, row - 1, 0), was);
    area->tablerevert(true);
    ASSERT_TRUE(area->set_buffering(rt::Buffering::None));
    if (area->go(recno) && (c.remove ? area->recall().is_ok() : true)) {
      ASSERT_TRUE(area->replace({{"denu", rt::Value::character(article_name(recno))}}));
    }
  }
}

TEST_F(GridModelTest, ARecordInTheMiddleIsShownWalkingOnlyAroundItAndGivesWayToTheTopWalk) {
  open(100000);
  index_by_name();
  ASSERT_TRUE(area->set_order("denu"));
  GridModel m(*area);
  m.add_column("denu", "Denumire");
  // Record 5 is "art500000": the names of the 50,000 records whose number ends in 0..4 come
  // before it, so its true row is 50,000.
  constexpr int kTrue = 50000;
  ASSERT_TRUE(area->go(5));
  const uint64_t before = m.reads();
  const int row = m.locate(5);
  ASSERT_GE(row, 0);
  EXPECT_EQ(m.recno_of(row), 5);
  EXPECT_EQ(cell(m, row, 0), article_name(5));
  // Its row is estimated from its place in the index's pages.
  EXPECT_NEAR(row, kTrue, kTrue / 10);
  // The rows around it, not the 50,000 above it: the screen from the bottom, the stretch
  // after it that tells it is far from the end, and the stretch above it.
  EXPECT_LE(m.reads() - before, 4u * GridModel::kFetch);
  for (int r = row - GridModel::kFetch / 2; r < row + GridModel::kFetch / 2; ++r) {
    ASSERT_NE(m.recno_of(r), 0) << r;
    ASSERT_LT(cell(m, r, 0), cell(m, r + 1, 0)) << r;
  }
  EXPECT_EQ(area->recno(), 5);
  EXPECT_EQ(m.rowCount(), 100000);
  // A row just above the stretch is read from it on the next turn of the event loop.
  const int above = row - GridModel::kFetch / 2 - 10;
  ASSERT_EQ(m.recno_of(above), 0);
  const uint64_t before_above = m.reads();
  EXPECT_EQ(cell(m, above, 0), "");
  QApplication::processEvents();
  ASSERT_NE(m.recno_of(above), 0);
  EXPECT_LE(m.reads() - before_above, 2u * GridModel::kFetch);
  for (int r = above; r < row; ++r) ASSERT_LT(cell(m, r, 0), cell(m, r + 1, 0)) << r;
  // Scrolled down from the top a screen at a time: the rows come from the top or from the
  // stretch, whichever is nearer; where the two meet the stretch gives way and every row
  // stands at its true place.
  for (int screen = 0; screen < kTrue + 200; screen += 30) {
    for (int r = screen; r < screen + 30; ++r) (void)cell(m, r, 0);
    QApplication::processEvents();
  }
  EXPECT_EQ(m.row_of(5), kTrue);
  EXPECT_EQ(m.rowCount(), 100000);
  for (int r = 1; r <= kTrue + 200; ++r) {
    ASSERT_NE(m.recno_of(r), 0) << r;
    ASSERT_LT(cell(m, r - 1, 0), cell(m, r, 0)) << r;
  }
  EXPECT_EQ(area->recno(), 5);
}

TEST_F(GridModelTest, WalksFromBothEndsMeetOnTheAreasRowsAndPutTheCountRight) {
  struct Case {
    const char* what;
    const char* tag_condition;
    const char* filter;
    bool hide_deleted;
    const char* key_lo = "";  // SET KEY TO RANGE, when given
    const char* key_hi = "";
  } cases[] = {
      {"plain tag", "", "", false},
      {"hidden deletions", "", "", true},
      {"a tag with a condition", "cant > 50", "", false},
      {"a filter", "", "cant > 50", true},
      {"a key range", "", "", true, "art2", "art4"},
      {"a key range and a filter", "", "cant > 50", false, "art1", "art3"},
  };
  open(1500);
  for (int r : {3, 700, 1499}) {
    ASSERT_TRUE(area->go(r));
    ASSERT_TRUE(area->delete_records());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    index_by_name(c.tag_condition);
    ASSERT_TRUE(area->set_order("denu"));
    session.settings().deleted = c.hide_deleted;
    ASSERT_TRUE(area->set_filter(c.filter));
    const bool ranged = *c.key_lo != 0;
    if (ranged) {
      ASSERT_TRUE(
          area->set_key_range(rt::Value::character(c.key_lo), rt::Value::character(c.key_hi)));
    }
    auto expected = area->visible_records();
    ASSERT_TRUE(expected);
    GridModel m(*area);
    m.add_column("denu", "Denumire");
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    ASSERT_TRUE(area->go_bottom());
    const int row = m.locate(area->recno());
    EXPECT_EQ(row, m.rowCount() - 1);
    // The views ask for the rows from the top down, as scrolling would.
    for (int turns = 0; !m.exact() && turns < 100; ++turns) {
      for (int r = 0; r < m.rowCount(); r += GridModel::kBlock) (void)cell(m, r, 0);
      QApplication::processEvents();
    }
    ASSERT_TRUE(m.exact());
    ASSERT_EQ(m.rowCount(), static_cast<int>(expected->size()));
    for (int r = 0; r < m.rowCount(); ++r) ASSERT_EQ(m.recno_of(r), (*expected)[r]) << r;
    // An estimate above the rows there are came down once the walks met.
    EXPECT_EQ(removed.count() > 0, expected->size() < 1500u && !*c.filter && !ranged);
    if (ranged) {
      EXPECT_GT(expected->size(), 100u);
      EXPECT_LT(expected->size(), 1000u);
    }
  }
}

TEST_F(GridModelTest, AFilterOrHiddenDeletionsAreWalkedAndTheRowsMatch) {
  open(30);
  ASSERT_TRUE(area->go(4));
  ASSERT_TRUE(area->delete_records());
  struct Case {
    const char* filter;
    bool hide_deleted;
    std::vector<int32_t> first;
    int rows;
  } cases[] = {
      {"", false, {1, 2, 3, 4, 5}, 30},
      {"", true, {1, 2, 3, 5, 6}, 29},
      {"cant > 25", false, {26, 27, 28, 29, 30}, 5},
      {"blocat", true, {7, 14, 21, 28}, 4},
  };
  for (const Case& c : cases) {
    session.settings().deleted = c.hide_deleted;
    ASSERT_TRUE(area->set_filter(c.filter));
    GridModel m(*area);
    m.add_column("id", "Id");
    while (m.canFetchMore({})) m.fetchMore({});
    EXPECT_EQ(m.rowCount(), c.rows) << c.filter;
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(m.recno_of(static_cast<int>(i)), c.first[i]) << c.filter << " " << i;
      EXPECT_EQ(cell(m, static_cast<int>(i), 0), std::to_string(c.first[i])) << c.filter;
    }
  }
}

TEST_F(GridModelTest, ARefusedValueLeavesTheRecordAndAnAcceptedOneIsWritten) {
  open(10);
  GridModel m(*area);
  m.add_column("cant", "cant");
  m.column(0).writable = true;
  std::vector<std::string> offered;
  m.valid = [&](int, int, rt::Value& v, bool&) {
    offered.push_back(v.number().to_string());
    return v.number() != rt::Decimal(0);
  };
  EXPECT_TRUE(m.flags(m.index(2, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(2, 0), "0", Qt::EditRole));
  EXPECT_EQ(disk_text(path, 3, 2), "3.00");
  EXPECT_EQ(cell(m, 2, 0), "3.00");
  EXPECT_TRUE(m.setData(m.index(2, 0), "8.5", Qt::EditRole));
  EXPECT_EQ(disk_text(path, 3, 2), "8.50");
  EXPECT_EQ(cell(m, 2, 0), "8.50");
  EXPECT_EQ(offered, (std::vector<std::string>{"0.00", "8.50"}));
  // A read-only column takes nothing.
  m.column(0).writable = false;
  EXPECT_FALSE(m.flags(m.index(2, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(2, 0), "9", Qt::EditRole));
  EXPECT_EQ(disk_text(path, 3, 2), "8.50");
}

TEST_F(GridModelTest, UnderRowBufferingACheckThatAsksForItCommitsTheRow) {
  open(10);
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticRow));
  GridModel m(*area);
  m.add_column("cant", "cant");
  m.add_column("id * 2", "Dublu");
  m.column(0).writable = true;
  bool commit = false;
  m.valid = [&](int, int, rt::Value&, bool& tblupdate) {
    tblupdate = commit;
    return true;
  };
  ASSERT_TRUE(m.set_value(4, 0, rt::Value::numeric(40)));
  EXPECT_EQ(disk_text(path, 5, 2), "5.00");  // buffered
  EXPECT_EQ(cell(m, 4, 0), "40.00");         // the row shows its buffered image
  // Other rows are read without leaving the changed row; their calculated cells stay empty.
  EXPECT_EQ(cell(m, 6, 0), "7.00");
  EXPECT_EQ(cell(m, 6, 1), "");
  EXPECT_EQ(area->recno(), 5);
  EXPECT_TRUE(area->has_changes());
  commit = true;
  ASSERT_TRUE(m.set_value(4, 0, rt::Value::numeric(41)));
  EXPECT_EQ(disk_text(path, 5, 2), "41.00");
  EXPECT_FALSE(area->has_changes());
  EXPECT_EQ(cell(m, 6, 1), "14");
}

TEST_F(GridModelTest, ACheckBoxColumnIsChosenByTheFieldsType) {
  open(0);  // no rows: the pointer is at the end, where every value is blank
  struct Case {
    const char* source;
    bool logical;
  } cases[] = {
      {"blocat", true}, {"art.blocat", true}, {"cant", false},
      {"denu", false},  {"cant > 5", true},   {"this.value", false},
  };
  GridModel m(*area);
  for (const Case& c : cases) m.add_column(c.source, c.source);
  for (int i = 0; i < m.columns(); ++i) {
    EXPECT_EQ(m.is_logical(i), cases[i].logical) << cases[i].source;
  }
  EXPECT_TRUE(m.column(5).unbound);
}

TEST_F(GridModelTest, ANumberCellShowsTheTextOfItsValueInBothLooks) {
  ui::test::app();
  path = file("num.dbf");
  // Per record: the text stored in n0 (N 7,0), n2 (N 10,2), n4 (N 20,4), f3 (F 12,3) and nb
  // (N 20,0); empty: left blank.
  struct Case {
    const char* n0;
    const char* n2;
    const char* n4;
    const char* f3;
    const char* nb;
    const char* shown[5];
  } cases[] = {
      {"", "", "", "", "", {"0", "0.00", "0.0000", "0.000", "0"}},
      {"7", "0.05", "-0.0001", "1.5", "-1", {"7", "0.05", "-0.0001", "1.500", "-1"}},
      {"-5",
       "-0.05",
       "12345678901234.5678",
       "-0.001",
       "99999999999999999999",
       {"-5", "-0.05", "12345678901234.5678", "-0.001", "99999999999999999999"}},
      {"1234567",
       "-123456.7",
       "-99999999999999.9999",
       "12345678.123",
       "-9223372036854775808",
       {"1234567", "-123456.70", "-99999999999999.9999", "12345678.123", "-9223372036854775808"}},
  };
  {
    auto t = rt::dbf::Table::create(path, {{"n0", 'N', 7, 0},
                                           {"n2", 'N', 10, 2},
                                           {"n4", 'N', 20, 4},
                                           {"f3", 'F', 12, 3},
                                           {"nb", 'N', 20, 0}});
    ASSERT_TRUE(t) << t.error().message;
    for (const Case& c : cases) {
      rt::dbf::Record rec = (*t)->blank();
      const char* stored[] = {c.n0, c.n2, c.n4, c.f3, c.nb};
      for (size_t f = 0; f < 5; ++f) {
        if (*stored[f] == 0) continue;
        auto d = rt::Decimal::parse(stored[f]);
        ASSERT_TRUE(d) << stored[f];
        ASSERT_TRUE((*t)->set(rec, f, rt::Value::numeric(*d))) << stored[f];
      }
      ASSERT_TRUE((*t)->append(rec));
    }
  }
  auto a = session.use(path);
  ASSERT_TRUE(a) << a.error().message;
  GridModel form(**a);
  ui::WorkAreaModel base(**a);
  for (const char* f : {"n0", "n2", "n4", "f3", "nb"}) {
    form.add_column(f, f);
    base.add_column(f, f);
  }
  for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(cell(form, r, c), cases[r].shown[c]) << "row " << r << " column " << c;
      EXPECT_EQ(base.index(r, c).data().toString().toStdString(), cases[r].shown[c])
          << "row " << r << " column " << c;
      // As the display conversion shows the cell's value.
      EXPECT_EQ(cell(form, r, c),
                ui::display_text(form.value(r, c), session.settings(), std::string_view()))
          << "row " << r << " column " << c;
    }
  }
}

// Cells shown straight from the record's bytes show what the value shows, also where another
// program stored a text of its own shape: zeros in front, fewer or more decimals than the
// field's, a negative zero, no digit before the point, the number at the left.
TEST_F(GridModelTest, ACellOfAnyStoredTextShowsWhatItsValueShows) {
  ui::test::app();
  path = file("raw.dbf");
  struct Case {
    const char* n0;  // N(7,0)
    const char* n2;  // N(8,2)
    const char* f3;  // F(8,3)
    const char* c6;  // C(6)
    const char* shown[4];
  } cases[] = {
      {"     12", "   22.00", "  -0.500", "ab    ", {"12", "22.00", "-0.500", "ab"}},
      {"0000012", "    22.5", "   1.5  ", "      ", {"12", "22.50", "1.500", ""}},
      {"     -0", "   -0.00", "   -.001", " a b  ", {"0", "0.00", "-0.001", " a b"}},
      {"      0", "     .05", "  00.000", "abcdef", {"0", "0.05", "0.000", "abcdef"}},
      {"-123456", "  22.500", " -12.340", "\xff     ", {"-123456", "22.500", "-12.340", ""}},
      {"12     ", "22.00   ", "       .", "a     ", {"12", "22.00", "0.000", "a"}},
  };
  {
    // k: the rows' order for the tag.
    auto t = rt::dbf::Table::create(path, {{"k", 'C', 1, 0},
                                           {"n0", 'N', 7, 0},
                                           {"n2", 'N', 8, 2},
                                           {"f3", 'F', 8, 3},
                                           {"c6", 'C', 6, 0}});
    ASSERT_TRUE(t) << t.error().message;
    char k = 'a';
    for (const Case& c : cases) {
      rt::dbf::Record rec = (*t)->blank();
      const char* stored[] = {c.n0, c.n2, c.f3, c.c6};
      rec.bytes[(*t)->field(0).offset] = k++;
      for (size_t f = 0; f < 4; ++f) {
        const rt::dbf::Field& field = (*t)->field(f + 1);
        ASSERT_EQ(std::strlen(stored[f]), field.width) << stored[f];
        std::memcpy(rec.bytes.data() + field.offset, stored[f], field.width);
      }
      ASSERT_TRUE((*t)->append(rec));
    }
  }
  auto a = session.use(path);
  ASSERT_TRUE(a) << a.error().message;
  // In record order and through a tag alike (the rows' images then come from the walk).
  for (const char* order : {"", "k"}) {
    SCOPED_TRACE(order);
    if (*order != 0) {
      rt::cdx::TagSpec tag;
      tag.expression = "k";
      tag.tag = "k";
      ASSERT_TRUE((*a)->index_on(tag));
      ASSERT_TRUE((*a)->set_order("k"));
    }
    GridModel form(**a);
    ui::WorkAreaModel base(**a);
    for (const char* f : {"n0", "n2", "f3", "c6"}) {
      form.add_column(f, f);
      base.add_column(f, f);
    }
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
      for (int c = 0; c < 4; ++c) {
        if (c == 3 && r == 4) continue;  // a byte of the code page, checked below
        EXPECT_EQ(cell(form, r, c), cases[r].shown[c]) << "row " << r << " column " << c;
        EXPECT_EQ(base.index(r, c).data().toString().toStdString(), cases[r].shown[c])
            << "row " << r << " column " << c;
        EXPECT_EQ(cell(form, r, c),
                  ui::display_text(form.value(r, c), session.settings(), std::string_view()))
            << "row " << r << " column " << c;
      }
    }
    // A text byte goes through the table's code page as the value's text does.
    std::string text = form.value(4, 3).text();
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, "\xff");
    EXPECT_EQ(form.index(4, 3).data().toString(), ui::to_q(text, session.settings().code_page));
  }
}

TEST_F(GridModelTest, ALogicalCellShowsAndTakesItsCheckState) {
  open(14);
  GridModel m(*area);
  m.add_column("blocat", "blocat");
  m.column(0).writable = true;
  EXPECT_EQ(m.index(6, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m.index(5, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(m.flags(m.index(5, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(m.setData(m.index(5, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(disk_text(path, 6, 3), ".T.");
}

TEST_F(GridModelTest, TheRowHeaderShowsTheDeletionMarkOnDiskAndInTheBuffer) {
  open(6);
  ASSERT_TRUE(area->go(3));
  ASSERT_TRUE(area->delete_records());
  ASSERT_TRUE(area->set_buffering(rt::Buffering::OptimisticTable));
  ASSERT_TRUE(area->go(5));
  ASSERT_TRUE(area->delete_records());  // buffered only
  ASSERT_TRUE(area->go(1));
  GridModel m(*area);
  m.add_column("id", "Id");
  for (int r = 0; r < 6; ++r) {
    const bool marked = r == 2 || r == 4;
    EXPECT_EQ(m.deleted(r), marked) << r;
    EXPECT_EQ(m.headerData(r, Qt::Vertical, Qt::BackgroundRole).value<QColor>() == QColor(0, 0, 0),
              marked)
        << r;
  }
}

TEST_F(GridModelTest, AWriteElsewhereIsSeenOnTheNextRead) {
  open(10);
  GridModel m(*area);
  m.add_column("denu", "Denumire");
  EXPECT_EQ(cell(m, 8, 0), article_name(9));
  rt::UseOptions again;
  again.alias = "art2";
  again.again = true;
  again.in = 0;
  auto other = session.use(path, again);
  ASSERT_TRUE(other) << other.error().message;
  ASSERT_TRUE((*other)->go(9));
  ASSERT_TRUE((*other)->replace({{"denu", rt::Value::character("schimbat")}}));
  EXPECT_EQ(cell(m, 8, 0), "schimbat");
}

TEST_F(GridModelTest, RowsAWalkReadShowWhatAnotherOpeningOrProcessWroteSince) {
  open(1000);
  index_by_name();
  ASSERT_TRUE(area->set_order("denu"));
  const auto write_cant = [&](int32_t recno, int cant) -> rt::Status {
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Shared);
    if (!t) return t.status();
    auto ix = rt::cdx::TableIndexes::open(**t, rt::Settings());
    if (!ix) return ix.status();
    rt::dbf::Record rec;
    if (rt::Status s = (*t)->read(static_cast<uint32_t>(recno), rec); !s) return s;
    if (rt::Status s = (*t)->set(rec, 2, rt::Value::numeric(cant)); !s) return s;
    return (*t)->write(rec);
  };
  struct Case {
    const char* what;
    std::function<rt::Status(int32_t recno)> write;
  };
  const Case cases[] = {
      {"another opening in this process", [&](int32_t recno) { return write_cant(recno, 777); }},
      {"another process",
       [&](int32_t recno) {
         const int code = rt::test::run_child([&] { return write_cant(recno, 888) ? 0 : 1; });
         return code == 0 ? rt::Status::ok() : rt::Status(rt::Error(1, "the child failed"));
       }},
  };
  for (const Case& c : cases) {
    // The walk of the first rows reads their records; none is shown yet.
    GridModel m(*area);
    m.add_column("cant", "Cant");
    m.reload();
    const int32_t recno = m.recno_of(3);
    ASSERT_NE(recno, 0) << c.what;
    ASSERT_TRUE(c.write(recno)) << c.what;
    EXPECT_EQ(cell(m, 3, 0), disk_text(path, static_cast<uint32_t>(recno), 2)) << c.what;
    EXPECT_NE(cell(m, 3, 0), fmt::format("{}.00", recno % 100)) << c.what;
  }
}

TEST_F(GridModelTest, AnAreaClosedOrOpenedAgainUnderTheModelLeavesItEmptyForGood) {
  struct Case {
    const char* what;
    std::function<void(rt::Session&, int, const std::string&)> change;
  };
  const std::vector<Case> cases = {
      {"closed", [](rt::Session& s, int, const std::string&) { ASSERT_TRUE(s.close("art")); }},
      // The same file in the same area under the same alias is another opening.
      {"opened again",
       [](rt::Session& s, int n, const std::string& file) {
         ASSERT_TRUE(s.close("art"));
         rt::UseOptions o;
         o.in = n;
         ASSERT_TRUE(s.use(file, o));
       }},
      // A table of one short field where the model's columns were: none of them may be read.
      {"replaced by another table",
       [](rt::Session& s, int n, const std::string& file) {
         ASSERT_TRUE(s.close("art"));
         const auto other = std::filesystem::path(file).parent_path() / "alt" / "art.dbf";
         std::filesystem::create_directories(other.parent_path());
         auto t = rt::dbf::Table::create(other.string(), {{"x", 'C', 1, 0}});
         ASSERT_TRUE(t) << t.error().message;
         t->reset();
         rt::UseOptions o;
         o.in = n;
         ASSERT_TRUE(s.use(other.string(), o));
         ASSERT_TRUE(s.insert_into("art", {{"x", rt::Value::character("z")}}));
       }},
  };
  open(600);
  index_by_name();
  const int number = area->number();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!session.used("art")) {
      rt::UseOptions o;
      o.in = number;
      ASSERT_TRUE(session.use(path, o));
    }
    area = session.area("art");
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->set_order("denu"));
    GridModel m(*area);
    m.add_column("denu", "Denumire");
    m.add_column("cant * 2", "Dublu");
    m.add_column("cant", "Cant");
    m.column(2).writable = true;
    m.set_forecolor(0, "IIF(cant > 50, 255, 0)");
    int checks = 0;
    m.valid = [&](int, int, rt::Value&, bool&) {
      ++checks;
      return true;
    };
    ASSERT_EQ(m.rowCount(), 600);  // the estimate
    ASSERT_EQ(cell(m, 0, 0), article_name(100));
    const QModelIndex stale = m.index(0, 2);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);

    c.change(session, number, path);
    EXPECT_TRUE(m.detached());
    EXPECT_EQ(m.area(), nullptr);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.index(0, 0).isValid());
    EXPECT_TRUE(m.value(0, 0).is_unknown());
    EXPECT_TRUE(m.value(0, 1).is_unknown());
    EXPECT_FALSE(m.data(stale, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.flags(stale) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.canFetchMore({}));
    m.fetchMore({});
    EXPECT_EQ(m.recno_of(0), 0);
    EXPECT_FALSE(m.move_to(0));
    EXPECT_FALSE(m.deleted(0));
    EXPECT_FALSE(m.set_value(0, 2, rt::Value::numeric(7)));
    EXPECT_FALSE(m.setData(stale, "7", Qt::EditRole));
    EXPECT_EQ(checks, 0);
    const rt::Status order = m.set_order("denu");
    ASSERT_FALSE(order);
    EXPECT_EQ(order.error().number, rt::err::kAliasNotFound);
    EXPECT_NE(order.error().message.find("ART"), std::string::npos) << order.error().message;
    m.reload();
    m.set_source(1, "cant");
    m.set_forecolor(0, "255");
    m.add_column("denu", "Alta");
    EXPECT_EQ(m.rowCount(), 0);
    // The columns stay for the headers.
    EXPECT_EQ(m.columns(), 4);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Denumire");
    QApplication::processEvents();
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(m.rowCount(), 0);
    // Neither the table nor what took its place was written to.
    EXPECT_EQ(disk_text(path, 100, 2), "0.00");
    if (rt::WorkArea* now = session.area("art"); now && now->fcount() == 1) {
      EXPECT_EQ(now->reccount(), 1u);
      ASSERT_TRUE(now->go(1));
      EXPECT_EQ(now->value(0)->text(), "z");
    }
  }
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

TEST_F(GridModelTest, TheStockColourRuleShowsNegativeZeroAndPositiveStock) {
  ui::test::app();
  auto t = rt::dbf::Table::create(file("stoc.dbf"), {{"stoc", 'N', 10, 3}});
  ASSERT_TRUE(t);
  t->reset();
  auto a = session.use(file("stoc.dbf"));
  ASSERT_TRUE(a);
  for (int v : {-1, 0, 5}) {
    ASSERT_TRUE(session.insert_into("stoc", {{"stoc", rt::Value::numeric(v)}}));
  }
  GridModel m(**a);
  m.add_column("stoc", "Stoc");
  m.set_forecolor(0, dfcolor("STOC"));
  const QColor expected[] = {QColor(255, 0, 0), QColor(110, 110, 110), QColor(0, 0, 0)};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(m.index(r, 0).data(Qt::ForegroundRole).value<QColor>(), expected[r]) << r;
  }
  EXPECT_EQ(dfcolor("pret"), "");
  EXPECT_EQ(dbcolor("stoc"), "");
}

}  // namespace
}  // namespace grid
