#include "runtime/os/path_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

namespace rt::os {
namespace {

class PathMapTest : public tst::TempDirTest {
 protected:
  void touch(const std::string& rel) {
    std::filesystem::create_directories((dir() / rel).parent_path());
    std::ofstream(dir() / rel).put('x');
  }
};

TEST_F(PathMapTest, MapsEachComponentWhateverItsCase) {
  touch("Querys/traut/TRAN.DBF");
  touch("data/lower.dbf");
  const std::string tara = "\305\243ar\304\203.txt", TARA = "\305\242AR\304\202.TXT";
  touch("Querys/" + tara);
  const std::string d = dir().string();
  struct Case {
    std::string in, out;
  } cases[] = {
      {d + "\\querys\\TRAUT\\tran.dbf", d + "/Querys/traut/TRAN.DBF"},
      {d + "/QUERYS/traut/Tran.Dbf", d + "/Querys/traut/TRAN.DBF"},
      {d + "\\DATA\\LOWER.DBF", d + "/data/lower.dbf"},
      {d + "\\DATA\\NEW\\NOU.DBF", d + "/data/new/nou.dbf"},
      {d + "/Querys/NewTable.DBF", d + "/Querys/newtable.dbf"},
      {d + "/QUERYS/" + TARA, d + "/Querys/" + tara},
  };
  for (const auto& c : cases) EXPECT_EQ(map_path(c.in), c.out) << c.in;
}

TEST_F(PathMapTest, DriveLettersGoThroughTheMap) {
  touch("Firma/Date/TRAN.DBF");
  const std::string d = dir().string();
  DriveMap drives;
  drives.set('F', d + "/Firma");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"f:\\date\\tran.dbf", d + "/Firma/Date/TRAN.DBF"},
      {"F:date\\Tran.dbf", d + "/Firma/Date/TRAN.DBF"},
      {"F:\\", d + "/Firma"},
      {"F:\\NOU\\X.TXT", d + "/Firma/nou/x.txt"},
      // A letter without an entry reads the rest from the root.
      {"Q:" + d + "\\firma\\date", d + "/Firma/Date"},
      {"f:\\date\\*.DBF", d + "/Firma/Date/*.dbf"},
  };
  for (const auto& c : cases) EXPECT_EQ(map_path(c.in, drives), c.out) << c.in;
}

TEST_F(PathMapTest, SiblingFindsAnExistingFileOrFollowsTheTablesCase) {
  touch("A.DBF");
  touch("a.fpt");
  touch("b.dbf");
  const std::string d = dir().string() + "/";
  EXPECT_EQ(sibling(d + "A.DBF", ".fpt"), d + "a.fpt");
  EXPECT_EQ(sibling(d + "A.DBF", ".cdx"), d + "A.CDX");
  EXPECT_EQ(sibling(d + "b.dbf", ".FPT"), d + "b.fpt");
}

}  // namespace
}  // namespace rt::os
