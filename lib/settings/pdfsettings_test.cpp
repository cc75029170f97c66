#include "lib/settings/pdfsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_store.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

SettingsKey test_key() {
  std::array<unsigned char, 32> bytes{};
  bytes[3] = 9;
  return SettingsKey::of(bytes);
}

class PdfSettingsTest : public tst::TempDirTest {
 protected:
  SettingsKey key = test_key();
  ScriptedMessages shown;
};

TEST_F(PdfSettingsTest, AFirstLoginWritesTheNineDefaultsIntoTheUsersFolder) {
  fs::create_directory(dir() / "ion");
  PdfSettings s(key, dir().string(), (dir() / "ion").string());
  EXPECT_EQ(s.full_name(), (dir() / "ion" / "pdfsettings.xml").string());
  EXPECT_TRUE(shown.shown().empty());
  rt::Result<SettingsRead> back = read_settings_file(s.full_name());
  ASSERT_TRUE(back) << back.error().message;
  std::vector<std::string> names;
  for (const Setting& st : back->settings) names.push_back(st.name);
  EXPECT_EQ(names, (std::vector<std::string>{"pdf_path", "warning_create", "warning_overwrite",
                                             "to_mail", "mail_account", "mail_pw", "user_passwd",
                                             "enable_copy", "enable_print"}));
  EXPECT_EQ(s.pdf_path(), "c:\\pdfk\\");
  EXPECT_TRUE(s.warning_create() && s.warning_overwrite() && s.enable_print() && s.enable_copy());
  EXPECT_FALSE(s.to_mail());

  PdfSettings nouser(key, dir().string());
  EXPECT_EQ(nouser.full_name(), (dir() / "pdfsettings.xml").string());
}

TEST_F(PdfSettingsTest, PasswordsAreSealedInTheFileAndComeBack) {
  {
    PdfSettings s(key, dir().string());
    ASSERT_TRUE(s.props().set("user_passwd", rt::Value::character("Cititor1")));
    ASSERT_TRUE(s.props().set("mail_pw", rt::Value::character("Posta#22")));
    ASSERT_TRUE(s.props().set("mail_account", rt::Value::character("vanzari")));
    ASSERT_TRUE(s.props().set("enable_copy", rt::Value::logical(false)));
    ASSERT_TRUE(s.save(shown));
  }
  const std::string image = slurp(file("pdfsettings.xml"));
  EXPECT_EQ(image.find("Cititor1"), std::string::npos);
  EXPECT_EQ(image.find("Posta#22"), std::string::npos);
  EXPECT_NE(image.find("vanzari"), std::string::npos);
  PdfSettings back(key, dir().string());
  EXPECT_TRUE(back.problems().empty());
  EXPECT_EQ(back.user_passwd(), "Cititor1");
  EXPECT_EQ(back.mail_pw(), "Posta#22");
  EXPECT_EQ(back.mail_account(), "vanzari");
  EXPECT_FALSE(back.enable_copy());
  EXPECT_EQ(slurp(file("pdfsettings.xml")), image);  // reading writes nothing
}

TEST_F(PdfSettingsTest, APartialFileGivesWhatItHasAndKeepsTheOtherDefaults) {
  std::ofstream(file("pdfsettings.xml"), std::ios::binary)
      << settings_xml({{"to_mail", rt::Value::logical(true)},
                       {"pdf_path", rt::Value::character("d:\\out\\")},
                       {"mail_pw", rt::Value::character("in clar")},
                       {"altceva", rt::Value::integer(1)}});
  PdfSettings s(key, dir().string());
  EXPECT_TRUE(s.to_mail());
  EXPECT_EQ(s.pdf_path(), "d:\\out\\");
  EXPECT_TRUE(s.warning_create());
  EXPECT_EQ(s.mail_pw(), "");  // a password in the clear is not taken
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_NE(s.problems()[0].message.find("mail_pw"), std::string::npos);
}

TEST_F(PdfSettingsTest, ADamagedFileIsKeptAsideAndReplacedByTheDefaults) {
  const std::string damaged = "<SettingsFile><Settings";
  std::ofstream(file("pdfsettings.xml"), std::ios::binary) << damaged;
  PdfSettings s(key, dir().string());
  EXPECT_EQ(s.pdf_path(), "c:\\pdfk\\");
  EXPECT_EQ(slurp(file("pdfsettings.xml.bak")), damaged);
  EXPECT_TRUE(read_settings_file(file("pdfsettings.xml")));
}

TEST_F(PdfSettingsTest, SaveResetsAnEmptyFolderAndTrimsATypedOne) {
  struct Case {
    std::string typed, stored;
    bool told;
  };
  for (const Case& c : std::vector<Case>{{"", "c:\\pdfk\\", true},
                                         {"   ", "c:\\pdfk\\", true},
                                         {"  d:\\pdf\\  ", "d:\\pdf\\", false}}) {
    shown.clear();
    PdfSettings s(key, dir().string());
    ASSERT_TRUE(s.props().set("pdf_path", rt::Value::character(c.typed)));
    ASSERT_TRUE(s.save(shown));
    EXPECT_EQ(PdfSettings(key, dir().string()).pdf_path(), c.stored);
    std::vector<std::string> want;
    if (c.told)
      want.push_back("Calea pt fisiere pdf\ns-a initializat cu valoarea predefinita\nc:\\pdfk\\");
    want.push_back("Configurarile s-au salvat in\n" + file("pdfsettings.xml"));
    EXPECT_EQ(shown.texts("msgbox"), want) << c.typed;
  }
}

TEST_F(PdfSettingsTest, AFailedSaveSaysWhere) {
  PdfSettings s(key, file("nofolder"));
  EXPECT_FALSE(s.save(shown));
  ASSERT_FALSE(shown.shown().empty());
  EXPECT_EQ(shown.shown().back().title, "-!!!- ");
  EXPECT_EQ(shown.texts("msgbox").back(),
            "Nu s-a putut salva in\n" + file("nofolder") + "/pdfsettings.xml");
}

}  // namespace
}  // namespace lib
