#include "ui/settings/settings_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

namespace ui {
namespace {

TEST(SettingsKey, SealedValuesOpenOnlyWithTheirKey) {
  tst::TempDir d;
  auto k = SettingsKey::open(d.file("ui.key"));
  ASSERT_TRUE(k) << k.error().message;
  struct stat st {};
  ASSERT_EQ(::stat(d.file("ui.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string a = k->encrypt("Parola#1");
  EXPECT_NE(a, k->encrypt("Parola#1"));
  EXPECT_EQ(a.find("Parola"), std::string::npos);
  EXPECT_EQ(k->decrypt(a).value(), "Parola#1");
  auto again = SettingsKey::open(d.file("ui.key"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->decrypt(a).value(), "Parola#1");

  std::array<unsigned char, 32> other{};
  other[0] = 1;
  EXPECT_FALSE(SettingsKey::of(other).decrypt(a));
  std::string flipped = a;
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {flipped, a.substr(0, a.size() - 4), std::string("Parola#1"),
                                 std::string("sb1:"), std::string("sb1:@@@@")})
    EXPECT_FALSE(k->decrypt(bad)) << bad;
}

TEST(SettingsKey, AKeyFileOfAnotherSizeIsRefused) {
  tst::TempDir d;
  std::ofstream(d.file("short.key"), std::ios::binary) << "0123456789";
  auto k = SettingsKey::open(d.file("short.key"));
  ASSERT_FALSE(k);
  EXPECT_NE(k.error().message.find("short.key"), std::string::npos);
}

}  // namespace
}  // namespace ui
