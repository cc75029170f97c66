#include "lib/environment/open_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

std::string read(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class OpenTablesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    auto t = rt::dbf::Table::create(file("artic.dbf"), {{"cod", 'C', 5, 0}});
    ASSERT_TRUE(t.is_ok());
    rt::dbf::Record r = (*t)->blank();
    ASSERT_TRUE((*t)->append(r).is_ok());
    t->reset();
    for (int n : {1, 3}) sessions_[n] = std::make_unique<rt::Session>();
    lookup_ = [this](int n) -> rt::Session* {
      auto it = sessions_.find(n);
      return it == sessions_.end() ? nullptr : it->second.get();
    };
  }
  std::map<int, std::unique_ptr<rt::Session>> sessions_;
  SessionLookup lookup_;
};

TEST_F(OpenTablesTest, UsedxGivesTheFirstSessionWithTheFileOpen) {
  EXPECT_EQ(usedx(lookup_, dir().string(), "artic"), 0);
  rt::UseOptions o;
  o.alias = "art2";
  ASSERT_TRUE(sessions_[3]->use(file("artic.dbf"), o).is_ok());
  EXPECT_EQ(usedx(lookup_, dir().string(), "artic"), 3);
  EXPECT_EQ(usedx(lookup_, dir().string(), "ARTIC.DBF"), 3);
  EXPECT_EQ(usedx(lookup_, dir().string(), "other"), 0);
  ASSERT_TRUE(sessions_[1]->use(file("artic.dbf")).is_ok());
  EXPECT_EQ(usedx(lookup_, dir().string() + "/", "artic.dbf"), 1);
}

TEST_F(OpenTablesTest, WdbfListsAliasesFilesAndCounts) {
  rt::Session& s = *sessions_[3];
  ASSERT_TRUE(s.use(file("artic.dbf")).is_ok());
  ASSERT_TRUE(s.create_cursor("tmp", "x N(2)").is_ok());
  std::filesystem::path opened;
  OpenTablesOutput out{dir(), [&](const std::filesystem::path& p) { opened = p; }};
  ASSERT_TRUE(wdbf(lookup_, out, 3).is_ok());
  EXPECT_EQ(opened, dir() / "wdbf3.txt");
  const std::string path = s.area("artic")->dbf();
  EXPECT_EQ(read(dir() / "wdbf3.txt"), "ARTIC\t" + path + "\nTMP\t\n");
  ASSERT_TRUE(wdbf1(lookup_, out, 3).is_ok());
  EXPECT_EQ(read(dir() / "wdbf13.txt"), "ARTIC\t" + path + "\t1\nTMP\t\t0\n");
  EXPECT_FALSE(wdbf(lookup_, out, 2).is_ok());
}

}  // namespace
}  // namespace lib
