/*
 * Clicks through the print configuration window over real settings in a temporary folder and
 * checks that settings and controls move together. It then builds new settings for the same window
 * name to see that the saved values return.
 */
#include "ui/shell/print_settings_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class PrintSettingsWindowTest : public tst::TempDirTest {
 protected:
  shell::PrintContext context() const {
    shell::PrintContext c;
    c.ppath = dir().string() + "/";
    c.rpath = "r\\_REPOI.W\\";
    c.repof = "lisfv";
    return c;
  }
  FormEnv env() {
    FormEnv e;
    e.messages = &messages;
    return e;
  }
  // findChild also matches by base class, which is how the window's Cmd buttons are found as
  // QPushButton. A missing widget is reported by its name.
  template <typename T>
  static T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_TRUE(c) << name;
    return c;
  }
  lib::ScriptedMessages messages;
};

TEST_F(PrintSettingsWindowTest, ChoicesMoveTheSettingsAndSalvareKeepsThemForTheNextWindow) {
  test::app();
  {
    shell::PrSettings ps("Lfv", context());
    ps.set_port_t(2);
    ps.set_port("win");
    PrintSettingsWindow w(env(), ps);
    ASSERT_TRUE(test::show_active(w));
    EXPECT_EQ(w.objectName(), "lis_cfg");
    EXPECT_TRUE(child<QRadioButton>(w, "port_t_win")->isChecked());
    EXPECT_EQ(child<QLabel>(w, "repofp")->text(), "r\\_REPOI.W\\lisfv");

    child<QRadioButton>(w, "port_t_dos")->click();
    EXPECT_EQ(ps.port_t(), 1);
    EXPECT_EQ(ps.port(), "LPT1");
    EXPECT_EQ(child<QLineEdit>(w, "port")->text(), "LPT1");
    EXPECT_FALSE(child<QCheckBox>(w, "grafic")->isChecked());
    // Choosing DOS changes the folder part from "r\_REPOI.W\" to "r\_REPOI\" and leaves the report
    // name alone.
    EXPECT_EQ(child<QLabel>(w, "repofp")->text(), "r\\_REPOI\\lisfv");

    child<QCheckBox>(w, "antet")->click();
    EXPECT_TRUE(ps.antet());
    child<QCheckBox>(w, "antet")->click();
    // Antet on and off again does not bring back the first name: "lisfv" has become "lisfvd ",
    // with a trailing blank.
    EXPECT_EQ(child<QLabel>(w, "repofp")->text(), "r\\_REPOI\\lisfvd ");
    child<QPushButton>(w, "salvare")->click();
    // The window name "Lfv" goes into the file name in small letters.
    EXPECT_TRUE(std::filesystem::exists(dir() / "ps_lfv.xml"));
    child<QPushButton>(w, "ok")->click();
    EXPECT_FALSE(w.isVisible());
  }
  // The first settings and window are gone by now, so these values can only come from the saved
  // file.
  shell::PrSettings again("Lfv", context());
  PrintSettingsWindow w(env(), again);
  EXPECT_TRUE(child<QRadioButton>(w, "port_t_dos")->isChecked());
  EXPECT_EQ(child<QLineEdit>(w, "port")->text(), "LPT1");
  EXPECT_FALSE(child<QCheckBox>(w, "antet")->isChecked());
  EXPECT_EQ(child<QLabel>(w, "repofp")->text(), "r\\_REPOI\\lisfvd ");
}

}  // namespace
}  // namespace ui
