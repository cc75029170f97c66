/*
 * Exercises the key on real files: sealing and opening, the refusal of foreign or altered values,
 * and the handling of missing, short and empty key files. Most tests compare keys by what they
 * open, since the key bytes cannot be read from outside. The last test forks a child that is
 * killed at chosen points of create(), then lets the parent look at the folder and carry on as the
 * next start would.
 */
#include "lib/settings/settings_key.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/temp_dir.h"

namespace lib {
namespace {

TEST(SettingsKey, SealedValuesOpenOnlyWithTheirKey) {
  tst::TempDir d;
  auto k = SettingsKey::create(d.file("ui.key"));
  ASSERT_TRUE(k) << k.error().message;
  struct stat st {};
  ASSERT_EQ(::stat(d.file("ui.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(d.file("ui.key")), 32u);
  const std::string a = k->encrypt("Parola#1");
  EXPECT_NE(a, k->encrypt("Parola#1"));  // a fresh nonce each time
  EXPECT_EQ(a.find("Parola"), std::string::npos);
  // Ties sealed_length() to the real output: 24 + 16 + 8 = 48 bytes, 64 base64 characters, 68 with
  // the prefix.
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
  // Index 10 lies past the four-character prefix, inside the encoded nonce. The choice between 'A'
  // and 'B' makes sure that the character really changes.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  // The cuts fail at different steps: four characters fewer is still valid base64 (45 bytes) and
  // fails the tag, while six fewer is no longer complete base64. The last two hold characters
  // outside the alphabet.
  for (const std::string& bad :
       {flipped, a.substr(0, a.size() - 4), a.substr(0, a.size() - 6), std::string("Parola#1"),
        std::string("sb1:"), std::string("sb1:@@@@"), std::string("sb1:!!!!")}) {
    auto r = k->decrypt(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().message.find("Parola"), std::string::npos) << bad;
  }
}

TEST(SettingsKey, AMissingKeyIsNotMadeByOpeningIt) {
  tst::TempDir d;
  auto k = SettingsKey::open(d.file("ui.key"));
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error().number, rt::err::kFileNotFound);
  EXPECT_NE(k.error().message.find("Lipseste fisierul cheii de criptare " + d.file("ui.key")),
            std::string::npos)
      << k.error().message;
  // Opening must have no side effect, or a lost key would be silently replaced.
  EXPECT_FALSE(std::filesystem::exists(d.file("ui.key")));
}

TEST(SettingsKey, AKeyFileOfAnotherSizeIsRefusedAndLeftAsItIs) {
  tst::TempDir d;
  std::ofstream(d.file("short.key"), std::ios::binary) << "0123456789";
  // create() must refuse just as open() does, with the same error number and text.
  for (auto k :
       {SettingsKey::open(d.file("short.key")), SettingsKey::create(d.file("short.key"))}) {
    ASSERT_FALSE(k);
    EXPECT_EQ(k.error().number, rt::err::kTableDamaged);
    EXPECT_NE(k.error().message.find(d.file("short.key") + " este deteriorat (10 octeti"),
              std::string::npos)
        << k.error().message;
  }
  std::ifstream in(d.file("short.key"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0123456789");
}

TEST(SettingsKey, AnEmptyKeyFileCountsAsMissingAndIsReplacedWhenAKeyIsMade) {
  tst::TempDir d;
  // Opening the stream for writing is enough to leave a file of zero bytes.
  std::ofstream(d.file("ui.key"), std::ios::binary).flush();
  auto k = SettingsKey::open(d.file("ui.key"));
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error().number, rt::err::kFileNotFound);
  auto made = SettingsKey::create(d.file("ui.key"));
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_EQ(std::filesystem::file_size(d.file("ui.key")), 32u);
  auto again = SettingsKey::open(d.file("ui.key"));
  ASSERT_TRUE(again);
  // Sealed with the key create() returned and opened with the one on disk: the two must be the
  // same after the replacement.
  EXPECT_EQ(again->decrypt(made->encrypt("x")).value(), "x");
}

TEST(SettingsKey, ASecondMakerTakesTheKeyAlreadyMade) {
  tst::TempDir d;
  auto first = SettingsKey::create(d.file("ui.key"));
  auto second = SettingsKey::create(d.file("ui.key"));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // The second call must have read the first key; a newly made one could not open this value.
  EXPECT_EQ(second->decrypt(first->encrypt("Parola#1")).value(), "Parola#1");
}

// A program killed at each point of the making leaves no key file or a whole one, never a
// short one, and the next start makes or reads a key that works.
TEST(SettingsKey, AProgramKilledWhileMakingTheKeyLeavesAWholeKeyOrNone) {
  struct Case {
    const char* point;  // where the child dies; "" for after create() returned
    bool key_left;
  };
  const Case cases[] = {{"temp", false}, {"written", false}, {"flushed", false}, {"", true}};
  for (const Case& c : cases) {
    tst::TempDir d;
    const std::string file = d.file("tarvel.key");
    // The hook is a plain function pointer, so its lambda can capture nothing; a static is
    // readable without a capture.
    static const char* kill_at = nullptr;
    kill_at = c.point;
    // The hook is set in the child's own memory, so the parent's later create() runs without it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsKey::set_fault_hook([](std::string_view point) {
        // SIGKILL cannot be caught, so no cleanup runs and the folder stays as it was at that
        // point.
        if (point == kill_at) ::kill(::getpid(), SIGKILL);
      });
      auto k = SettingsKey::create(file);
      // A failed create() exits normally, so the WIFSIGNALED check below reports it. In the ""
      // case no point matches, and the child kills itself after create() has returned.
      if (!k) ::_exit(3);
      ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.point << " status " << status;
    std::error_code ec;
    EXPECT_EQ(std::filesystem::exists(file, ec), c.key_left) << c.point;
    if (c.key_left) {
      EXPECT_EQ(std::filesystem::file_size(file), 32u);
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A temporary file left by the child does not hinder this create(), which picks a new unique
    // name.
    auto k = c.key_left ? SettingsKey::open(file) : SettingsKey::create(file);
    ASSERT_TRUE(k) << c.point << ": " << k.error().message;
    EXPECT_EQ(k->decrypt(k->encrypt("Parola#1")).value(), "Parola#1");
    auto again = SettingsKey::open(file);
    ASSERT_TRUE(again) << c.point;
    // Shows that the key in use is also the one on disk, so that values sealed now still open at a
    // later start.
    EXPECT_EQ(again->decrypt(k->encrypt("Parola#1")).value(), "Parola#1");
  }
}

}  // namespace
}  // namespace lib
