/*
 * Checks what a table window hands on to the next one of the same alias. Kept layouts outlive a
 * single test, so each test uses aliases of its own.
 */
#include "ui/result/table_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "runtime/session/session.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

class TableWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  // The field list must contain denu, since the inserted row fills it. The reference is good only
  // while the alias stays open.
  rt::WorkArea& cursor(const std::string& alias, const char* fields) {
    EXPECT_TRUE(session.create_cursor(alias, fields));
    EXPECT_TRUE(session.insert_into(alias, {{"denu", Value::character("mere")}}));
    return *session.area(alias);
  }
  rt::Session session;
};

TEST_F(TableWindowTest, TheLayoutIsKeptUnderTabelAndTheAliasAndTakenBackByTheNext) {
  rt::WorkArea& a = cursor("lay1", "denu C(10), cant N(6)");
  {
    TableWindow t(a, nullptr);
    t.resize(610, 390);
    t.grid()->setColumnWidth(1, 157);
    // moveSection() takes visual positions, while columnWidth() takes the logical column, so the
    // width is still asked for column 1 after the move.
    t.grid()->horizontalHeader()->moveSection(1, 0);
    t.reject();
  }
  TableWindow again(a, nullptr);
  EXPECT_EQ(again.size(), QSize(610, 390));
  EXPECT_EQ(again.grid()->columnWidth(1), 157);
  EXPECT_EQ(again.grid()->horizontalHeader()->visualIndex(1), 0);
  // Another alias has a layout of its own.
  TableWindow other(cursor("lay2", "denu C(10), cant N(6)"), nullptr);
  EXPECT_NE(other.size(), QSize(610, 390));
  EXPECT_NE(other.grid()->columnWidth(1), 157);
}

TEST_F(TableWindowTest, AnAliasWhoseFieldsChangedKeepsOnlyTheSize) {
  {
    TableWindow t(cursor("lay3", "denu C(10), cant N(6)"), nullptr);
    t.resize(600, 380);
    t.grid()->setColumnWidth(1, 163);
    t.accept();
  }
  // The alias is closed so that it can be created again with three fields; the layout was kept
  // with two, so its header state is passed over.
  ASSERT_TRUE(session.close("lay3"));
  TableWindow t(cursor("lay3", "denu C(10), cant N(6), pret N(8,2)"), nullptr);
  EXPECT_EQ(t.size(), QSize(600, 380));
  EXPECT_EQ(t.grid()->model()->columnCount(), 3);
  EXPECT_NE(t.grid()->columnWidth(1), 163);
}

}  // namespace
}  // namespace ui
