#include "shell/secret_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

namespace shell {
namespace {

TEST(SecretBox, SecretsComeBackOnlyWithTheirKey) {
  tst::TempDir d;
  auto k = SecretKey::open(d.file("tarvel.key"));
  ASSERT_TRUE(k) << k.error().message;
  struct stat st {};
  ASSERT_EQ(::stat(d.file("tarvel.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(d.file("tarvel.key")), 32u);
  const std::string a = k->encrypt("Parola#1"), b = k->encrypt("Parola#1");
  EXPECT_NE(a, b);  // a fresh nonce each time
  EXPECT_EQ(a.find("Parola"), std::string::npos);
  EXPECT_EQ(a.size(), secret_stored_length(8));
  EXPECT_EQ(k->decrypt(a).value(), "Parola#1");
  EXPECT_EQ(k->decrypt(a + "   ").value(), "Parola#1");  // the field's padding
  EXPECT_EQ(k->decrypt("").value(), "");
  // The same file opened again gives the same key.
  auto again = SecretKey::open(d.file("tarvel.key"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->decrypt(a).value(), "Parola#1");
  // Another key, a changed byte, a cut value, a plain text: refused, never a wrong secret.
  const SecretKey other = SecretKey::of({});
  std::string changed = a;
  changed[10] = changed[10] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {a, changed, a.substr(0, a.size() - 6), std::string("sb1:"),
                                 std::string("sb1:!!!!"), std::string("parola")}) {
    auto r = (bad == a ? other : *k).decrypt(bad);
    EXPECT_FALSE(r) << bad;
    if (!r) {
      EXPECT_EQ(r.error().message.find("Parola"), std::string::npos);
    }
  }
}

TEST(SecretBox, ADamagedKeyFileIsRefused) {
  tst::TempDir d;
  {
    std::ofstream f(d.file("k"), std::ios::binary);
    f << "short";
  }
  auto k = SecretKey::open(d.file("k"));
  ASSERT_FALSE(k);
  EXPECT_NE(k.error().message.find(d.file("k")), std::string::npos);
}

}  // namespace
}  // namespace shell
