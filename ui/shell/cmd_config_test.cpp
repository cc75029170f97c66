#include "ui/shell/cmd_config.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <optional>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/astrucfg.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class CmdConfigTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    astr.emplace(dir().string() + "/");
    global.emplace(
        ConfigGlobal{astr->props(), astr->osettings(), astr->settings_list(), astr->descr_list()});
  }
  FormEnv env() {
    FormEnv e;
    e.messages = &messages;
    return e;
  }
  std::unique_ptr<CmdConfig> button(const std::string& name = "astr") {
    auto b = std::make_unique<CmdConfig>(env(), [this](std::string_view n) -> ConfigGlobal* {
      return n == "astr" ? &*global : nullptr;
    });
    b->global = name;
    b->sname = "actstru";
    b->sdescr = "actualizare structuri";
    b->init();
    return b;
  }
  static void type(QWidget* f, const char* text) {
    auto* t = dynamic_cast<QLineEdit*>(f);
    ASSERT_TRUE(t);
    t->selectAll();
    QTest::keyClicks(t, text);
  }

  lib::ScriptedMessages messages;
  std::optional<lib::ASTRUCFG> astr;
  std::optional<ConfigGlobal> global;
};

TEST_F(CmdConfigTest, TheFormShowsOneLabelledFieldPerListedSettingOfTheGlobalObject) {
  auto b = button();
  EXPECT_EQ(b->text(), "&Config");
  EXPECT_EQ(b->settings_list, "xmode,sqlpth,wxpth,lxpth,host,sopth,sopth1,dclone");
  EXPECT_EQ(b->xmlfile, "actstru.xml");
  FrmSettings* f = b->frmcfg();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "CONFIGURARE ACTUALIZARE STRUCTURI");
  EXPECT_TRUE(dynamic_cast<QCheckBox*>(f->field("xmode")));
  EXPECT_EQ(f->label("sqlpth")->text(), "Sqlpth:");
  EXPECT_EQ(f->field("host")->toolTip(), "sql-server hostname");
  EXPECT_EQ(dynamic_cast<QLineEdit*>(f->field("host"))->text(), "localhost");
  EXPECT_EQ(f->first_field(), f->field("xmode"));

  EXPECT_FALSE(f->isVisible());
  b->click();
  EXPECT_TRUE(f->isVisible());
  b->click();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(CmdConfigTest, EditsReachTheGlobalObjectWhenTheWindowGoesEvenUnsaved) {
  {
    auto b = button();
    b->click();
    type(b->frmcfg()->field("host"), "db1");
    dynamic_cast<QCheckBox*>(b->frmcfg()->field("xmode"))->click();
    b->frmcfg()->ok_button()->click();
    EXPECT_FALSE(b->frmcfg()->isVisible());
    EXPECT_EQ(astr->text("host"), "localhost");  // not before the window goes
  }
  EXPECT_EQ(astr->text("host"), "db1");
  EXPECT_TRUE(astr->xmode());
  EXPECT_FALSE(std::filesystem::exists(dir() / "actstru.xml"));
}

TEST_F(CmdConfigTest, SalvareWritesTheFileThatTheNextFormReads) {
  {
    auto b = button();
    type(b->frmcfg()->field("sopth"), "/srv/out/");
    b->frmcfg()->save_button()->click();
  }
  ASSERT_TRUE(std::filesystem::exists(dir() / "actstru.xml"));
  lib::ASTRUCFG fresh(dir().string() + "/");
  global.emplace(
      ConfigGlobal{fresh.props(), fresh.osettings(), fresh.settings_list(), fresh.descr_list()});
  auto b = button();
  EXPECT_EQ(dynamic_cast<QLineEdit*>(b->frmcfg()->field("sopth"))->text(), "/srv/out/");
  b.reset();
  EXPECT_EQ(fresh.text("sopth"), "/srv/out/");
}

TEST_F(CmdConfigTest, WithoutAGlobalObjectOrListThereIsNothingToShow) {
  auto none = button("nimic");
  EXPECT_FALSE(none->frmcfg());
  none->click();
  global->settings_list = ",";
  auto empty = button();
  EXPECT_FALSE(empty->frmcfg());
  empty->click();
  empty.reset();
  EXPECT_EQ(astr->text("host"), "localhost");
}

}  // namespace
}  // namespace ui
