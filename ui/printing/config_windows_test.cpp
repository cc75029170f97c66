// The receipt form's configuration and the printer port map windows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "lib/messages/scripted_messages.h"
#include "printing/config/test_print_config_rows.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/printing/cfgr_window.h"
#include "ui/printing/lischcfg_window.h"

namespace ui {
namespace {

// Gives each test a session opened on a temporary folder, with one configuration row for form
// "CH": file "lisch", port "LPT1".
class LischcfgWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printing::dialog_test::open_config(session, dir.path().string());
    printing::dialog_test::add_config_row(
        session, printing::dialog_test::config_row("CH", "", "lisch", "LPT1"));
  }
  // Declared before the session so that it is destroyed after it, when the session no longer uses
  // the folder.
  tst::TempDir dir;
  rt::Session session;
  lib::ScriptedMessages shown;
};

TEST_F(LischcfgWindowTest, OkWritesTheRowAndRenuntaLeavesIt) {
  test::app();
  printing::Lischcfg cfg(session);
  ASSERT_TRUE(cfg.load());
  {
    LischcfgWindow w(cfg, shown);
    w.findChild<QLineEdit*>("port")->setText("LPT3");
    w.cancel()->click();
  }
  // Read back through the session rather than from cfg, so this shows what is stored: the typed
  // LPT3 was dropped on cancel.
  EXPECT_EQ((*printing::read_print_config_row(session, "confdrs", "CH", ""))->port, "LPT1");
  // A second window on the same cfg, to show that the cancelled one left it usable.
  LischcfgWindow w(cfg, shown);
  EXPECT_EQ(w.findChild<QLineEdit*>("rfile")->text(), "lisch");
  w.findChild<QLineEdit*>("port")->setText("LPT3");
  w.findChild<QSpinBox*>("nrex")->setValue(2);
  w.ok()->click();
  auto ch = *printing::read_print_config_row(session, "confdrs", "CH", "");
  EXPECT_EQ(ch->port, "LPT3");
  EXPECT_EQ(ch->nrex, 2);
  // A field that was not edited has to survive the write of the whole row.
  EXPECT_EQ(ch->rfile, "lisch");
}

TEST_F(LischcfgWindowTest, ARowThatCannotBeWrittenIsShownAndTheWindowStays) {
  test::app();
  printing::Lischcfg cfg(session);
  ASSERT_TRUE(cfg.load());
  LischcfgWindow w(cfg, shown);
  // The window must really be shown first, or the later check that it stayed visible would prove
  // nothing.
  ASSERT_TRUE(test::show_active(w));
  // With the session's tables closed, the write behind the Ok click has to fail.
  session.close_all();
  w.ok()->click();
  EXPECT_EQ(shown.texts("msgbox").size(), 1u);
  EXPECT_TRUE(w.isVisible());
  w.reject();
}

TEST(CfgrWindow, SalvareWritesTheEditedMap) {
  test::app();
  tst::TempDir dir;
  lib::ScriptedMessages shown;
  printing::PortMap map;
  map.rows = {{"LPT1", "/dev/lp0"}};
  CfgrWindow w(map, dir.path().string(), shown);
  EXPECT_EQ(w.windowTitle(), "Configurare imprimanta");
  ASSERT_EQ(w.table()->rowCount(), 1);
  w.button("adauga")->click();
  // Typed in lower case on purpose: the map read back below is asked for "LPT2", so the port
  // name's case must have been normalised on the way.
  w.table()->setItem(1, 0, child<QTableWidgetItem>("lpt2"));
  w.table()->setItem(1, 1, child<QTableWidgetItem>("/tmp/bon.txt"));
  w.button("salvare")->click();
  EXPECT_TRUE(shown.texts("msgbox").empty());
  auto back = printing::PortMap::load(dir.path().string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->port_map().at("LPT2"), std::filesystem::path("/tmp/bon.txt"));
  // The window holds the map by reference, so after saving the caller's own object has the new row
  // too.
  EXPECT_EQ(map.rows.size(), 2u);
}

TEST(CfgrWindow, ARefusedMapIsShownAndTheStoredOneStays) {
  test::app();
  tst::TempDir dir;
  lib::ScriptedMessages shown;
  printing::PortMap map;
  map.rows = {{"LPT1", "/dev/lp0"}};
  // Stored up front, so that there is a file to compare with after the refusal.
  ASSERT_TRUE(map.save(dir.path().string()));
  CfgrWindow w(map, dir.path().string(), shown);
  ASSERT_TRUE(test::show_active(w));
  w.button("adauga")->click();
  // Repeats the port of row 0 with another target, which the save has to refuse.
  w.table()->setItem(1, 0, child<QTableWidgetItem>("LPT1"));
  w.table()->setItem(1, 1, child<QTableWidgetItem>("/dev/lp1"));
  w.button("salvare")->click();
  EXPECT_EQ(shown.texts("msgbox"), std::vector<std::string>{"Portul LPT1 apare de doua ori"});
  EXPECT_TRUE(w.isVisible());
  auto back = printing::PortMap::load(dir.path().string());
  // The file still holds the single row saved at the start.
  ASSERT_EQ(back->rows.size(), 1u);
  // The delete button works on the current row, so the duplicate is made current first; without it
  // the same window saves and closes.
  w.table()->setCurrentCell(1, 0);
  w.button("sterge")->click();
  w.button("salvare")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(map.rows.size(), 1u);
}

}  // namespace
}  // namespace ui
