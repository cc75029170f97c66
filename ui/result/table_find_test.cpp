#include "ui/result/table_find.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

namespace ui {
namespace {

TEST(TableFind, FindsTheNextCellRowByRowGoingOnFromTheTop) {
  QStandardItemModel m(3, 2);
  const char* cells[3][2] = {{"Mere", "3"}, {"pere", "13"}, {"caise", "Mere verzi"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) m.setItem(r, c, new QStandardItem(cells[r][c]));
  struct Case {
    const char* text;
    int row, col;  // the current cell; -1: none
    bool again;
    int found_row, found_col;  // -1: not found
  };
  const std::vector<Case> cases = {
      {"mere", -1, -1, false, 0, 0},  // from the top, case ignored
      {"mere", 0, 0, false, 0, 0},    // a new search takes the current cell
      {"mere", 0, 0, true, 2, 1},     // again: after it, on later rows
      {"3", 0, 1, true, 1, 1},        // a part of the text
      {"mere", 2, 1, true, 0, 0},     // past the last cell, from the first
      {"pere", 2, 0, false, 1, 0},    // up to where it started
      {"verzi", 2, 1, true, 2, 1},    // the current cell last of all
      {"prune", -1, -1, false, -1, -1}, {"", -1, -1, false, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.row << "," << c.col << " " << c.again);
    const QModelIndex current = c.row < 0 ? QModelIndex() : m.index(c.row, c.col);
    auto f = table_find(m, c.text, current, c.again);
    if (c.found_row < 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->row(), c.found_row);
      EXPECT_EQ(f->column(), c.found_col);
    }
  }
}

TEST(TableFind, AnEmptyModelFindsNothing) {
  QStandardItemModel m(0, 3);
  EXPECT_FALSE(table_find(m, "x", {}, false).has_value());
}

}  // namespace
}  // namespace ui
