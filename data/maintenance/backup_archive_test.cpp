/*
 * Runs real backups and restores in a temporary directory and compares whole folders byte by byte.
 * The fixture lays out a data folder, an empty target and a list file; tests make an archive with
 * arh, then give darh that archive or a damaged or hostile one. The answer to the restore question
 * is queued in the scripted messages before darh is called. The later tests drive the dialog
 * functions and the default archive names without touching the disk.
 */
#include "data/maintenance/backup_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream o(p, std::ios::binary);
  o << text;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folder(const fs::path& dir) {
  // Keys are paths relative to `dir`, so snapshots of two different folders can be compared with
  // ==. Only regular files count: an empty subfolder left behind would not show.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = bytes_of(e.path());
  return out;
}

class BackupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* f : {"data", "empty", "root"}) fs::create_directories(dir() / f);
    std::string big(200000, 'x');
    // Every seventh byte becomes a letter: a at 0, h at 7, o at 14, c at 28. The pattern repeats
    // only after 182 bytes, and the file stays large and compressible.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    write(dir() / "data/tran.dbf", big);
    // The length 4 is needed because of the zero byte: without it the string would end after \x03.
    // These are not real tables, which works because no test here sets BackupEnv::copy.
    write(dir() / "data/fisdoc.dbf", std::string("\x03\x00\x01\xff", 4) + "rows");
    write(dir() / "data/fisdoc.fpt", "memo");
    write(dir() / "data/other.txt", "not listed");
    // The list mixes CRLF and LF line ends, names a file that does not exist and ends with a blank
    // line, so each backup here passes through these cases.
    write(dir() / "root/salv.lst", "tran.dbf\r\nfisdoc.dbf\nfisdoc.fpt\nmissing.dbf\n\n");
  }

  // The archive lies beside the data folders, not in them, so it never turns up in a folder()
  // snapshot.
  std::string archive() const { return (dir() / "VZ261231.ZIP").string(); }
  std::string list() const { return (dir() / "root/salv.lst").string(); }

  lib::ScriptedMessages messages_;
};

TEST_F(BackupTest, ARestoreIntoAnEmptyFolderEqualsTheOriginal) {
  BackupEnv b{messages_, (dir() / "data").string()};
  ASSERT_TRUE(arh(b, archive(), list()));
  int reindexed = 0;
  RestoreEnv r{messages_, (dir() / "empty").string() + "/"};
  r.reindex = [&] {
    ++reindexed;
    return rt::Status::ok();
  };
  // 2 is the answer that goes on with the restore, 1 the one that declines it.
  messages_.answer(2);
  auto done = darh(r, archive());
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_TRUE(*done);
  auto original = folder(dir() / "data");
  // other.txt is not in the list, so the restored folder must lack it.
  original.erase("other.txt");
  EXPECT_EQ(folder(dir() / "empty"), original);
  EXPECT_EQ(reindexed, 1);
}

TEST_F(BackupTest, ASecondBackupUpdatesTheArchive) {
  BackupEnv b{messages_, (dir() / "data").string()};
  ASSERT_TRUE(arh(b, archive(), list()));
  write(dir() / "data/fisdoc.dbf", "changed");
  fs::remove(dir() / "data/fisdoc.fpt");
  ASSERT_TRUE(arh(b, archive(), list()));
  RestoreEnv r{messages_, (dir() / "empty").string() + "/"};
  messages_.answer(2);
  ASSERT_TRUE(darh(r, archive()));
  EXPECT_EQ(bytes_of(dir() / "empty/fisdoc.dbf"), "changed");
  EXPECT_EQ(bytes_of(dir() / "empty/fisdoc.fpt"), "memo") << "an entry not written again stays";
}

TEST_F(BackupTest, ABadArchiveLeavesTheFolderAsItWas) {
  BackupEnv b{messages_, (dir() / "data").string()};
  ASSERT_TRUE(arh(b, archive(), list()));
  const std::string whole = bytes_of(archive());
  // An index file that no archive holds. Since a restore deletes index files before unpacking,
  // finding it unchanged afterwards proves that the archive was refused before the first deletion.
  write(dir() / "data/tran.cdx", "index");
  const auto before = folder(dir() / "data");
  RestoreEnv r{messages_, (dir() / "data").string() + "/"};
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = whole;
  flipped[100] = static_cast<char>(flipped[100] ^ 0x55);  // inside the first entry's data
  // Each case breaks another layer: half a zip has lost the directory at its end, the flipped byte
  // leaves the directory whole but spoils an entry's data, and 64 letters hold no zip structure at
  // all.
  for (const Case& c : {Case{"cut short", whole.substr(0, whole.size() / 2)},
                        Case{"scribbled", flipped}, Case{"not a zip", std::string(64, 'z')}}) {
    write(dir() / "bad.zip", c.bytes);
    messages_.answer(2);
    auto done = darh(r, (dir() / "bad.zip").string());
    EXPECT_FALSE(done) << c.what;
    if (!done) {
      EXPECT_NE(done.error().message.find("bad.zip"), std::string::npos) << c.what;
    }
    EXPECT_EQ(folder(dir() / "data"), before) << c.what;
  }
  // Missing archive, or the question answered "Nu": said, nothing touched.
  messages_.answer(2);
  // A missing archive is a successful result holding false, unlike a damaged one, which is an
  // error; hence the two separate checks.
  auto missing = darh(r, (dir() / "nosuch.zip").string());
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);
  messages_.answer(1);
  auto declined = darh(r, archive());
  ASSERT_TRUE(declined);
  EXPECT_FALSE(*declined);
  EXPECT_EQ(folder(dir() / "data"), before);
}

TEST_F(BackupTest, AnEntryOutsideTheFolderIsRefused) {
  int err = 0;
  zip_t* z = zip_open((dir() / "evil.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  static const char kText[] = "x";
  // The good entry comes first on purpose: a restore that checked names while unpacking would
  // already have written ok.dbf, and the last comparison would catch it.
  for (const char* n : {"ok.dbf", "../escaped.dbf"}) {
    // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so
    // kText must live until then.
    zip_source_t* s = zip_source_buffer(z, kText, 1, 0);
    ASSERT_GE(zip_file_add(z, n, s, 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
  const auto before = folder(dir() / "data");
  RestoreEnv r{messages_, (dir() / "data").string() + "/"};
  messages_.answer(2);
  auto done = darh(r, (dir() / "evil.zip").string());
  ASSERT_FALSE(done);
  EXPECT_FALSE(fs::exists(dir() / "escaped.dbf"));
  EXPECT_EQ(folder(dir() / "data"), before);
}

TEST_F(BackupTest, AnUnreadableListMakesNoArchive) {
  BackupEnv b{messages_, (dir() / "data").string()};
  EXPECT_FALSE(arh(b, archive(), (dir() / "root/none.lst").string()));
  EXPECT_FALSE(fs::exists(archive()));
  EXPECT_FALSE(messages_.texts("ww").empty());
  // The fixed sentence is exactly 25 characters long; whatever follows it is left open.
  EXPECT_EQ(messages_.texts("ww").back().substr(0, 25), "Salvarea nu s-a efectuat!");
}

TEST(ArchiveDialogs, SourceAndDestinationFields) {
  lib::ScriptedMessages m;
  ArchiveDialog d;
  m.choose_file("/d/VZ261230.txt");
  EXPECT_FALSE(darhi_dr_v(d, m, "/d/")) << "a name not ending in ZIP sends the focus back";
  m.choose_file("/d/VZ261230.zip");
  EXPECT_TRUE(darhi_dr_v(d, m, "/d/"));
  EXPECT_EQ(d.fpth, "/d/VZ261230.zip");
  EXPECT_TRUE(d.dzarh_enabled);
  d.dr = "A:";
  // Switched on beforehand, so that the floppy branch is seen to switch it off.
  d.dzarh = true;
  EXPECT_TRUE(darhi_dr_v(d, m, "/d/"));
  EXPECT_EQ(d.fpth, "A:\\VZDATE.ZIP");
  EXPECT_FALSE(d.dzarh);
  EXPECT_FALSE(d.dzarh_enabled) << "a floppy never offers the monthly archives";

  ArchiveDialog b;
  m.choose_file("");  // New
  EXPECT_TRUE(arhi_dr_v(b, m, "/d/", *rt::Date::from_ymd(2026, 12, 31)));
  EXPECT_EQ(b.fpth, "/d/VZ261231.ZIP");

  ArchiveDialog z;
  // Stores the current value, false, which the refused password below brings back.
  dzarhwh(z);
  z.dzarh = true;
  dzarhv(z, [] { return false; });
  EXPECT_FALSE(z.dzarh) << "a refused password keeps the option";
  z.dzarh = true;
  dzarhv(z, [] { return true; });
  EXPECT_TRUE(z.dzarh);
}

TEST(BackupNames, TheDefaultNameCarriesTheDay) {
  auto d = rt::Date::from_ymd(2026, 12, 31);
  ASSERT_TRUE(d);
  EXPECT_EQ(default_archive_name(*d), "VZ261231.ZIP");
  EXPECT_EQ(default_archive_name(*d, true), "VQ261231.ZIP");
  EXPECT_EQ(default_archive_name(*d, false, true), "VZDATE.ZIP");
}

}  // namespace
}  // namespace data
