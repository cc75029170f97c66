#include "stockreports/card_window/fisamag_settings.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

class FisamagSettingsTest : public tst::TempDirTest {};

TEST_F(FisamagSettingsTest, TheSavedSettingsComeBackInTheirOrderAndRebuildOnce) {
  lib::ScriptedMessages messages;
  const std::string userdir = dir().string() + "/";
  EXPECT_TRUE(read_fisamag_settings(userdir).empty());
  FisamagState saved;
  saved.fullnm = true;
  saved.pg1mode = 2;
  saved.flt_mode = 2;
  saved.artnr = 104;
  ASSERT_TRUE(save_fisamag_settings(saved, userdir, messages));
  const auto read = read_fisamag_settings(userdir);
  ASSERT_EQ(read.size(), fisamag_setting_names().size());
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].first, fisamag_setting_names()[i]);
  FisamagState again;
  again.apply_settings(read);
  EXPECT_TRUE(again.fullnm);
  EXPECT_FALSE(again.fullnm_changed);  // consumed by the first pg1mode
  EXPECT_EQ(again.pg1mode, 2);
  EXPECT_EQ(again.flt_mode, 2);
  EXPECT_EQ(again.artnr, 104);
}

TEST_F(FisamagSettingsTest, WithoutAUserFolderNothingIsWritten) {
  lib::ScriptedMessages messages;
  EXPECT_FALSE(save_fisamag_settings(FisamagState{}, "", messages));
  EXPECT_TRUE(read_fisamag_settings("").empty());
}

}  // namespace
}  // namespace stock
