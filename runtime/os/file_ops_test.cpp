#include "runtime/os/file_ops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "runtime/os/path_map.h"
#include "testing/temp_dir.h"

namespace rt::os {
namespace {

namespace fs = std::filesystem;

class FileOpsTest : public tst::TempDirTest {
 protected:
  void put(const std::string& rel, const std::string& text = "x") {
    fs::create_directories((dir() / rel).parent_path());
    std::ofstream(dir() / rel, std::ios::binary) << text;
  }
  std::string d(const std::string& rel = {}) const {
    return rel.empty() ? dir().string() : file(rel);
  }
  // Sets the last write to a local date and time.
  void stamp(const std::string& rel, int y, int mo, int day, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const timespec t{std::mktime(&tm), 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, file(rel).c_str(), times, 0), 0);
  }
  std::vector<std::string> names(const std::string& pattern, std::string_view attrs = {}) {
    std::vector<std::string> out;
    for (const DirEntry& e : list(pattern, attrs)) out.push_back(e.name);
    return out;
  }
};

TEST_F(FileOpsTest, ListsMatchesOfAPatternWithoutRegardToCase) {
  for (const char* n :
       {"AH202401.ZIP", "ah202402.zip", "AH2024.ZIP", "tran.DBF", "Tran.fpt", ".hidden.dbf"})
    put(n);
  put("slot7/a.txt");
  using V = std::vector<std::string>;
  struct Case {
    std::string pattern, attrs;
    V names;
  } cases[] = {
      {"AH??????.ZIP", "", {"AH202401.ZIP", "ah202402.zip"}},
      {"tran.*", "", {"tran.DBF", "Tran.fpt"}},
      {"*.dbf", "", {"tran.DBF"}},
      {"*.dbf", "H", {".hidden.dbf", "tran.DBF"}},
      {"slot*", "", {}},
      {"slot*", "D", {"slot7"}},
      {"nothing*", "D", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(d(c.pattern), c.attrs), c.names) << c.pattern << " " << c.attrs;
  }
  const V with_dots = names(d("*.*"), "D");
  EXPECT_EQ(with_dots.front(), ".");
  EXPECT_EQ(with_dots[1], "..");
  EXPECT_TRUE(names(d("missing/*.*")).empty());
  EXPECT_EQ(list(d(".HIDDEN.DBF"), "h").at(0).attributes, "AH...");
}

TEST_F(FileOpsTest, ListingRowsCarrySizeLocalTimeAndAttributes) {
  put("a.txt", "hello");
  put("sub/b.txt");
  stamp("a.txt", 2024, 3, 9, 7, 5, 30);
  fs::permissions(dir() / "a.txt",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto rows = list(d("*"), "D");
  ASSERT_EQ(rows.size(), 4u);
  const DirEntry& a = rows[2];
  EXPECT_EQ(a.name, "a.txt");
  EXPECT_EQ(a.size, 5u);
  EXPECT_EQ(a.written, (FileTime{2024, 3, 9, 7, 5, 30}));
  EXPECT_EQ(a.attributes, ::geteuid() == 0 ? "A...." : "A.R..");  // root may write anything
  EXPECT_EQ(rows[3].attributes, "....D");
  auto t = last_write(d("a.txt"));
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (FileTime{2024, 3, 9, 7, 5, 30}));
  EXPECT_EQ(last_write(d("none.txt")).error().number, err::kFileNotFound);
}

TEST_F(FileOpsTest, ExistenceOfFilesAndFoldersThroughTheMappedPath) {
  put("Data/TRAN.DBF");
  const std::string root = d() + "\\";
  EXPECT_TRUE(file_exists(map_path(root + "data\\tran.dbf")));
  EXPECT_FALSE(file_exists(map_path(root + "data")));
  EXPECT_TRUE(folder_exists(map_path(root + "DATA")));
  EXPECT_FALSE(folder_exists(map_path(root + "data\\tran.dbf")));
  EXPECT_FALSE(file_exists(map_path(root + "data\\none.dbf")));
}

TEST_F(FileOpsTest, WholeFilesReadWriteAndAppendBytes) {
  const std::string f = d("w.bin");
  const std::string bytes("a\0b\r\n\xE2", 6);
  EXPECT_EQ(*write_whole(f, bytes), 6u);
  EXPECT_EQ(*write_whole(f, "zz", true), 2u);
  EXPECT_EQ(*read_whole(f), bytes + "zz");
  EXPECT_EQ(*write_whole(f, ""), 0u);
  EXPECT_EQ(*read_whole(f), "");
  EXPECT_EQ(read_whole(d("none")).error().number, err::kFileNotFound);
  EXPECT_FALSE(write_whole(d("no/such/folder.txt"), "x"));
}

TEST_F(FileOpsTest, CopyFileWithWildcardsRenamesByThePattern) {
  put("vz0.dbf", "table");
  put("VZ0.FPT", "memo");
  put("vz0.cdx", "index");
  put("other.dbf");
  stamp("vz0.dbf", 2023, 1, 2, 3, 4, 5);
  auto n = copy_files(d("vz0.*"), d("vz.*"));
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 3);
  EXPECT_EQ(*read_whole(d("vz.dbf")), "table");
  EXPECT_EQ(*read_whole(d("vz.fpt")), "memo");  // new names are lower-case
  EXPECT_EQ(*last_write(d("vz.dbf")), (FileTime{2023, 1, 2, 3, 4, 5}));

  fs::create_directory(dir() / "Back");
  EXPECT_EQ(*copy_files(d("*.dbf"), map_path(d() + "\\back")), 3);
  EXPECT_TRUE(file_exists(d("Back/other.dbf")));
  EXPECT_EQ(*copy_files(d("vz.dbf"), d("single.dbf")), 1);
  EXPECT_EQ(copy_files(d("none.dbf"), d("x.dbf")).error().number, err::kFileNotFound);
  EXPECT_EQ(*copy_files(d("none*.dbf"), d("x.dbf")), 0);
  EXPECT_FALSE(copy_files(d("vz.dbf"), d("vz.dbf")));
}

TEST_F(FileOpsTest, CopyOverwritesAnExistingTargetInItsOwnCase) {
  put("a.txt", "new");
  put("B.TXT", "old");
  EXPECT_EQ(*copy_files(d("a.txt"), map_path(d() + "/b.txt")), 1);
  EXPECT_EQ(*read_whole(d("B.TXT")), "new");
  EXPECT_FALSE(file_exists(d("b.txt")));
}

TEST_F(FileOpsTest, FastCopySkipsFilesOfEqualSizeAndTime) {
  put("src/t.dbf", "aaaa");
  put("src/t.fpt", "bbbb");
  fs::create_directory(dir() / "dst");
  EXPECT_EQ(*copy_files(d("src/t.*"), d("dst"), CopyMode::SkipUpToDate), 2);
  // The target changed but kept size and time: the fast copy leaves it, a full one does not.
  put("dst/t.dbf", "XXXX");
  fs::last_write_time(dir() / "dst/t.dbf", fs::last_write_time(dir() / "src/t.dbf"));
  EXPECT_EQ(*copy_files(d("src/t.*"), d("dst"), CopyMode::SkipUpToDate), 0);
  EXPECT_EQ(*read_whole(d("dst/t.dbf")), "XXXX");
  stamp("src/t.fpt", 2030, 1, 1, 0, 0, 0);
  EXPECT_EQ(*copy_files(d("src/t.*"), d("dst"), CopyMode::SkipUpToDate), 1);
  EXPECT_EQ(*copy_files(d("src/t.*"), d("dst")), 2);
  EXPECT_EQ(*read_whole(d("dst/t.dbf")), "aaaa");
}

TEST_F(FileOpsTest, RenameRefusesAnExistingTarget) {
  put("a.dbf", "a");
  put("a.fpt", "m");
  put("b.txt", "b");
  EXPECT_EQ(*rename_files(d("a.*"), d("c.*")), 2);
  EXPECT_EQ(*read_whole(d("c.fpt")), "m");
  EXPECT_FALSE(file_exists(d("a.dbf")));
  EXPECT_EQ(rename_files(d("b.txt"), d("c.dbf")).error().number, err::kFileExists);
  EXPECT_EQ(rename_files(d("none.txt"), d("z.txt")).error().number, err::kFileNotFound);
  EXPECT_EQ(*read_whole(d("b.txt")), "b");
}

TEST_F(FileOpsTest, EraseRemovesEveryMatch) {
  for (const char* n : {"tmp1.dbf", "TMP2.DBF", "tmp1.fpt", "keep.dbf"}) put(n);
  EXPECT_EQ(*erase_files(d("tmp?.dbf")), 2);
  EXPECT_EQ(names(d("*")), (std::vector<std::string>{"keep.dbf", "tmp1.fpt"}));
  EXPECT_EQ(*erase_files(d("tmp*.dbf")), 0);
  EXPECT_EQ(erase_files(d("gone.dbf")).error().number, err::kFileNotFound);
  EXPECT_EQ(*erase_files(d("keep.dbf")), 1);
}

TEST_F(FileOpsTest, FoldersAreMadeAndRemovedOnlyWhenEmpty) {
  EXPECT_TRUE(make_folder(d("a/b/c")));
  EXPECT_TRUE(folder_exists(d("a/b/c")));
  EXPECT_EQ(make_folder(d("a/b")).error().number, err::kFileExists);
  put("a/b/f.txt");
  EXPECT_TRUE(remove_folder(d("a/b/c")));
  EXPECT_FALSE(remove_folder(d("a/b")));
  EXPECT_EQ(remove_folder(d("a/none")).error().number, err::kInvalidPath);
}

}  // namespace
}  // namespace rt::os
