/*
 * Checks the round trip through the settings file and the three ways in which reading it fails.
 */
#include "output/mail_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace output {
namespace {

class MailSettingsTest : public tst::TempDirTest {};

TEST_F(MailSettingsTest, TheServerAndSenderComeBackFromTheUsersFolder) {
  ASSERT_TRUE(write_mail_server(dir().string(), {"smtps://mail.firma.ro:465", "f@firma.ro", ""}));
  auto s = read_mail_server(dir().string());
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->smtp_url, "smtps://mail.firma.ro:465");
  EXPECT_EQ(s->mail_from, "f@firma.ro");
  EXPECT_EQ(s->ca_file, "");
}

TEST_F(MailSettingsTest, AMissingDamagedOrHalfFileIsAnErrorNamingIt) {
  const std::string path = file(kMailSettingsFile);
  // Nothing has been written yet, so this is the missing file.
  EXPECT_FALSE(read_mail_server(dir().string()));
  // A tag that never closes makes the file unreadable as XML.
  std::ofstream(path) << "<SettingsFile";
  auto damaged = read_mail_server(dir().string());
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.error().message.find(kMailSettingsFile), std::string::npos);
  // Writing without a sender succeeds; the refusal comes from the read that follows, and its
  // message holds the full path.
  ASSERT_TRUE(write_mail_server(dir().string(), {"smtp://h:25", "", ""}));
  auto half = read_mail_server(dir().string());
  ASSERT_FALSE(half);
  EXPECT_NE(half.error().message.find(path), std::string::npos) << half.error().message;
}

}  // namespace
}  // namespace output
