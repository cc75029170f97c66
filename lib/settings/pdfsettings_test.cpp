/*
 * Runs PdfSettings against real files in a temporary folder, covering first use, sealing, partial
 * and damaged files, and saves that work or fail. Most tests write or save a file, create an
 * object on it, and compare both the object's values and the bytes left on disk. Reading back
 * through a second object with the same key shows what the file holds, as opposed to what the
 * first object remembers.
 */
#include "lib/settings/pdfsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "lib/settings/settings_store.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so two results can be compared to tell whether the file
// was rewritten.
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bytes are fixed, so whatever one object of a test seals, the next one can open.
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
  // Creating the object is enough to make the file: reading fails on the empty folder and load
  // writes the defaults.
  PdfSettings s(key, dir().string(), (dir() / "ion").string());
  EXPECT_EQ(s.full_name(), (dir() / "ion" / "pdfsettings.xml").string());
  EXPECT_TRUE(shown.shown().empty());
  rt::Result<SettingsRead> back = read_settings_file(s.full_name());
  ASSERT_TRUE(back) << back.error().message;
  std::vector<std::string> names;
  for (const Setting& st : back->settings) names.push_back(st.name);
  // The order is that of kStored, which differs from the order in which the properties are
  // registered.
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
  // The account is not a password and must be found as typed. It also shows that the two searches
  // above would have met a password left in plain text.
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
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the object reads it. "altceva" is no registered property and must be ignored without a
  // problem.
  std::ofstream(file("pdfsettings.xml"), std::ios::binary)
      << settings_xml({{"to_mail", rt::Value::logical(true)},
                       {"pdf_path", rt::Value::character("d:\\out\\")},
                       {"altceva", rt::Value::integer(1)}});
  PdfSettings s(key, dir().string());
  EXPECT_TRUE(s.to_mail());
  EXPECT_EQ(s.pdf_path(), "d:\\out\\");
  EXPECT_TRUE(s.warning_create());
  EXPECT_TRUE(s.problems().empty());
}

// The passwords of a file as an older version, this one, a damage or another key left them.
TEST_F(PdfSettingsTest, AClearPasswordIsSealedOnFirstReadAndADamagedOneIsRefusedUnshown) {
  // These bytes differ from test_key's, so a password sealed with them must not open with key.
  std::array<unsigned char, 32> other_bytes{};
  other_bytes[0] = 1;
  const std::string sealed = key.encrypt("Posta#22");
  std::string cut = sealed;
  // Without its last six characters the text is still recognised as sealed but no longer opens. It
  // has to be refused, not taken for a clear password.
  cut.resize(cut.size() - 6);
  // Carries a type the settings reader does not know, with the password as its value, to check
  // that the resulting problem does not quote it.
  const std::string typed =
      "<Setting Name=\"mail_pw\" Type=\"System.Secret\" Scope=\"User\">"
      "<Value Profile=\"(Default)\">Posta#22</Value></Setting>";
  struct Case {
    std::string what;
    std::string mail_pw;  // as stored
    std::string want;     // mail_pw() after reading
    bool rewritten;       // the file is written again
    bool refused;         // a problem names mail_pw
  };
  // The padded row is read as "Posta#22" without its trailing blanks and sealed in that form. The
  // empty row is not rewritten, as load has nothing to seal there. Each refused row leaves mail_pw
  // at its empty default.
  const std::vector<Case> cases = {
      {"clear", "Posta#22", "Posta#22", true, false},
      {"clear, padded", "Posta#22   ", "Posta#22", true, false},
      {"sealed", sealed, "Posta#22", false, false},
      {"empty", "", "", false, false},
      {"cut short", cut, "", false, true},
      {"another key", SettingsKey::of(other_bytes).encrypt("Posta#22"), "", false, true},
      {"prefix alone", "sb1:", "", false, true},
      {"not base64", "sb1:Zz!!", "", false, true},
      {"unknown type", typed, "", false, true},
  };
  for (const Case& c : cases) {
    // Every row starts from its own file, not from the one the previous row left.
    fs::remove(file("pdfsettings.xml"));
    std::string image = settings_xml({{"pdf_path", rt::Value::character("d:\\out\\")},
                                      {"mail_account", rt::Value::character("vanzari")},
                                      {"mail_pw", rt::Value::character(c.mail_pw)},
                                      {"altceva", rt::Value::integer(1)}});
    if (c.what == "unknown type") {
      const size_t at = image.find("<Setting Name=\"mail_pw\"");
      // Cuts from the start of the mail_pw element to the end of its closing tag; 10 is the length
      // of "</Setting>".
      image.replace(at, image.find("</Setting>", at) + 10 - at, typed);
    }
    std::ofstream(file("pdfsettings.xml"), std::ios::binary) << image;

    PdfSettings s(key, dir().string());
    EXPECT_EQ(s.mail_pw(), c.want) << c.what;
    EXPECT_EQ(s.pdf_path(), "d:\\out\\") << c.what;
    EXPECT_EQ(s.mail_account(), "vanzari") << c.what;
    // ASSERT, not EXPECT, since the first problem is read by index below.
    ASSERT_EQ(s.problems().size(), c.refused ? 1u : 0u) << c.what;
    if (c.refused) {
      const std::string& told = s.problems()[0].message;
      EXPECT_NE(told.find("parola mail_pw nu se poate citi"), std::string::npos) << told;
      EXPECT_NE(told.find("Introduceti-o din nou"), std::string::npos) << told;
      EXPECT_EQ(told.find("Posta#22"), std::string::npos) << c.what;
      // Twelve characters are enough to catch a message that quotes the stored text; substr takes
      // a shorter one, such as "sb1:", whole.
      EXPECT_EQ(told.find(c.mail_pw.substr(0, 12)), std::string::npos) << c.what;
    }

    const std::string after = slurp(file("pdfsettings.xml"));
    // Only the two clear rows may change the file; in the others it has to stay the same byte for
    // byte.
    EXPECT_EQ(after != image, c.rewritten) << c.what;
    if (c.what != "unknown type") {
      EXPECT_EQ(after.find("Posta#22"), std::string::npos) << c.what;
    }
    rt::Result<SettingsRead> back = read_settings_file(file("pdfsettings.xml"));
    ASSERT_TRUE(back) << c.what;
    std::vector<std::string> names;
    for (const Setting& st : back->settings) names.push_back(st.name);
    std::vector<std::string> want_names{"pdf_path", "mail_account", "mail_pw", "altceva"};
    // The reader leaves out a setting of unknown type, so mail_pw, third in the list, is missing.
    // In the other rows "altceva" must still be there, even after the rewrite, which save() would
    // not grant it.
    if (c.what == "unknown type") want_names.erase(want_names.begin() + 2);
    EXPECT_EQ(names, want_names) << c.what;
    // Read again: the sealed form opens to the same password and is kept as it is.
    PdfSettings again(key, dir().string());
    EXPECT_EQ(again.mail_pw(), c.want) << c.what;
    // A password sealed by the first read must not be sealed again by the second, so the file no
    // longer changes.
    EXPECT_EQ(slurp(file("pdfsettings.xml")), after) << c.what;
  }
}

TEST_F(PdfSettingsTest, AClearPasswordThatCannotBeWrittenBackStillWorksAndIsSaid) {
  fs::create_directory(dir() / "ro");
  const std::string path = (dir() / "ro" / "pdfsettings.xml").string();
  std::ofstream(path, std::ios::binary)
      << settings_xml({{"user_passwd", rt::Value::character("Cititor1")}});
  // The folder can be listed and entered but not written to, so the file is readable while writing
  // it back fails.
  fs::permissions(dir() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  // Some users, such as root, are not held by permission bits. If the probe file opens for
  // writing, the failure cannot be produced and the test is skipped.
  const bool writes_anyway = static_cast<bool>(std::ofstream(dir() / "ro" / "probe"));
  // An optional lets the object be created while the folder is locked and examined after it is
  // unlocked.
  std::optional<PdfSettings> s;
  if (!writes_anyway) s.emplace(key, dir().string(), (dir() / "ro").string());
  // Restored before the skip or a failed check can leave the test, so the folder does not stay
  // locked.
  fs::permissions(dir() / "ro", fs::perms::owner_all);
  if (writes_anyway) GTEST_SKIP() << "run as a user that writes anywhere";
  // The password is usable although it could not be sealed; the single problem tells of the failed
  // write without quoting it.
  EXPECT_EQ(s->user_passwd(), "Cititor1");
  ASSERT_EQ(s->problems().size(), 1u);
  EXPECT_NE(s->problems()[0].message.find("nu s-a putut scrie criptata"), std::string::npos);
  EXPECT_EQ(s->problems()[0].message.find("Cititor1"), std::string::npos);
}

TEST_F(PdfSettingsTest, ADamagedFileIsKeptAsideAndReplacedByTheDefaults) {
  // Ends in the middle of a tag, so reading the file fails as a whole and load takes its defaults
  // branch.
  const std::string damaged = "<SettingsFile><Settings";
  std::ofstream(file("pdfsettings.xml"), std::ios::binary) << damaged;
  PdfSettings s(key, dir().string());
  EXPECT_EQ(s.pdf_path(), "c:\\pdfk\\");
  // load itself makes no copy; the .bak file comes from the store functions it calls.
  EXPECT_EQ(slurp(file("pdfsettings.xml.bak")), damaged);
  EXPECT_TRUE(read_settings_file(file("pdfsettings.xml")));
}

TEST_F(PdfSettingsTest, SaveResetsAnEmptyFolderAndTrimsATypedOne) {
  struct Case {
    std::string typed, stored;
    bool told;
  };
  // The rows share one file: each object first loads the path the previous row saved, then the
  // typed one replaces it. Blanks alone count as empty, and a path that is merely trimmed is
  // changed without a message.
  for (const Case& c : std::vector<Case>{{"", "c:\\pdfk\\", true},
                                         {"   ", "c:\\pdfk\\", true},
                                         {"  d:\\pdf\\  ", "d:\\pdf\\", false}}) {
    // Drops the previous row's messages, since the whole list is compared below.
    shown.clear();
    PdfSettings s(key, dir().string());
    ASSERT_TRUE(s.props().set("pdf_path", rt::Value::character(c.typed)));
    ASSERT_TRUE(s.save(shown));
    // A new object reads the path from the file, so this checks what was stored and not what s
    // holds in memory.
    EXPECT_EQ(PdfSettings(key, dir().string()).pdf_path(), c.stored);
    std::vector<std::string> want;
    if (c.told)
      want.push_back("Calea pt fisiere pdf\ns-a initializat cu valoarea predefinita\nc:\\pdfk\\");
    want.push_back("Configurarile s-au salvat in\n" + file("pdfsettings.xml"));
    EXPECT_EQ(shown.texts("msgbox"), want) << c.typed;
  }
}

TEST_F(PdfSettingsTest, AFailedSaveSaysWhere) {
  // The folder is never created, so the constructor's own attempt to write the defaults fails too,
  // but silently; only save reports it.
  PdfSettings s(key, file("nofolder"));
  EXPECT_FALSE(s.save(shown));
  // Stops the test before back() would be called on an empty list.
  ASSERT_FALSE(shown.shown().empty());
  EXPECT_EQ(shown.shown().back().title, "-!!!- ");
  EXPECT_EQ(shown.texts("msgbox").back(),
            "Nu s-a putut salva in\n" + file("nofolder") + "/pdfsettings.xml");
}

}  // namespace
}  // namespace lib
