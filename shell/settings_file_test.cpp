/*
 * Tests the settings file format first and UserSettings on top of it. The format tests compare
 * written bytes with a stored example, send values through settings_xml() and parse_settings(),
 * and feed in damaged or unusual files. The later tests load such files into a host's properties,
 * save them and restore defaults, using temporary folders for what they write.
 */
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/user_settings.h"
#include "testing/temp_dir.h"
#include "ui/messages/scripted_messages.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Read as binary so that line ends arrive unchanged; the comparisons with the stored example are
// byte for byte.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Found from the source folder, so the result does not depend on the folder the tests are started
// in. The tests only read it.
fs::path golden() { return tst::source_dir() / "shell/testdata/settings_example.xml"; }

// One setting for each shape the layout has to carry: text, whole number, fraction, logical and
// empty text. The order and the values must match the stored example file, so a change here needs
// the same change there.
std::vector<Setting> example() {
  return {{"name", rt::Value::character("x")},
          {"count", rt::Value::numeric(*rt::Decimal::parse("15"))},
          {"ratio", rt::Value::numeric(*rt::Decimal::parse("1.5"))},
          {"on", rt::Value::logical(true)},
          {"empty", rt::Value::character("")}};
}

TEST(SettingsFile, WritesTheLayoutByteForByte) {
  EXPECT_EQ(settings_xml(example()), slurp(golden()));
}

TEST(SettingsFile, ReadsTheExampleBackWithItsTypes) {
  rt::Result<SettingsRead> r = read_settings_file(golden().string());
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->settings.size(), 5u);
  EXPECT_TRUE(r->problems.empty());
  EXPECT_EQ(r->settings[0].value.text(), "x");
  // The type follows from the file, not from the value that was written: 15 went in as numeric and
  // comes back as Integer.
  EXPECT_EQ(r->settings[1].value.type(), rt::Type::Integer);
  EXPECT_EQ(r->settings[1].value.as_int(), 15);
  EXPECT_EQ(r->settings[2].value.number().to_string(), "1.5");
  EXPECT_TRUE(r->settings[3].value.logical());
  // An empty value must still come back as text, not as null or as a missing setting.
  EXPECT_TRUE(r->settings[4].value.is_text());
  EXPECT_EQ(r->settings[4].value.text(), "");
}

// Builds the other images by swapping only the root tag of our own output, so any difference in
// the result can come from the namespace alone.
TEST(SettingsFile, WritesOurNamespaceAndReadsFilesUnderAnyOther) {
  const std::string ours = settings_xml(example());
  const std::string root = "<SettingsFile xmlns=\"urn:tarvel:settings\" ";
  // The replace below needs this text to be present: with find() at npos it would throw instead of
  // failing cleanly.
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
      // identical() is asked for here, as both sides come from the parser and so should agree in
      // type as well as value.
      EXPECT_TRUE(r->settings[i].value.identical(want->settings[i].value)) << other << " " << i;
    }
  }
}

// Each value strains one thing: markup characters and line ends in text, text of blanks only,
// numbers past 32 bits and past 64 bits, a sign, trailing zeros in a fraction, and a logical
// false.
TEST(SettingsFile, TextsAndNumbersRoundTripExactly) {
  // Bytes of code page 1250: s and t with cedilla, a with breve.
  const std::vector<Setting> in = {
      {"hostile", rt::Value::character("a<b>&\"c\" \r\n\tx ~,\xBA\xFE\xE3")},
      {"blanks", rt::Value::character("   ")},
      {"big", rt::Value::numeric(*rt::Decimal::parse("9876543210123"))},
      {"huge", rt::Value::numeric(*rt::Decimal::parse("-1234567890123456789012345"))},
      {"negative", rt::Value::numeric(*rt::Decimal::parse("-2"))},
      {"scaled", rt::Value::numeric(*rt::Decimal::parse("12.3400"))},
      {"off", rt::Value::logical(false)}};
  rt::Result<SettingsRead> r = parse_settings(settings_xml(in), "t.xml");
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->settings.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(r->settings[i].name, in[i].name);
    // Numbers may change type on the way, as a numeric without decimals can return as Integer, so
    // for them an equal value is enough. Text and logicals must be identical.
    EXPECT_TRUE(r->settings[i].value.identical(in[i].value) ||
                (in[i].value.is_number() && r->settings[i].value.number() == in[i].value.number()))
        << in[i].name;
  }
  // 12.3400 keeps its four decimals; a reader that dropped trailing zeros would give a scale of 2.
  EXPECT_EQ(r->settings[5].value.number().scale(), 4);
  // 9876543210123 does not fit in 32 bits, whose largest signed value is 2147483647, so the wider
  // type name must appear.
  EXPECT_NE(settings_xml(in).find("Type=\"System.Int64\""), std::string::npos);
}

// The cases differ in how far a reader gets: nothing at all, XML that stops halfway, bytes that
// are not XML, and well-formed XML with another root. All must give the same error number and name
// the file.
TEST(SettingsFile, DamagedAndForeignFilesAreErrors) {
  const std::string good = settings_xml(example());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"cut", good.substr(0, good.size() / 2)},
      {"not xml", "PK\x03\x04 binary"},
      {"foreign root", "<?xml version=\"1.0\"?><configuration><Settings/></configuration>"},
  };
  for (const auto& [what, image] : cases) {
    rt::Result<SettingsRead> r = parse_settings(image, "vzpeci.xml");
    ASSERT_FALSE(r) << what;
    EXPECT_EQ(r.error().number, rt::err::kTableDamaged) << what;
    EXPECT_NE(r.error().message.find("vzpeci.xml"), std::string::npos) << what;
  }
}

// Three settings are taken: a as 7 with its blanks trimmed, e as true, and f although 5000000000
// is too large for the Int32 it declares. Three are reported: b for its type, c for a fraction in
// a whole-number type, and d for having no value. The byte order mark, the unknown root attribute
// and the absent namespace must not matter.
TEST(SettingsFile, ReaderIsTolerantAndReportsSettingsItCannotTake) {
  const std::string image =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SettingsFile Other=\"1\">"
      "<Settings>\n"
      "<Setting Name=\"a\" Type=\"System.Int32\"><Value>  7 </Value></Setting>"
      "<Setting Name=\"b\" Type=\"System.DateTime\"><Value>2020-01-01</Value></Setting>"
      "<Setting Name=\"c\" Type=\"System.Int32\"><Value>1.5</Value></Setting>"
      "<Setting Name=\"d\" Type=\"System.Boolean\"/>"
      "<Setting Name=\"e\" Type=\"System.Boolean\"><Value>true</Value></Setting>"
      "<Setting Name=\"f\" Type=\"System.Int32\"><Value>5000000000</Value></Setting>"
      "</Settings></SettingsFile>";
  rt::Result<SettingsRead> r = parse_settings(image, "w.xml");
  ASSERT_TRUE(r) << r.error().message;
  // The refused settings leave no gap, so index 1 is e and index 2 is f.
  ASSERT_EQ(r->settings.size(), 3u);
  EXPECT_EQ(r->settings[0].value.as_int(), 7);
  EXPECT_TRUE(r->settings[1].value.logical());
  EXPECT_EQ(r->settings[2].value.number().to_string(), "5000000000");
  ASSERT_EQ(r->problems.size(), 3u);
  EXPECT_NE(r->problems[0].message.find("b"), std::string::npos);
  EXPECT_NE(r->problems[0].message.find("w.xml"), std::string::npos);
}

// A file that cannot be parsed may still hold something the user wants back, so saving over it
// must leave its bytes under the name plus ".bak".
TEST(SettingsFile, SaveKeepsADamagedFileAside) {
  tst::TempDir dir;
  const std::string path = dir.file("vzpeci.xml");
  put(path, "<SettingsFile><Settings>broken");
  ASSERT_TRUE(write_settings_file(path, example()));
  EXPECT_EQ(slurp(path), slurp(golden()));
  EXPECT_EQ(slurp(path + ".bak"), "<SettingsFile><Settings>broken");
  // A sound file is simply replaced.
  fs::remove(path + ".bak");
  // An empty list is a valid save; the file being replaced is now a sound one, so no copy is
  // expected.
  ASSERT_TRUE(write_settings_file(path, {}));
  EXPECT_FALSE(fs::exists(path + ".bak"));
}

// The writer does not create folders, and its error must name the file so that the user can be
// told where the save failed.
TEST(SettingsFile, WriteIntoAMissingFolderFails) {
  tst::TempDir dir;
  rt::Status s = write_settings_file(dir.file("no/such/x.xml"), example());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("x.xml"), std::string::npos);
}

class UserSettingsTest : public tst::TempDirTest {};

// The host starts with count 15, name "dflt" and flag false. After the read only count has
// changed, to 20.
TEST_F(UserSettingsTest, ReadKeepsShadowsAndTakesOnlyKeptNames) {
  put(file("w.xml"), settings_xml({{"count", rt::Value::integer(20)},
                                   {"extra", rt::Value::character("old")},
                                   {"flag", rt::Value::character("yes")}}));
  Properties host;
  host.set("count", rt::Value::integer(15));
  host.set("name", rt::Value::character("dflt"));
  host.set("flag", rt::Value::logical(false));
  UserSettings s(host, "w.xml", dir().string());
  for (const char* n : {"count", "name", "flag"}) s.keep(n);
  s.check();
  EXPECT_TRUE(s.loaded());
  // 20 comes from the file, while the 15 it replaced is kept under count_ for todefault().
  EXPECT_EQ(host.get("count").as_int(), 20);
  EXPECT_EQ(host.text("name"), "dflt");
  EXPECT_FALSE(host.has("extra"));
  // The file's text does not replace a logical: the property keeps its type, reported.
  EXPECT_EQ(host.get("flag").type(), rt::Type::Logical);
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_NE(s.problems()[0].message.find("flag"), std::string::npos);

  host.set("count", rt::Value::integer(99));
  // Loads 20 over the 99 but leaves count_ alone, since that copy is made only when the host does
  // not have one yet.
  s.check();  // a second read does not move the defaults
  EXPECT_EQ(host.get("count_").as_int(), 15);
  s.todefault();
  EXPECT_EQ(host.get("count").as_int(), 15);

  ui::ScriptedMessages shown;
  ASSERT_TRUE(s.save(shown));
  rt::Result<SettingsRead> back = read_settings_file(file("w.xml"));
  ASSERT_TRUE(back);
  // The file is rewritten from the kept list: count, name and flag. The name setting is new in it,
  // as it had only a host value before.
  ASSERT_EQ(back->settings.size(), 3u);  // "extra" is gone
  EXPECT_EQ(back->settings[0].name, "count");
  EXPECT_EQ(shown.texts("msgbox"),
            std::vector<std::string>{"Configurarile s-au salvat in\n" + file("w.xml")});
}

// A damaged file and a missing one are both normal at start-up for this class: the caller sees
// loaded() as false and goes on with the host's values.
TEST_F(UserSettingsTest, DamagedOrMissingFileKeepsDefaultsSilently) {
  put(file("bad.xml"), "not xml at all");
  for (const char* name : {"bad.xml", "missing.xml"}) {
    // A new host for each file, so the second pass cannot profit from a value or a "_" copy left
    // by the first.
    Properties host;
    host.set("a", rt::Value::integer(1));
    UserSettings s(host, name, dir().string());
    s.keep("a");
    s.check();
    EXPECT_FALSE(s.loaded()) << name;
    EXPECT_TRUE(s.problems().empty()) << name;
    EXPECT_EQ(host.get("a").as_int(), 1) << name;
  }
  EXPECT_FALSE(fs::exists(file("missing.xml")));
}

// The failure must reach the user as a single message that holds the full path, not just the file
// name.
TEST_F(UserSettingsTest, FailedSaveSaysWhere) {
  Properties host;
  host.set("a", rt::Value::integer(1));
  UserSettings s(host, "x.xml", file("nofolder"));
  s.keep("a");
  ui::ScriptedMessages shown;
  EXPECT_FALSE(s.save(shown));
  ASSERT_EQ(shown.shown().size(), 1u);
  EXPECT_EQ(shown.shown()[0].title, "-!!!- ");
  EXPECT_EQ(shown.shown()[0].text, "Nu s-a putut salva in\n" + s.full_name());
}

// Covers both generic host names, "frms" and "form1", and one specific name that goes straight
// into the file name.
TEST(UserSettingsNaming, DefaultFileName) {
  EXPECT_EQ(UserSettings::default_file_name("frms", "fisamag"), "fisamag.xml");
  EXPECT_EQ(UserSettings::default_file_name("Form1", "comtranzf1"), "comtranzf1.xml");
  EXPECT_EQ(UserSettings::default_file_name("pdfsettings", "fisamag"), "pdfsettings.xml");
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST(SettingsFile, ControlCharactersRoundTrip) {
  // The length is given so that exactly four bytes are taken: a, 0x01, z and 0x1F. XML 1.0 does
  // not allow these two control characters in a document, so the writer has to encode them and the
  // reader has to undo it.
  const std::vector<Setting> in = {{"ctl", rt::Value::character(std::string("a\x01z\x1F", 4))}};
  rt::Result<SettingsRead> r = parse_settings(settings_xml(in), "c.xml");
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->settings.size(), 1u);
  EXPECT_EQ(r->settings[0].value.text(), in[0].value.text());
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

class SeparateFilesTest : public tst::TempDirTest {};

// Two objects share a folder and a setting name but not a file, so the 5 in a.xml must reach the
// first host only.
TEST_F(SeparateFilesTest, ASettingOfAnotherFileIsNotSeen) {
  ASSERT_TRUE(write_settings_file(file("a.xml"), {{"port_t", rt::Value::integer(5)}}));
  ASSERT_TRUE(write_settings_file(file("b.xml"), {{"other", rt::Value::integer(1)}}));
  Properties first, second;
  first.set("port_t", rt::Value::integer(0));
  second.set("port_t", rt::Value::integer(0));
  UserSettings a(first, "a.xml", dir().string()), b(second, "b.xml", dir().string());
  a.keep("port_t");
  b.keep("port_t");
  a.check();
  b.check();
  EXPECT_EQ(first.get("port_t").as_int(), 5);
  // Shows that the 0 below is not the result of a failed read: b.xml was loaded and simply has no
  // port_t.
  EXPECT_TRUE(b.loaded());
  EXPECT_EQ(second.get("port_t").as_int(), 0);
}

// The form is a scratch copy: nothing done to it reaches the host until writeprops().
TEST_F(SeparateFilesTest, AWindowEditsCopiesAndRestoresDefaults) {
  ASSERT_TRUE(write_settings_file(file("w.xml"), {{"zile", rt::Value::integer(30)}}));
  Properties host;
  host.set("zile", rt::Value::integer(15));
  host.set("cale", rt::Value::character("c:\\x"));
  UserSettings s(host, "w.xml", dir().string());
  s.keep("zile");
  s.keep("cale");
  // Leaves zile at 30 with 15 kept as its default. cale is not in the file, so its value and its
  // default are the same.
  s.check();
  Properties form;
  s.readprops(form);
  EXPECT_EQ(form.get("zile").as_int(), 30);
  form.set("cale", rt::Value::character("d:\\y"));
  // Replaces every kept value on the form, the edited cale included, with the host's defaults.
  s.readdefaults(form);
  EXPECT_EQ(form.get("zile").as_int(), 15);
  s.writeprops(form);
  EXPECT_EQ(host.get("zile").as_int(), 15);
  EXPECT_EQ(host.text("cale"), "c:\\x");  // the default again, from the shadow
}

}  // namespace
}  // namespace shell
