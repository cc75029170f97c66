/*
 * Plants an unsealed password in the table and reads it back twice, then once with a different
 * key.
 */
#include "shell/rights/share_password.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "testing/temp_dir.h"

namespace shell {
namespace {

TEST(SharePassword, AClearPasswordOfAnOlderTableIsReadOnceAndKeptSealed) {
  tst::TempDir d;
  const lib::SettingsKey key = lib::SettingsKey::of({8});
  rt::Session s;
  {
    auto a = s.create_table(d.file("protshare.dbf"), {{"name", 'C', 10}, {"pw", 'C', 200}});
    ASSERT_TRUE(a);
    ASSERT_TRUE(s.insert_into("protshare", {{"name", rt::Value::character("root")},
                                            {"pw", rt::Value::character("Sh@re1")}}));
    // Closes the table so that share_password opens it from disk itself.
    s.close_all();
  }
  // The first pass meets the clear value and rewrites it; the second must decrypt the sealed one
  // to the same text. After each, the raw file bytes are searched.
  for (int read = 0; read < 2; ++read) {
    auto pw = share_password(s, d.path().string(), key, "root");
    ASSERT_TRUE(pw) << pw.error().message;
    EXPECT_EQ(*pw, "Sh@re1") << read;
    std::ifstream in(d.file("protshare.dbf"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.find("Sh@re1"), std::string::npos) << read;
  }
  // Another key does not open it, and says nothing of it.
  auto wrong = share_password(s, d.path().string(), lib::SettingsKey::of({9}), "root");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().message.find("Sh@re1"), std::string::npos);
}

}  // namespace
}  // namespace shell
