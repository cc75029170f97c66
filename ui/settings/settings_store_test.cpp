#include "ui/settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Setting> example() {
  return {{"name", rt::Value::character("x")},
          {"count", rt::Value::numeric(*rt::Decimal::parse("15"))},
          {"ratio", rt::Value::numeric(*rt::Decimal::parse("1.5"))},
          {"on", rt::Value::logical(true)},
          {"empty", rt::Value::character("")}};
}

// The shell's settings files and ours are one layout: each writes what the other's golden
// file holds.
TEST(SettingsStore, WritesTheShellsLayoutByteForByte) {
  EXPECT_EQ(settings_xml(example()),
            slurp(tst::source_dir() / "shell/testdata/settings_example.xml"));
}

TEST(SettingsStore, ReadsBackTypesAndScale) {
  tst::TempDir d;
  const std::string path = d.file("s.xml");
  ASSERT_TRUE(write_settings_file(path, example()));
  rt::Result<SettingsRead> back = read_settings_file(path);
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_EQ(back->settings.size(), 5u);
  EXPECT_EQ(back->settings[1].value.type(), rt::Type::Integer);
  EXPECT_EQ(back->settings[2].value.number().scale(), 1);
  EXPECT_TRUE(back->settings[3].value.logical());
  EXPECT_EQ(back->settings[4].value.text(), "");
}

TEST(SettingsStore, DamagedFilesAreErrorsNamingTheFile) {
  for (const char* image : {"", "<SettingsFile><Settings>", "<Other/>", "not xml"}) {
    rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
    ASSERT_FALSE(r) << image;
    EXPECT_EQ(r.error().number, rt::err::kTableDamaged);
    EXPECT_NE(r.error().message.find("w.xml"), std::string::npos);
  }
}

TEST(SettingsStore, UnreadableSettingsAreLeftOutAndTheOthersRead) {
  const std::string image =
      "<SettingsFile><Settings>"
      "<Setting Name=\"a\" Type=\"System.Int32\"><Value>12x</Value></Setting>"
      "<Setting Name=\"b\" Type=\"System.Boolean\"><Value>True</Value></Setting>"
      "<Setting Type=\"System.String\"><Value>x</Value></Setting>"
      "<Setting Name=\"c\" Type=\"System.Drawing.Color\"><Value>Red</Value></Setting>"
      "<Setting Name=\"d\" Type=\"System.String\"/>"
      "</Settings></SettingsFile>";
  rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->settings.size(), 1u);
  EXPECT_EQ(r->settings[0].name, "b");
  EXPECT_EQ(r->problems.size(), 4u);
}

}  // namespace
}  // namespace ui
