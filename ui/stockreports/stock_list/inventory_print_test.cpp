/*
 * Tests the inventory listing against real tables in a temporary folder, with scripted messages
 * instead of message boxes. The fixture writes the stock data and liste.dbf, and its listing
 * callback runs the report for real, recording the layout name and the number of printed rows.
 * Each test sets the filter, runs the print and checks those two values. Where the configuration
 * dialog matters, the test puts its own callback in place and clicks the real buttons.
 */
#include "ui/stockreports/stock_list/inventory_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "output/report_layout.h"
#include "output/report_runner.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/stock_list/inventory_config_dialog.h"

namespace stockui {
namespace {

namespace fs = std::filesystem;

// The list firm on local tables with two inventory definitions in liste.dbf.
class InventoryPrintTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    stock::test::write_local(stock::test::list_firm(), dir().string(), session_);
    stock::test::write_local_places(dir().string(), session_);
    const std::string folder = dir().string() + "/";
    {
      // liste.dbf is written through a session of its own that ends with the block, so the table
      // is closed before the print reads it.
      rt::Session s;
      auto made = s.create_table(folder + "liste.dbf",
                                 {{"host", 'C', 10},
                                  {"cod", 'C', 3},
                                  {"pvar", 'C', 2},
                                  {"titlu", 'C', 40},
                                  {"descr", 'C', 120},
                                  {"repof", 'C', 20},
                                  {"ord", 'N', 3}},
                                 "liste");
      ASSERT_TRUE(made) << made.error().message;
      // A failed ASSERT inside the lambda leaves only the lambda, not SetUp().
      auto row = [&](const char* host, const char* cod, const char* titlu, const char* descr,
                     const char* repof, int ord) {
        ASSERT_TRUE(s.insert_into("liste", {{"host", rt::Value::character(host)},
                                            {"cod", rt::Value::character(cod)},
                                            {"titlu", rt::Value::character(titlu)},
                                            {"descr", rt::Value::character(descr)},
                                            {"repof", rt::Value::character(repof)},
                                            {"ord", rt::Value::numeric(ord)}}));
      };
      // This row belongs to another host and must not appear among the inventory definitions; the
      // first test expects 2 titles out of the 3 rows.
      row("lc_re", "010", "Receptii", "", "lre", 1);
      // The two inventory rows are inserted against their ord, 3 before 2, so the expected order
      // of the titles proves the sorting and not the order of insertion.
      row("inventar", "020", "Inventar pe articole", "Stocul insumat pe articol", "lisinv2", 3);
      row("inventar", "010", "Inventar pe gestiuni", "Pe locuri si preturi", "lisinv1", 2);
    }
    print_.session = &session_;
    print_.messages = &messages_;
    print_.source = &source_;
    print_.ppath = folder;
    print_.spath = folder;
    print_.rpath = folder + "rap/";
    // Stands in for the listing dialog. It loads the layout from the folder where run() has just
    // installed it and prints the inventory cursor with the given range, so a missing layout or
    // cursor fails the test here.
    print_.listing = [this](const std::string& repof, const std::string& range) {
      printed_repof_ = repof;
      auto layout = output::ReportLayout::load(fs::path(print_.rpath) / (repof + ".rlx"));
      ASSERT_TRUE(layout) << layout.error().message;
      ASSERT_TRUE(session_.select(std::string(stock::kInventoryCursor)));
      auto r = output::run_report(session_, *layout, range);
      ASSERT_TRUE(r) << r.error().message;
      printed_rows_ = r->rows;
    };
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  // The source is built on session_, which must therefore be declared before it.
  lists::LocalListSource source_{session_};
  stock::FltLs o_{sql::ServerKind::Native, false, false};
  InventoryPrint print_;
  std::string printed_repof_;
  // The initial -1 tells a listing that was never called from one that printed 0 rows.
  int printed_rows_ = -1;
};

TEST_F(InventoryPrintTest, TheDialogBeforeTheFirstListOnly) {
  o_.booted = true;
  o_.set_stz(0);
  int dialogs = 0;
  print_.dialog = [&](const std::vector<lists::ListDefinition>& defs) {
    ++dialogs;
    InventoryConfigDialog d(defs, print_.ppath, messages_);
    // show() is used and not exec(), which would block before the test could click. The click runs
    // ok() directly, and result() then tells how the dialog ended.
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle().toStdString(), "Configurare lista inventar");
    // In the order of ord: the places first, current as the first definition.
    EXPECT_EQ(d.list()->count(), 2);
    EXPECT_EQ(d.list()->item(0)->text().toStdString(), "Inventar pe gestiuni");
    EXPECT_EQ(d.description()->text().toStdString(), "Pe locuri si preturi");
    // Row 1 is the definition with code 020 and layout lisinv2. It differs from the preselected
    // one, so the layout checked after the run proves that the choice was saved and read back.
    d.list()->setCurrentRow(1);
    EXPECT_EQ(d.description()->text().toStdString(), "Stocul insumat pe articol");
    QTest::mouseClick(d.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    return d.result() == QDialog::Accepted;
  };
  print_.run(o_);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(fs::exists(dir() / "winventar.mem"));
  EXPECT_EQ(printed_repof_, "lisinv2");
  EXPECT_EQ(printed_rows_, 5) << "one row per article with stock";
  // winventar.mem now exists, so run() skips the callback and the count stays at 1.
  print_.run(o_);
  EXPECT_EQ(dialogs, 1) << "straight to printing afterwards";
}

TEST_F(InventoryPrintTest, RenuntaSavesNothingAndTheFirstDefinitionPrints) {
  o_.booted = true;
  print_.dialog = [&](const std::vector<lists::ListDefinition>& defs) {
    InventoryConfigDialog d(defs, print_.ppath, messages_);
    d.show();
    // The second row is made current before "Renunta", so the printed lisinv1 shows that an
    // abandoned selection has no effect on the listing.
    d.list()->setCurrentRow(1);
    QTest::mouseClick(d.findChild<QPushButton*>("cmdRenunta"), Qt::LeftButton);
    return d.result() == QDialog::Accepted;
  };
  print_.run(o_);
  EXPECT_FALSE(fs::exists(dir() / "winventar.mem"));
  EXPECT_EQ(printed_repof_, "lisinv1");
  // 010: a row per article, place and price, the zero row of 105 too.
  EXPECT_EQ(printed_rows_, 9);
}

TEST_F(InventoryPrintTest, NumaiMarcateListsNothing) {
  // The choice is saved beforehand, so run() finds winventar.mem and opens no dialog, although
  // none is set here.
  ASSERT_TRUE(stock::save_inventory_choice(print_.ppath, {"Inventar pe articole", "020"}));
  o_.booted = true;
  o_.numai_marcate = true;
  print_.run(o_);
  EXPECT_EQ(printed_repof_, "lisinv2");
  // The cursor does have rows, so the listing is called, but the range "FOR DELETED()" lets none
  // through. The result is 0 and not the initial -1.
  EXPECT_EQ(printed_rows_, 0);
}

}  // namespace
}  // namespace stockui
