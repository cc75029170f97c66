// The invoice print configuration window, driven as a user would.
#include "ui/printing/lfvcfg_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <fstream>

#include "printing/config/test_lfvcfg.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using printing::option_flag;

class LfvcfgWindowTest : public printing::dialog_test::LfvcfgFixture {};

// password_given is left as the fixture sets it, and both requests are refused. A click toggles a
// check box by itself, so finding it unchecked afterwards means the window had to put it back.
TEST_F(LfvcfgWindowTest, ARefusedPasswordLeavesBothGuardedBoxesAsTheyWere) {
  test::app();
  printing::Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  LfvcfgWindow w(cfg, shown);
  EXPECT_EQ(w.objectName(), "lfvcfg_scx");
  w.check("lfv_icli")->click();
  EXPECT_FALSE(w.check("lfv_icli")->isChecked());
  w.check("rad_rad")->click();
  EXPECT_FALSE(w.check("rad_rad")->isChecked());
  EXPECT_EQ(infocli.runs, 0);
  EXPECT_TRUE(restrad.seen.empty());
  EXPECT_EQ(shown.texts("ww").size(), 2u);
  // One request for each click, in click order. The names asked for are not the boxes' own:
  // lfv_icli asks for "lfv_icliv" and rad_rad for "lfvcfg".
  EXPECT_EQ(asked, (std::vector<std::string>{"lfv_icliv", "lfvcfg"}));
}

TEST_F(LfvcfgWindowTest, AGivenPasswordRunsTheDialogsAndTheBoxesShowTheirResult) {
  test::app();
  password_given = true;
  printing::Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  LfvcfgWindow w(cfg, shown);
  w.check("lfv_icli")->click();
  EXPECT_TRUE(w.check("lfv_icli")->isChecked());
  EXPECT_EQ(infocli.runs, 1);
  w.check("rad_rad")->click();
  EXPECT_EQ(restrad.seen, std::vector<bool>{false});
  EXPECT_TRUE(w.check("rad_rad")->isChecked());
  EXPECT_TRUE(shown.texts("ww").empty());
}

TEST_F(LfvcfgWindowTest, OkWritesTheRowAndTheOptionFiles) {
  test::app();
  password_given = true;
  printing::Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  {
    // The window lives only in this block, so the checks below read the files and the row after it
    // is gone. The new values differ from the loaded ones ("lisfv", 2), so a save that wrote
    // nothing would be noticed.
    LfvcfgWindow w(cfg, shown);
    EXPECT_EQ(w.box("rfile")->text(), "lisfv");
    EXPECT_EQ(w.number("nrex")->value(), 2);
    w.box("rfile")->setText("lisfva5");
    w.box("port")->setText("LPT1");
    w.number("nrex")->setValue(3);
    w.check("lfv_preg")->click();
    w.check("lfv_icli")->click();
    w.check("rad_cnota")->click();
    // exec() blocks in its own event loop, so the press on "ok" has to be arranged before it is
    // called.
    test::when_modal_opens([](QWidget& m) { m.findChild<QPushButton*>("ok")->click(); });
    w.exec();
  }
  const auto lfv = file_vars(firm / "wlfv.mem");
  EXPECT_TRUE(option_flag(lfv, "lfv_preg"));
  EXPECT_TRUE(option_flag(lfv, "lfv_icli"));
  const auto rad = file_vars(data / "wrad.mem");
  EXPECT_TRUE(option_flag(rad, "rad_cnota"));
  EXPECT_FALSE(option_flag(rad, "rad_rad"));
  auto row = *printing::read_print_config_row(session, "confdrs", "FA", "");
  EXPECT_EQ(row->rfile, "lisfva5");
  EXPECT_EQ(row->port, "LPT1");
  EXPECT_EQ(row->nrex, 3);
}

TEST_F(LfvcfgWindowTest, TheCloseBoxWritesAsOkDoes) {
  test::app();
  printing::Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  LfvcfgWindow w(cfg, shown);
  w.check("lfv_preg")->click();
  // QDialog's own close handling calls reject() only for a visible dialog, so the window is shown
  // before close().
  ASSERT_TRUE(test::show_active(w));
  w.close();
  EXPECT_TRUE(option_flag(file_vars(firm / "wlfv.mem"), "lfv_preg"));
  EXPECT_TRUE(std::filesystem::exists(data / "wrad.mem"));
}

TEST_F(LfvcfgWindowTest, AFileThatCannotBeWrittenIsShown) {
  test::app();
  printing::Lfvcfg cfg(services());
  ASSERT_TRUE(cfg.load("FA", ""));
  // The folder goes away after load(), so loading succeeds and only the later write meets the
  // obstacle.
  std::filesystem::remove_all(data);
  {
    std::ofstream block(data);  // a file where the data folder should be
  }
  LfvcfgWindow w(cfg, shown);
  // Calling done() directly ends the dialog without showing it or running an event loop.
  w.done(QDialog::Accepted);
  ASSERT_EQ(shown.texts("warn").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(firm / "wlfv.mem"));
}

TEST_F(LfvcfgWindowTest, ADamagedOptionFileIsShownAndNoWindowOpens) {
  test::app();
  {
    // The damaged file must be complete before lfvcfg() runs, since the load happens in there; the
    // block closes and flushes the stream.
    std::ofstream f(data / "wrad.mem", std::ios::binary);
    f << "stricat";
  }
  printing::Lfvcfg cfg(services());
  lfvcfg(cfg, "FA", "", shown, nullptr);  // would wait for the window if one opened
  ASSERT_EQ(shown.texts("msgbox").size(), 1u);
  EXPECT_NE(shown.texts("msgbox")[0].find("wrad.mem"), std::string::npos);
}

}  // namespace
}  // namespace ui
