/*
 * Drives both windows with simulated clicks and keys and compares the flags, marks, cell texts and
 * colours that result. The check-box test runs a real verification over a test database with
 * scripted messages. The browse tests need no server: they build small result sets by hand and
 * look at the table and at the caller's own vectors.
 */
#include "ui/structure/verif_windows.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// Qt needs an application object before a widget is created, so SetUp obtains it for each test.
class VerifWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  static bool ticked(const Chk* c) { return c->checkState() == Qt::Checked; }
  // Clicks near the left edge at half height, where a check box has its indicator. The middle of a
  // wide box may lie beyond its caption, where a click does not count.
  static void click(Chk* c) {
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
  }
};

TEST_F(VerifWindowsTest, TotGivesTheFiveBoxesItsValueAndOkRunsTheChosenChecks) {
  sql::test::ServerFirm firm;
  auto connection = rt::odbc::Connection::open(firm.db().connection_string());
  ASSERT_TRUE(connection) << connection.error().message;
  lib::ScriptedMessages m;
  int browsed = 0;
  sql::VerifStoc verif(
      **connection, firm.switches(), m,
      [&](const sql::VerifBrowse&, rt::odbc::ResultSet&, std::vector<bool>&) {
        // The browser just counts its calls and answers as if the browse was cancelled; the count
        // of 0 at the end shows that no check opened one.
        ++browsed;
        return false;
      },
      "srv", "2026-12-31");
  VdateWindow w(FormEnv{}, verif);
  ASSERT_TRUE(test::show_active(w));
  // The flags of a new verification all start as true, and the window takes them over without a
  // click.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ticked(w.box(i))) << i;
  click(w.box(5));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(ticked(w.box(i))) << i;
  // With no check chosen, "Ok" gives no message and the window stays visible.
  QTest::mouseClick(w.ok_button(), Qt::LeftButton);
  EXPECT_TRUE(m.shown().empty());
  EXPECT_TRUE(w.isVisible());
  // Turns on the stock check alone, so the messages expected below are those of a single check.
  click(w.box(4));
  EXPECT_TRUE(verif.dovstoc);
  QTest::mouseClick(w.ok_button(), Qt::LeftButton);
  EXPECT_EQ(m.texts("ww"), (std::vector<std::string>{"Verificare stoc..", "OK"}));
  EXPECT_EQ(m.texts("msgbox"), (std::vector<std::string>{"DATE COERENTE"}));
  EXPECT_EQ(browsed, 0);
  // "tot" was still off although box 4 was on, so this click turns it on and all six boxes with
  // it.
  click(w.box(5));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ticked(w.box(i))) << i;
  QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

// In the first row 10 + 5 - 3 = 12 while stoc says 11, so a difference of 1 is expected. In the
// second 0 + 4 - 0 = 4 agrees with stoc and the difference is 0. dif and stoc1 start at 0, so that
// computed values can be told from the initial ones.
rt::odbc::ResultSet stock_rows() {
  rt::odbc::ResultSet rows;
  for (const char* c : {"artnr", "kstoc", "rec", "vanz", "stoc", "dif", "stoc1"})
    rows.columns.push_back({c, rt::Type::Numeric, 10, 3, true});
  auto n = [](const char* s) { return rt::Value::numeric(*rt::Decimal::parse(s)); };
  rows.rows.push_back({n("100"), n("10"), n("5"), n("3"), n("11"), n("0"), n("0")});
  rows.rows.push_back({n("200"), n("0"), n("4"), n("0"), n("4"), n("0"), n("0")});
  return rows;
}

TEST_F(VerifWindowsTest, TheBrowseMarksDeletedRowsAndTellsTheFirstButton) {
  rt::odbc::ResultSet rows = stock_rows();
  // Left empty on purpose of the test: the window has to size it to the two rows before Delete can
  // mark one.
  std::vector<bool> marked;
  VerifBrowseWindow w(FormEnv{}, {sql::ServerCheck::trmfd, "[0.010 sec]TITLU", "Sterge", ""}, rows,
                      marked);
  ASSERT_TRUE(test::show_active(w));
  EXPECT_EQ(w.table()->rowCount(), 2);
  EXPECT_EQ(w.first_button()->text().toStdString(), "&Sterge");
  // Delete acts on the current row, so one is made current first.
  w.table()->setCurrentCell(1, 0);
  QTest::keyClick(&w, Qt::Key_Delete);
  EXPECT_EQ(marked, (std::vector<bool>{false, true}));
  EXPECT_TRUE(w.table()->item(1, 0)->font().strikeOut());
  // A second Delete on the same row takes the mark back.
  QTest::keyClick(&w, Qt::Key_Delete);
  EXPECT_EQ(marked, (std::vector<bool>{false, false}));
  QTest::mouseClick(w.first_button(), Qt::LeftButton);
  EXPECT_TRUE(w.ok());
}

TEST_F(VerifWindowsTest, CtrlSInTheStockBrowseComputesDifAndStoc1) {
  rt::odbc::ResultSet rows = stock_rows();
  std::vector<bool> marked;
  VerifBrowseWindow w(FormEnv{}, {sql::ServerCheck::vstoc, "x", "Repara", ""}, rows, marked);
  ASSERT_TRUE(test::show_active(w));
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  // Columns 5 and 6 are dif and stoc1; the three decimals come from the column description.
  EXPECT_EQ(w.table()->item(0, 5)->text().toStdString(), "1.000");
  EXPECT_EQ(w.table()->item(0, 6)->text().toStdString(), "12.000");
  EXPECT_EQ(w.table()->item(1, 5)->text().toStdString(), "0.000");
  QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(w.ok());
}

// The window is not shown here, because the constructor already fills the table. "FILE" and "NEW"
// are in capitals, so the column search must ignore case.
TEST_F(VerifWindowsTest, NewTransferRowsAreBlueOrGreenByTheirKind) {
  rt::odbc::ResultSet rows;
  for (const char* c : {"FILE", "NEW", "fetr", "nrdo"})
    rows.columns.push_back({c,
                            std::string(c) == "FILE" || std::string(c) == "fetr"
                                ? rt::Type::Character
                                : rt::Type::Numeric,
                            8, 0, true});
  auto row = [](const char* file, int is_new, const char* kind) {
    return std::vector<rt::Value>{rt::Value::character(file),
                                  rt::Value::numeric(rt::Decimal(is_new)),
                                  rt::Value::character(kind), rt::Value::numeric(rt::Decimal(1))};
  };
  // One row for each outcome: new with a "ts" kind, new with another kind, and a "ts" row that is
  // not new.
  rows.rows = {row("TRAN", 1, "ts"), row("TRAN_TSI", 1, "tri"), row("TRAN", 0, "ts")};
  std::vector<bool> marked;
  VerifBrowseWindow w(FormEnv{}, {sql::ServerCheck::tsok, "x", "Repara", ""}, rows, marked);
  // The colour is read from columns other than the kind, since it applies to the whole row. A cell
  // whose foreground was not set reports NoBrush.
  EXPECT_EQ(w.table()->item(0, 3)->foreground().color(), QColor(0, 0, 222));
  EXPECT_EQ(w.table()->item(1, 0)->foreground().color(), QColor(0, 88, 0));
  EXPECT_EQ(w.table()->item(2, 0)->foreground().style(), Qt::NoBrush);
}

}  // namespace
}  // namespace ui
