/*
 * Checks the settings object against a real actstru.xml in a temporary folder: its defaults, a
 * save followed by a read through a second object, and the passing of values between two objects
 * in memory. Separate objects on the same folder stand for separate readers, so what one sees of
 * another can only come through the file or through take.
 */
#include "lib/settings/astrucfg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

class AstrucfgTest : public tst::TempDirTest {
 protected:
  // The folder is passed with its closing slash.
  std::string ppath() const { return dir().string() + "/"; }
  ScriptedMessages shown;
};

TEST_F(AstrucfgTest, AFreshObjectHoldsTheEightDefaultsInOrderAndReadsNothing) {
  ASTRUCFG a(ppath());
  EXPECT_EQ(a.settings_list(), "xmode,sqlpth,wxpth,lxpth,host,sopth,sopth1,dclone,");
  EXPECT_EQ(a.osettings().settings(),
            (std::vector<std::string>{"xmode", "sqlpth", "wxpth", "lxpth", "host", "sopth",
                                      "sopth1", "dclone"}));
  // 47 is the length of the first description plus its comma, so this checks the separator too.
  EXPECT_EQ(a.descr_list().substr(0, 47), "extended mode (load data infile from file.csv),");
  EXPECT_FALSE(a.xmode());
  EXPECT_EQ(a.text("sqlpth"), "g:\\tarvel\\sql\\");
  EXPECT_EQ(a.text("lxpth"), "d:/temp/");
  EXPECT_EQ(a.text("host"), "localhost");
  EXPECT_EQ(a.text("sopth"), "");
  EXPECT_EQ(a.text("dclone"), "csv");
  a.osettings().check();  // no file: the defaults stay
  EXPECT_FALSE(a.osettings().wasloaded());
  EXPECT_EQ(a.text("host"), "localhost");
}

TEST_F(AstrucfgTest, ASavedFileGivesItsValuesToEveryReaderThatChecks) {
  {
    // The block ends the first object's life before the second is made, so the values below can
    // only come from the file.
    ASTRUCFG a(ppath());
    ASSERT_TRUE(a.props().set("xmode", rt::Value::logical(true)));
    ASSERT_TRUE(a.props().set("host", rt::Value::character("srv1")));
    ASSERT_TRUE(a.osettings().save(shown));
  }
  EXPECT_TRUE(std::filesystem::exists(dir() / "actstru.xml"));
  ASTRUCFG b(ppath());
  EXPECT_FALSE(b.xmode());  // nothing is read at creation
  b.osettings().check();
  EXPECT_TRUE(b.osettings().wasloaded());
  EXPECT_TRUE(b.xmode());
  EXPECT_EQ(b.text("host"), "srv1");
  EXPECT_EQ(b.text("wxpth"), "d:\\temp\\");  // saved with its default
  EXPECT_TRUE(b.osettings().problems().empty());
}

TEST_F(AstrucfgTest, TakingAWindowsValuesChangesTheRunningObjectOnly) {
  ASTRUCFG window(ppath());
  ASSERT_TRUE(window.props().set("xmode", rt::Value::logical(true)));
  ASTRUCFG run(ppath());
  // Setting, creating and taking all stay in memory; only save would make the file whose absence
  // is checked below.
  run.take(window.props());
  EXPECT_TRUE(run.xmode());
  EXPECT_FALSE(std::filesystem::exists(dir() / "actstru.xml"));
}

}  // namespace
}  // namespace lib
