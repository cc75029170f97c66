/*
 * Runs the check browse and the margin list over a small traut table made in a temporary folder.
 * Each test queues a handler for the modal window, then calls the same TrautProgramWindows method
 * a program would; the handler types a value and leaves with Esc, which lets that call return.
 * What the handler saw is kept in locals and checked afterwards, together with the records
 * themselves.
 */
#include "ui/flows/traut_programs/traut_windows.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class TrautWindowsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    // Set before windows() is called, as that copies `env`.
    env.messages = &msgs;
    env.user_level = 2;
    auto w = session.create_table(file("traut.dbf"),
                                  {{"artnr", 'N', 8, 0},
                                   {"dema", 'C', 35, 0},
                                   {"cant", 'N', 10, 3},
                                   {"stoc", 'N', 14, 3},
                                   {"err", 'L', 1, 0},
                                   {"chnged", 'N', 1, 0},
                                   {"prgest", 'N', 18, 8},
                                   {"padaos", 'N', 8, 2},
                                   {"prva", 'N', 14, 4},
                                   {"prlistl", 'N', 14, 4},
                                   {"redu", 'N', 8, 2}},
                                  "traut");
    ASSERT_TRUE(w) << w.error().message;
    // Three rows with quantity 1 and stock 5, of which the third alone starts in error. `padaos`,
    // `prva` and `redu` are left out and read as 0, which the last check of the margin test relies
    // on.
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(i)},
                                                {"dema", rt::Value::character("ART")},
                                                {"cant", rt::Value::numeric(1)},
                                                {"stoc", rt::Value::numeric(5)},
                                                {"err", rt::Value::logical(i == 3)},
                                                {"prgest", rt::Value::numeric(8)},
                                                {"prlistl", rt::Value::numeric(10)}}));
    }
  }
  // Moves traut to the record and leaves it there, so a deleted() call right after it speaks of
  // the same record. The field must exist, since the result is dereferenced unchecked.
  rt::Value at(int32_t recno, const char* field) {
    auto* w = session.area("traut");
    EXPECT_TRUE(w->go(recno));
    return *w->value(field);
  }
  // The three callbacks stay unset, so refresh, total_line and number_check do nothing in these
  // tests.
  TrautProgramWindows windows() {
    return TrautProgramWindows(TrautWindowsDeps{env, &session, &hosts, "traut"});
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
};

TEST_F(TrautWindowsTest, TheCheckBrowseTakesAQuantityAndItsKeysFilterTheRows) {
  flows::TstsMemory memory;
  memory.deterr = "   sterse=1   ";  // the last check found something
  flows::TstsBrowse browse(session, memory);
  ASSERT_TRUE(browse.open());
  std::string title;
  int all_rows = 0, error_rows = 0, back_rows = 0;
  bool quantity_only = true;
  // Queued before browse() is called, because that call blocks until the window closes.
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* br = dynamic_cast<TstsBrowseWindow*>(&w);
    ASSERT_NE(br, nullptr);
    title = br->tba().text().toStdString();
    auto* m = br->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->column(c).writable && c != br->kolumn1("Cantitate") - 1) quantity_only = false;
    all_rows = m->rowCount();
    const int cant = br->kolumn1("Cantitate") - 1;
    // Row 2: a quantity above its stock takes it out.
    br->grd1().setCurrentIndex(m->index(1, cant));
    // 9 is above the stock of 5, so the row is marked in error and changed, and is deleted.
    EXPECT_TRUE(m->setData(m->index(1, cant), "9", Qt::EditRole));
    // Sent to the grid as a real key press, so it also covers the way through preview_key. The
    // filter then keeps row 2, just changed, and row 3, in error from the start; row 1 is neither.
    QTest::keyClick(&br->grd1(), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    error_rows = m->rowCount();
    // The second press brings back all three rows, the deleted one included.
    QTest::keyClick(&br->grd1(), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    back_rows = m->rowCount();
    QTest::keyClick(&br->grd1(), Qt::Key_Escape);
  });
  windows().browse(browse);
  EXPECT_EQ(title, "[CTRL+K] >eroare | [CTRL+SUS/JOS] | [CTRL+H]erori > [ESC]");
  EXPECT_TRUE(quantity_only);
  EXPECT_EQ(all_rows, 3);
  EXPECT_EQ(error_rows, 2) << "the row just changed and the row in error";
  EXPECT_EQ(back_rows, 3);
  EXPECT_EQ(at(2, "cant").number(), rt::Decimal(9));
  EXPECT_TRUE(at(2, "err").logical());
  EXPECT_EQ(at(2, "chnged").number(), rt::Decimal(1));
  // Refers to record 2, where the at() calls above left traut.
  EXPECT_TRUE(session.area("traut")->deleted()) << "row 2 is taken out";
  EXPECT_EQ(at(1, "cant").number(), rt::Decimal(1));
  EXPECT_FALSE(session.area("traut")->deleted());
  EXPECT_TRUE(at(3, "err").logical());
  // The window is destroyed by now, and its destructor has put the filter back.
  EXPECT_EQ(session.area("traut")->filter(), "");
}

TEST_F(TrautWindowsTest, TheDiscountListRecomputesTheRowFromTheTypedMargin) {
  std::string title;
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* br = dynamic_cast<ProgramListWindow*>(&w);
    ASSERT_NE(br, nullptr);
    title = br->tba().text().toStdString();
    auto* m = br->model();
    const int adaos = br->kolumn1("Adaos") - 1;
    // A missing caption would give a negative column, so the handler stops here before using it.
    ASSERT_GE(adaos, 0);
    br->grd1().setCurrentIndex(m->index(1, adaos));
    // Grid row 1 is record 2. A margin of 25 on the cost of 8 gives 8 * 1.25 = 10.00, equal to the
    // list price of 10, hence a discount of 0.00.
    EXPECT_TRUE(m->setData(m->index(1, adaos), "25", Qt::EditRole));
    QTest::keyClick(&br->grd1(), Qt::Key_Escape);
  });
  windows().show(flows::reva_list("reva_p"));
  EXPECT_EQ(title, "apasati ESC pt a continua..");
  EXPECT_EQ(at(2, "padaos").number(), rt::Decimal(25));
  EXPECT_EQ(at(2, "prva").number().to_string(2), "10.00");
  EXPECT_EQ(at(2, "redu").number().to_string(2), "0.00");
  // A neighbouring row must stay untouched by the recomputing.
  EXPECT_EQ(at(1, "prva").number(), rt::Decimal(0));
}

}  // namespace
}  // namespace ui
