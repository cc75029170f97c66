/*
 * Runs UserSettings against real files in a temporary folder, with Properties objects standing as
 * host and form. The tests follow a value from the file into the host, through a form and back to
 * its default or into a saved file. Messages go to a scripted recorder, so their exact title and
 * text can be compared.
 */
#include "shell/settings/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_store.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the next line reads them.
void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class UserSettingsTest : public tst::TempDirTest {};

// Each of the three kept names takes another path: count is replaced from the file, name is absent
// from it, and flag has the wrong kind there. The fourth, extra, is in the file but not kept.
TEST_F(UserSettingsTest, ReadKeepsShadowsAndTakesOnlyKeptNames) {
  put(file("w.xml"), lib::settings_xml({{"count", rt::Value::integer(20)},
                                       {"extra", rt::Value::character("old")},
                                       {"flag", rt::Value::character("yes")}}));
  Properties host;
  host.set("count", rt::Value::integer(15));
  host.set("name", rt::Value::character("dflt"));
  host.set("flag", rt::Value::logical(false));
  UserSettings s(host, "w.xml", dir().string());
  // The order here is the order of the saved file, which is why count is expected first when it is
  // read back.
  for (const char* n : {"count", "name", "flag"}) s.keep(n);
  s.check();
  EXPECT_TRUE(s.loaded());
  EXPECT_EQ(host.get("count").as_int(), 20);
  EXPECT_EQ(host.text("name"), "dflt");
  EXPECT_FALSE(host.has("extra"));
  // The file's text does not replace a logical: the property keeps its type, reported.
  EXPECT_EQ(host.get("flag").type(), rt::Type::Logical);
  // Exactly one problem: flag is reported, while the missing name and the ignored extra are not.
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_NE(s.problems()[0].message.find("flag"), std::string::npos);

  // The 99 stands for a value changed at run time. The second check() loads 20 over it, and count_
  // must still be 15, not 99 or 20.
  host.set("count", rt::Value::integer(99));
  s.check();  // a second read does not move the defaults
  EXPECT_EQ(host.get("count_").as_int(), 15);
  s.todefault();
  EXPECT_EQ(host.get("count").as_int(), 15);

  lib::ScriptedMessages shown;
  // Saves after todefault(), so the file now gets count as 15.
  ASSERT_TRUE(s.save(shown));
  rt::Result<lib::SettingsRead> back = lib::read_settings_file(file("w.xml"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->settings.size(), 3u);  // "extra" is gone
  EXPECT_EQ(back->settings[0].name, "count");
  EXPECT_EQ(shown.texts("msgbox"),
            std::vector<std::string>{"Configurarile s-au salvat in\n" + file("w.xml")});
}

// Both names must end the same way: nothing loaded, nothing reported, and the value 1 left in
// place.
TEST_F(UserSettingsTest, DamagedOrMissingFileKeepsDefaultsSilently) {
  put(file("bad.xml"), "not xml at all");
  for (const char* name : {"bad.xml", "missing.xml"}) {
    Properties host;
    host.set("a", rt::Value::integer(1));
    UserSettings s(host, name, dir().string());
    s.keep("a");
    s.check();
    EXPECT_FALSE(s.loaded()) << name;
    EXPECT_TRUE(s.problems().empty()) << name;
    EXPECT_EQ(host.get("a").as_int(), 1) << name;
  }
  // check() must not create the file it failed to find.
  EXPECT_FALSE(fs::exists(file("missing.xml")));
}

TEST_F(UserSettingsTest, FailedSaveSaysWhere) {
  Properties host;
  host.set("a", rt::Value::integer(1));
  // The folder is never created, so the write has nowhere to go and save() must return false.
  UserSettings s(host, "x.xml", file("nofolder"));
  s.keep("a");
  lib::ScriptedMessages shown;
  EXPECT_FALSE(s.save(shown));
  ASSERT_EQ(shown.shown().size(), 1u);
  EXPECT_EQ(shown.shown()[0].title, "-!!!- ");
  EXPECT_EQ(shown.shown()[0].text, "Nu s-a putut salva in\n" + s.full_name());
}

// The first two hosts take the form file's name, "Form1" showing that case is ignored. The third
// has a name of its own, so "fisamag" is not used.
TEST(UserSettingsNaming, DefaultFileName) {
  EXPECT_EQ(UserSettings::default_file_name("frms", "fisamag"), "fisamag.xml");
  EXPECT_EQ(UserSettings::default_file_name("Form1", "comtranzf1"), "comtranzf1.xml");
  EXPECT_EQ(UserSettings::default_file_name("pdfsettings", "fisamag"), "pdfsettings.xml");
}

class SeparateFilesTest : public tst::TempDirTest {};

// Both hosts keep the same name, but only a.xml holds it. The second host must stay at 0 although
// its own file loads without error.
TEST_F(SeparateFilesTest, ASettingOfAnotherFileIsNotSeen) {
  ASSERT_TRUE(lib::write_settings_file(file("a.xml"), {{"port_t", rt::Value::integer(5)}}));
  ASSERT_TRUE(lib::write_settings_file(file("b.xml"), {{"other", rt::Value::integer(1)}}));
  Properties first, second;
  first.set("port_t", rt::Value::integer(0));
  second.set("port_t", rt::Value::integer(0));
  UserSettings a(first, "a.xml", dir().string()), b(second, "b.xml", dir().string());
  a.keep("port_t");
  b.keep("port_t");
  a.check();
  b.check();
  EXPECT_EQ(first.get("port_t").as_int(), 5);
  EXPECT_TRUE(b.loaded());
  EXPECT_EQ(second.get("port_t").as_int(), 0);
}

// Follows two settings through a form: zile is 15 in the host and 30 in the file, and cale is only
// in the host.
TEST_F(SeparateFilesTest, AWindowEditsCopiesAndRestoresDefaults) {
  ASSERT_TRUE(lib::write_settings_file(file("w.xml"), {{"zile", rt::Value::integer(30)}}));
  Properties host;
  host.set("zile", rt::Value::integer(15));
  host.set("cale", rt::Value::character("c:\\x"));
  UserSettings s(host, "w.xml", dir().string());
  s.keep("zile");
  s.keep("cale");
  s.check();
  Properties form;
  s.readprops(form);
  EXPECT_EQ(form.get("zile").as_int(), 30);
  form.set("cale", rt::Value::character("d:\\y"));
  // Overwrites both values on the form with the defaults, so the "d:\\y" typed before is lost and
  // never reaches the host.
  s.readdefaults(form);
  EXPECT_EQ(form.get("zile").as_int(), 15);
  s.writeprops(form);
  EXPECT_EQ(host.get("zile").as_int(), 15);
  EXPECT_EQ(host.text("cale"), "c:\\x");  // the default again, from the shadow
}

}  // namespace
}  // namespace shell
