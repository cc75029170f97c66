#include "lib/settings/settings_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/temp_dir.h"

namespace lib {
namespace {

TEST(SettingsKey, SealedValuesOpenOnlyWithTheirKey) {
  tst::TempDir d;
  auto k = SettingsKey::open(d.file("ui.key"));
  ASSERT_TRUE(k) << k.error().message;
  struct stat st {};
  ASSERT_EQ(::stat(d.file("ui.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(d.file("ui.key")), 32u);
  const std::string a = k->encrypt("Parola#1");
  EXPECT_NE(a, k->encrypt("Parola#1"));  // a fresh nonce each time
  EXPECT_EQ(a.find("Parola"), std::string::npos);
  EXPECT_EQ(a.size(), sealed_length(8));
  EXPECT_EQ(k->decrypt(a).value(), "Parola#1");
  EXPECT_EQ(k->decrypt(a + "   ").value(), "Parola#1");  // the field's padding
  EXPECT_EQ(k->decrypt("").value(), "");
  // The same file opened again gives the same key.
  auto again = SettingsKey::open(d.file("ui.key"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->decrypt(a).value(), "Parola#1");

  // Another key, a changed byte, a cut value, a plain text: refused, never a wrong secret,
  // and the refusal does not show the secret.
  std::array<unsigned char, 32> other{};
  other[0] = 1;
  for (const SettingsKey& wrong : {SettingsKey::of(other), SettingsKey::of({})}) {
    auto r = wrong.decrypt(a);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message.find("Parola"), std::string::npos);
  }
  std::string flipped = a;
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  for (const std::string& bad :
       {flipped, a.substr(0, a.size() - 4), a.substr(0, a.size() - 6), std::string("Parola#1"),
        std::string("sb1:"), std::string("sb1:@@@@"), std::string("sb1:!!!!")}) {
    auto r = k->decrypt(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().message.find("Parola"), std::string::npos) << bad;
  }
}

TEST(SettingsKey, AKeyFileOfAnotherSizeIsRefused) {
  tst::TempDir d;
  std::ofstream(d.file("short.key"), std::ios::binary) << "0123456789";
  auto k = SettingsKey::open(d.file("short.key"));
  ASSERT_FALSE(k);
  EXPECT_NE(k.error().message.find(d.file("short.key")), std::string::npos);
  std::ifstream in(d.file("short.key"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0123456789");
}

}  // namespace
}  // namespace lib
