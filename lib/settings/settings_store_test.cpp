/*
 * Checks the settings XML writer and reader against each other, against a sample file in the
 * source tree and against hand-written images. One list of five values, made by example(), feeds
 * most of the writing tests and has to match the sample file. Tests of parsing work on strings in
 * memory, and those of saving use a temporary folder. Calls leave the code page at its default,
 * Cp1250.
 */
#include "lib/settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

// Binary mode matters: the layout has CR LF line ends, and a translating read could hide a
// difference in them.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
// code under test opens the file.
void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Must hold exactly what settings_xml(example()) gives; a change to the layout or to example()
// needs this file changed too.
fs::path golden() { return tst::source_dir() / "lib/settings/testdata/settings_example.xml"; }

// One setting for each written form: text, whole number, number with decimals, logical, and the
// empty text with its self-closing Value element.
std::vector<Setting> example() {
  return {{"name", rt::Value::character("x")},
          {"count", rt::Value::numeric(*rt::Decimal::parse("15"))},
          {"ratio", rt::Value::numeric(*rt::Decimal::parse("1.5"))},
          {"on", rt::Value::logical(true)},
          {"empty", rt::Value::character("")}};
}

TEST(SettingsStore, WritesTheLayoutByteForByte) {
  EXPECT_EQ(settings_xml(example()), slurp(golden()));
}

TEST(SettingsStore, ReadsTheExampleBackWithItsTypesAndScale) {
  rt::Result<SettingsRead> back = read_settings_file(golden().string());
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_TRUE(back->problems.empty());
  ASSERT_EQ(back->settings.size(), 5u);
  EXPECT_EQ(back->settings[0].value.text(), "x");
  // The number went in as a numeric of 15. It was written as System.Int32, having scale 0 and
  // fitting 32 bits, and that type name brings it back as an integer.
  EXPECT_EQ(back->settings[1].value.type(), rt::Type::Integer);
  EXPECT_EQ(back->settings[1].value.as_int(), 15);
  EXPECT_EQ(back->settings[2].value.number().to_string(), "1.5");
  EXPECT_EQ(back->settings[2].value.number().scale(), 1);
  EXPECT_TRUE(back->settings[3].value.logical());
  // An empty Value must still give a text, not a missing setting.
  EXPECT_TRUE(back->settings[4].value.is_text());
  EXPECT_EQ(back->settings[4].value.text(), "");
}

TEST(SettingsStore, WritesOurNamespaceAndReadsFilesUnderAnyOther) {
  const std::string ours = settings_xml(example());
  // Ends after the xmlns attribute and a space, so replacing it leaves the root's other attributes
  // in place.
  const std::string root = "<SettingsFile xmlns=\"urn:tarvel:settings\" ";
  // Also guards the replace() below, which would throw if the text were not found.
  ASSERT_NE(ours.find(root), std::string::npos);
  rt::Result<SettingsRead> want = parse_settings(ours, "vzpeci.xml");
  ASSERT_TRUE(want) << want.error().message;
  // Files of older versions carry the published schema's http namespace, or none.
  for (const std::string other :
       {"<SettingsFile xmlns=\"http://schemas.example.com/2004/01/settings\" ", "<SettingsFile "}) {
    std::string image = ours;
    image.replace(image.find(root), root.size(), other);
    rt::Result<SettingsRead> r = parse_settings(image, "vzpeci.xml");
    ASSERT_TRUE(r) << other << ": " << r.error().message;
    EXPECT_TRUE(r->problems.empty()) << other;
    ASSERT_EQ(r->settings.size(), want->settings.size()) << other;
    for (size_t i = 0; i < want->settings.size(); ++i) {
      EXPECT_EQ(r->settings[i].name, want->settings[i].name) << other;
      // identical() is asked here, not mere equality of numbers, since both sides come from the
      // reader and should agree in type as well.
      EXPECT_TRUE(r->settings[i].value.identical(want->settings[i].value)) << other << " " << i;
    }
  }
}

// Covers what is most easily lost on the way: markup characters and line ends, a value of blanks
// only, whole numbers past 32 and past 64 bits, trailing zeros and control characters.
TEST(SettingsStore, TextsAndNumbersRoundTripExactly) {
  // Bytes of code page 1250: s and t with cedilla, a with breve.
  const std::vector<Setting> in = {
      {"hostile", rt::Value::character("a<b>&\"c\" \r\n\tx ~,\xBA\xFE\xE3")},
      {"blanks", rt::Value::character("   ")},
      {"big", rt::Value::numeric(*rt::Decimal::parse("9876543210123"))},
      {"huge", rt::Value::numeric(*rt::Decimal::parse("-1234567890123456789012345"))},
      {"negative", rt::Value::numeric(*rt::Decimal::parse("-2"))},
      {"scaled", rt::Value::numeric(*rt::Decimal::parse("12.3400"))},
      {"off", rt::Value::logical(false)},
      {"ctl", rt::Value::character(std::string("a\x01z\x1F", 4))}};
  rt::Result<SettingsRead> r = parse_settings(settings_xml(in), "t.xml");
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->settings.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(r->settings[i].name, in[i].name);
    // Numbers may change type on the way: -2 goes in as a numeric and comes back as an integer.
    // For them an equal number is enough, while texts and logicals must be identical.
    EXPECT_TRUE(r->settings[i].value.identical(in[i].value) ||
                (in[i].value.is_number() && r->settings[i].value.number() == in[i].value.number()))
        << in[i].name;
  }
  // Index 5 is "scaled": 12.3400 must keep its four decimals, not shrink to 12.34.
  EXPECT_EQ(r->settings[5].value.number().scale(), 4);
  EXPECT_NE(settings_xml(in).find("Type=\"System.Int64\""), std::string::npos);
}

// The cases fail at two different points. Most are rejected by the XML parser; the two foreign
// roots are well-formed and fall only at the check of the root's name. Both ways must give the
// same error number and name the source.
TEST(SettingsStore, DamagedFilesAreErrorsNamingTheFile) {
  const std::string good = settings_xml(example());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"cut", good.substr(0, good.size() / 2)},
      {"unclosed", "<SettingsFile><Settings>"},
      {"not xml", "not xml"},
      {"binary", "PK\x03\x04 binary"},
      {"foreign root", "<Other/>"},
      {"foreign root with Settings",
       "<?xml version=\"1.0\"?><configuration><Settings/></configuration>"},
  };
  for (const auto& [what, image] : cases) {
    rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
    // An assert, since error() below has a meaning only for a failed result.
    ASSERT_FALSE(r) << what;
    EXPECT_EQ(r.error().number, rt::err::kTableDamaged) << what;
    EXPECT_NE(r.error().message.find("w.xml"), std::string::npos) << what;
  }
}

// One image gathers the allowed departures from the written form: a byte order mark, a bare LF, a
// foreign root attribute, Value elements without Profile, blanks around a number and a lower-case
// logical.
TEST(SettingsStore, ReaderIsTolerantOfMarksSpacesCaseAndWideWholeNumbers) {
  const std::string image =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SettingsFile Other=\"1\">"
      "<Settings>\n"
      "<Setting Name=\"a\" Type=\"System.Int32\"><Value>  7 </Value></Setting>"
      "<Setting Name=\"e\" Type=\"System.Boolean\"><Value>true</Value></Setting>"
      "<Setting Name=\"f\" Type=\"System.Int32\"><Value>5000000000</Value></Setting>"
      "</Settings></SettingsFile>";
  rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->problems.empty());
  ASSERT_EQ(r->settings.size(), 3u);
  EXPECT_EQ(r->settings[0].value.as_int(), 7);
  EXPECT_TRUE(r->settings[1].value.logical());
  // 5000000000 is above 2147483647, so despite its System.Int32 label it is read as a numeric with
  // every digit kept.
  EXPECT_EQ(r->settings[2].value.number().to_string(), "5000000000");
}

// Of the six settings only "b" can be read. The others fail on a number with a trailing letter, a
// missing name, an unknown type, a missing Value, and decimals under a whole-number type.
TEST(SettingsStore, UnreadableSettingsAreLeftOutAndTheOthersRead) {
  const std::string image =
      "<SettingsFile><Settings>"
      "<Setting Name=\"a\" Type=\"System.Int32\"><Value>12x</Value></Setting>"
      "<Setting Name=\"b\" Type=\"System.Boolean\"><Value>True</Value></Setting>"
      "<Setting Type=\"System.String\"><Value>x</Value></Setting>"
      "<Setting Name=\"c\" Type=\"System.Drawing.Color\"><Value>Red</Value></Setting>"
      "<Setting Name=\"d\" Type=\"System.String\"/>"
      "<Setting Name=\"g\" Type=\"System.Int32\"><Value>1.5</Value></Setting>"
      "</Settings></SettingsFile>";
  rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->settings.size(), 1u);
  EXPECT_EQ(r->settings[0].name, "b");
  ASSERT_EQ(r->problems.size(), 5u);
  for (const rt::Error& e : r->problems) EXPECT_NE(e.message.find("w.xml"), std::string::npos);
  // Problems come in file order: 0 is "a", 1 the nameless setting, 2 "c", 3 "d" and 4 "g". The
  // blank after each letter makes the whole name match.
  EXPECT_NE(r->problems[0].message.find("setarea a "), std::string::npos);
  EXPECT_NE(r->problems[2].message.find("setarea c "), std::string::npos);
  EXPECT_NE(r->problems[4].message.find("setarea g "), std::string::npos);
}

// The first save meets a file cut off in the middle and must leave its bytes in the .bak. The
// second meets the sound file just written, so no new copy may appear.
TEST(SettingsStore, SaveKeepsADamagedFileAside) {
  tst::TempDir dir;
  const std::string path = dir.file("vzpeci.xml");
  put(path, "<SettingsFile><Settings>broken");
  ASSERT_TRUE(write_settings_file(path, example()));
  EXPECT_EQ(slurp(path), slurp(golden()));
  EXPECT_EQ(slurp(path + ".bak"), "<SettingsFile><Settings>broken");
  // A sound file is simply replaced.
  fs::remove(path + ".bak");
  // An empty list is a valid save: it writes a file without settings.
  ASSERT_TRUE(write_settings_file(path, {}));
  EXPECT_FALSE(fs::exists(path + ".bak"));
}

// The target does not exist, so no copy is attempted; the failure comes from opening the temporary
// file in the missing folder.
TEST(SettingsStore, WriteIntoAMissingFolderFails) {
  tst::TempDir dir;
  rt::Status s = write_settings_file(dir.file("no/such/x.xml"), example());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("x.xml"), std::string::npos);
}

}  // namespace
}  // namespace lib
