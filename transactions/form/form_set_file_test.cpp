// The transaction form set's settings file: named after the firm folder in the user's folder,
// read back as written, its damage told by name with the defaults kept.
#include "transactions/form/form_set_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_store.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

using rt::Value;

// The values come in the order ust1_load adds them: date, reindtran, hide. The tests index by that
// order.
FormSetValues defaults() {
  FormSetValues v;
  ust1_load(v, "05.01.2027");
  return v;
}

// The static gives a missing name something to refer to after the return.
const Value& get(const FormSetValues& v, const char* name) {
  for (const auto& [n, x] : v) {
    if (n == name) return x;
  }
  static const Value none;
  return none;
}

class FormSetFileTest : public ::testing::Test {
 protected:
  // Spelled out rather than taken from ust1_file_name, so a change in the naming fails the test.
  std::string full() const { return (dir.path() / "comtranzFIRMA1.xml").string(); }
  tst::TempDir dir;
  lib::ScriptedMessages messages;
};

TEST_F(FormSetFileTest, WhatIsSavedIsReadBackAndNothingIsSaidOnTheWay) {
  FormSetFile file(messages, "FIRMA1", dir.path().string());
  EXPECT_EQ(file.full_name(), full());
  FormSetValues values = defaults();
  // Not among the names host_of copies, so it takes no part in saving or reading.
  values.emplace_back("other", Value::character("kept in memory only"));
  SearchModes modes;
  file.ini(values, modes);  // no file yet: the defaults, silently
  EXPECT_EQ(get(values, "frmgt_dat1").text(), "05.01.2027");
  EXPECT_TRUE(get(values, "frmgt_reindtran").logical());

  // Each value differs from its default, so a setting lost on the way would show in the second
  // reading.
  values[0].second = Value::character("20.12.2026");
  values[1].second = Value::logical(false);
  values[2].second = Value::logical(true);
  modes = {.fur_mode = 2, .codf_mode = 1, .cli_mode = 3};
  ASSERT_TRUE(file.save(values, modes));
  EXPECT_TRUE(messages.texts("msgbox").empty());  // saved quietly

  // Fresh defaults and a fresh object, so the saved values can only come from the file.
  FormSetValues again = defaults();
  SearchModes read;
  FormSetFile(messages, "FIRMA1", dir.path().string()).ini(again, read);
  EXPECT_EQ(get(again, "frmgt_dat1").text(), "20.12.2026");
  EXPECT_FALSE(get(again, "frmgt_reindtran").logical());
  EXPECT_TRUE(get(again, "frmgt_hide").logical());
  EXPECT_EQ(read.fur_mode, 2);
  EXPECT_EQ(read.codf_mode, 1);
  EXPECT_EQ(read.cli_mode, 3);
  EXPECT_TRUE(messages.texts("ww").empty());

  // Another firm's window has a file of its own.
  FormSetValues other = defaults();
  // FIRMA2 leads to comtranzFIRMA2.xml, which does not exist, so the defaults remain.
  SearchModes none;
  FormSetFile(messages, "FIRMA2", dir.path().string()).ini(other, none);
  EXPECT_EQ(get(other, "frmgt_dat1").text(), "05.01.2027");
  EXPECT_EQ(none.fur_mode, 0);
}

// The XML breaks off inside an element: the file exists but does not load, which takes the branch
// of ini that gives one message and returns before copying anything back.
TEST_F(FormSetFileTest, ADamagedFileIsToldByNameAndTheDefaultsStay) {
  { std::ofstream(full()) << "<?xml version=\"1.0\"?><settings><frmgt_hide>"; }
  FormSetValues values = defaults();
  // 4 rather than the built-in 0, so a mode reset to zero would not pass for one left alone.
  SearchModes modes{.fur_mode = 4};
  FormSetFile(messages, "FIRMA1", dir.path().string()).ini(values, modes);
  ASSERT_EQ(messages.texts("ww").size(), 1u);
  EXPECT_NE(messages.texts("ww")[0].find(full()), std::string::npos) << messages.texts("ww")[0];
  EXPECT_EQ(get(values, "frmgt_dat1").text(), "05.01.2027");
  EXPECT_FALSE(get(values, "frmgt_hide").logical());
  EXPECT_EQ(modes.fur_mode, 4);
}

// The two bad settings fail at different places: the text in frmgt_hide is among the store's
// problems, while 1.5 is a number and falls only at ini's whole-number check. That fixes the order
// of the messages. frmgt_reindtran and codf_mode are absent from the file and cause no message.
TEST_F(FormSetFileTest, ASettingOfTheWrongKindIsToldAndOnlyItKeepsItsDefault) {
  ASSERT_TRUE(
      lib::write_settings_file(full(), {{"frmgt_dat1", Value::character("01.01.2027")},
                                       {"frmgt_hide", Value::character("da")},
                                       {"fur_mode", Value::numeric(*rt::Decimal::parse("1.5"))},
                                       {"cli_mode", Value::numeric(2)}}));
  FormSetValues values = defaults();
  SearchModes modes{.fur_mode = 4};
  FormSetFile(messages, "FIRMA1", dir.path().string()).ini(values, modes);
  const auto said = messages.texts("ww");
  ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
  EXPECT_NE(said[0].find("frmgt_hide"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("fur_mode"), std::string::npos) << said[1];
  for (const std::string& s : said) EXPECT_NE(s.find(full()), std::string::npos) << s;
  EXPECT_EQ(get(values, "frmgt_dat1").text(), "01.01.2027");
  EXPECT_FALSE(get(values, "frmgt_hide").logical());
  EXPECT_EQ(modes.fur_mode, 4);
  EXPECT_EQ(modes.cli_mode, 2);
}

// With a plain file as the folder, no settings file can be created in it. The failure goes to
// msgbox, not ww, although save sets quiet.
TEST_F(FormSetFileTest, AFileThatCannotBeWrittenIsToldByName) {
  { std::ofstream(dir.path() / "fisier") << "x"; }  // a file where the folder should be
  FormSetFile file(messages, "FIRMA1", (dir.path() / "fisier").string());
  EXPECT_FALSE(file.save(defaults(), {}));
  ASSERT_EQ(messages.texts("msgbox").size(), 1u);
  EXPECT_NE(messages.texts("msgbox")[0].find(file.full_name()), std::string::npos)
      << messages.texts("msgbox")[0];
}

}  // namespace
}  // namespace trans
