#include "shell/back_end/print_settings_repos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <tuple>

#include "testing/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(Unaliased, RemovesTheLineHeaderAndArticleAliasesWhereTheyBeginAName) {
  const std::pair<const char*, const char*> cases[] = {
      {"tran.cant*fma.pret", "cant*pret"},   {"FISDOC.data", "data"},
      {"TRAN.no+ctran.no", "no+ctran.no"},   {"Tran.no", "Tran.no"},
      {"STR(fisdoc.nrdo,7)", "STR(nrdo,7)"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(unaliased(in), out) << in;
}

class CheckRepos : public tst::TempDirTest {
 protected:
  void report(const fs::path& path, std::vector<std::tuple<int, std::string>> objects) {
    rt::Session s;
    auto r = s.create_table(path.string(), {{"objtype", 'N', 2}, {"expr", 'M'}});
    ASSERT_TRUE(r) << r.error().message;
    for (const auto& [type, expr] : objects)
      ASSERT_TRUE((*r)->append_blank() && (*r)->replace({{"objtype", rt::Value::numeric(type)},
                                                         {"expr", rt::Value::memo(expr)}}));
    s.close_all();
  }
  std::vector<std::string> exprs(const fs::path& path) {
    rt::Session s;
    std::vector<std::string> out;
    auto a = s.use(path.string());
    EXPECT_TRUE(a) << a.error().message;
    if (!a) return out;
    EXPECT_TRUE((*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      out.push_back((*a)->value("expr")->text());
      return true;
    }));
    return out;
  }
  rt::Session session;
};

TEST_F(CheckRepos, CopiesRecentReportsPatchedAndPointsTheFolderToTheCopies) {
  const fs::path r = dir() / "_REPOI.W";
  fs::create_directories(r);
  report(r / "LISFV.frx", {{8, "tran.cant*fma.pret"}, {18, "FISDOC.data"}, {5, "tran.no"}});
  report(r / "fact.frx", {{8, "tran.cant"}});
  report(r / "old.frx", {{8, "tran.cant"}});
  fs::last_write_time(r / "old.frx",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
  report(r / "contract.dbf", {{1, "x"}});
  std::string rpath = r.string() + "/";
  int told = 0;
  ASSERT_TRUE(checkrepos(session, rpath, "_ISSQS", true, [&](int done, int total) {
    told = done;
    EXPECT_EQ(total, 3);
  }));
  EXPECT_EQ(told, 3);
  const fs::path q = r / "_issqs";  // new folders are made in lower case
  EXPECT_EQ(rpath, r.string() + "/_ISSQS\\");
  EXPECT_EQ(exprs(q / "lisfv.frx"), (std::vector<std::string>{"cant*pret", "data", "tran.no"}));
  EXPECT_EQ(exprs(q / "fact.frx"), (std::vector<std::string>{"tran.cant"}));  // not a listing
  EXPECT_TRUE(fs::exists(q / "lisfv.frt"));
  EXPECT_FALSE(fs::exists(q / "old.frx"));
  EXPECT_TRUE(fs::exists(q / "contract.dbf") && fs::exists(q / "contract.fpt"));

  report(q / "lisfv.frx", {{8, "kept as it is"}});  // a copy already there is not made again
  ASSERT_TRUE(checkrepos(session, rpath, "_ISSQS", true));
  EXPECT_EQ(rpath, r.string() + "/_ISSQS\\");
  EXPECT_EQ(exprs(q / "lisfv.frx"), (std::vector<std::string>{"kept as it is"}));
}

TEST_F(CheckRepos, PatchingIsForListingReportsOnTheServerBackEndOnly) {
  report(dir() / "lisav.frx", {{8, "tran.cant"}});
  ASSERT_TRUE(patchrepo(session, (dir() / "lisav.frx").string(), false));
  EXPECT_EQ(exprs(dir() / "lisav.frx"), (std::vector<std::string>{"tran.cant"}));
  ASSERT_TRUE(patchrepo(session, (dir() / "lisav.frx").string(), true));
  EXPECT_EQ(exprs(dir() / "lisav.frx"), (std::vector<std::string>{"cant"}));
  auto missing = patchrepo(session, (dir() / "lisnone.frx").string(), true);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("lisnone.frx"), std::string::npos);
}

}  // namespace
}  // namespace shell
