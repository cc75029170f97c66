/*
 * Checks the store against real key files in temporary folders and, for the value and connection
 * string tests, against fixed keys held in memory. The start is driven by a table of file states
 * and scripted answers, and the same checks run on each row. The other tests seal, reopen and then
 * try a second key, looking both at the result and at what the error text gives away.
 */
#include "lib/settings/secret_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

// Binary mode and the unformatted iterator keep each byte, so a key file can be compared exactly.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SecretStore, TheStartMakesAKeyUnaskedOnlyForANewInstallation) {
  enum class File { None, Good, Damaged };
  struct Case {
    const char* what;
    File file;
    bool new_installation;
    // Without a value no answer is scripted, as in the rows where no question is expected.
    std::optional<int> answer;  // to "Creati o cheie de criptare noua?"
    bool keyed;
    size_t boxes;
    const char* told;  // a text the box shown holds
  };
  // The damaged row sets new_installation on purpose: even then the file must be reported and not
  // replaced. The two "missing" rows differ in the answer, and each looks for another part of the
  // same message.
  const Case cases[] = {
      {"new installation", File::None, true, std::nullopt, true, 0, ""},
      {"key kept", File::Good, false, std::nullopt, true, 0, ""},
      {"missing, answered no", File::None, false, kNo, false, 1, "Lipseste fisierul cheii"},
      {"missing, answered yes", File::None, false, kYes, true, 1, "Copiati fisierul"},
      {"damaged", File::Damaged, true, std::nullopt, false, 1, "este deteriorat"},
  };
  for (const Case& c : cases) {
    tst::TempDir d;
    const std::string file = SecretStore::key_file_of(d.path().string());
    EXPECT_EQ(file, d.file("tarvel.key"));
    std::optional<SettingsKey> before;
    // The key made beforehand is kept, so that the store can later be shown to hold this very key
    // and not a new one.
    if (c.file == File::Good) before = SettingsKey::create(file).value();
    if (c.file == File::Damaged) std::ofstream(file, std::ios::binary) << "short";
    ScriptedMessages messages;
    if (c.answer) messages.answer(*c.answer);
    const SecretStore store =
        SecretStore::open_at_start(d.path().string(), messages, c.new_installation);
    EXPECT_EQ(store.key() != nullptr, c.keyed) << c.what;
    const auto shown = messages.texts("msgbox");
    // Must stop the test on a mismatch, because shown[0] is read next.
    ASSERT_EQ(shown.size(), c.boxes) << c.what;
    if (c.boxes) {
      EXPECT_NE(shown[0].find(c.told), std::string::npos) << c.what << ": " << shown[0];
    }
    if (c.file == File::Damaged) {
      EXPECT_EQ(bytes_of(file), "short") << c.what;
    }
    // Answering no must leave the folder without a key file, so that the next start finds the key
    // missing again.
    if (c.file == File::None && !c.keyed) {
      EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    }
    if (before) {
      // A text sealed with the earlier key opens through the store only if the start read the
      // existing file.
      EXPECT_EQ(store.reveal(before->encrypt("abc"))->plain, "abc");
    }
    if (!c.keyed) {
      // Without a key nothing is sealed, a clear value is still read, and the error says why.
      auto sealed = store.seal("Parola#1");
      ASSERT_FALSE(sealed);
      EXPECT_NE(sealed.error().message.find(file), std::string::npos);
      EXPECT_EQ(store.reveal("Parola#1")->plain, "Parola#1");
    }
  }
}

TEST(SecretStore, ValuesAreSealedAndAClearOneIsReadOnceToBeSealed) {
  // The two stores of this test differ only in the first key byte, yet a value sealed by one must
  // be refused by the other.
  const SecretStore store(SettingsKey::of({3}), "/inst/tarvel.key");
  const std::string sealed = store.seal("Parola#1").value();
  EXPECT_EQ(sealed.find("Parola"), std::string::npos);
  // Blanks after the value stand for a field's padding; neither the sealed nor the clear form may
  // return them.
  auto opened = store.reveal(sealed + "  ");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->plain, "Parola#1");
  EXPECT_FALSE(opened->was_clear);
  auto clear = store.reveal("Parola#1   ");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->plain, "Parola#1");
  EXPECT_TRUE(clear->was_clear);
  EXPECT_EQ(store.seal("").value(), "");

  const SecretStore other(SettingsKey::of({4}), "/inst/tarvel.key");
  auto wrong = other.reveal(sealed);
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().message.find("/inst/tarvel.key"), std::string::npos);
  // The refusal may name the key file but must not carry any of the password.
  EXPECT_EQ(wrong.error().message.find("Parola"), std::string::npos);
}

TEST(SecretStore, AConnectionStringIsSealedInItsPasswordOnly) {
  const SecretStore store(SettingsKey::of({5}), "tarvel.key");
  struct Case {
    std::string cs;
    // False also for "PWD=;": an attribute with an empty value counts as no password, and the
    // string must come back unchanged.
    bool has_password;
  };
  const Case cases[] = {
      {"DSN=firma;UID=ion;PWD=s3cret;DATABASE=firma;", true},
      {"DRIVER={MariaDB ODBC 3.1 Driver};SERVER=db;UID=ion;PASSWORD=s3cret", true},
      {"DSN=firma;UID=ion;PWD={s3;cr}}et};", true},  // braced, with ';' and '}'
      {"DSN=firma;UID=ion;", false},
      {"DSN=firma;PWD=;", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto sealed = store.seal_connection(c.cs);
    ASSERT_TRUE(sealed) << c.cs;
    if (!c.has_password) {
      EXPECT_EQ(*sealed, c.cs);
      continue;
    }
    // the sealed text is random: only the whole password (or its braced part) shows a leak
    EXPECT_EQ(sealed->find("s3cret"), std::string::npos) << *sealed;
    EXPECT_EQ(sealed->find("s3;cr"), std::string::npos) << *sealed;
    // Compares the text up to the first '=', such as "DSN=", to show that the start of the string
    // is still readable.
    EXPECT_EQ(sealed->substr(0, c.cs.find("=") + 1), c.cs.substr(0, c.cs.find("=") + 1));
    // Sealing draws a fresh nonce, so an equal result proves that the sealed password was skipped
    // and not sealed again.
    EXPECT_EQ(store.seal_connection(*sealed).value(), *sealed) << "sealed once";
    auto opened = store.reveal_connection(*sealed);
    ASSERT_TRUE(opened);
    // For the braced row this also proves the quoting: the password s3;cr}et must return as
    // {s3;cr}}et}.
    EXPECT_EQ(opened->plain, c.cs);
    EXPECT_FALSE(opened->was_clear);
    auto legacy = store.reveal_connection(c.cs);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->plain, c.cs);
    // The same string read unsealed gives the same text, and differs only in the flag that asks
    // for a rewrite.
    EXPECT_TRUE(legacy->was_clear);
  }
  const SecretStore other(SettingsKey::of({6}), "tarvel.key");
  // One password that cannot be opened fails the whole string; no partly opened text is returned.
  auto refused = other.reveal_connection(store.seal_connection("DSN=x;PWD=s3cret;").value());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message.find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace lib
