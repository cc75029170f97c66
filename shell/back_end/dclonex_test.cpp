#include "shell/back_end/dclonex.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace shell {
namespace {

TEST(Dclonex, PreparesEachCopyAndLogsTheExportsWithTheirTimesAndTheFolderSize) {
  tst::TempDir d;
  const std::string in = d.path().string() + "/";
  std::ofstream(d.file("stale.csv")) << "old";
  std::vector<std::string> calls, log;
  double now = 100;
  Dclonex x(
      [&](Dclonei& item, const std::string& options) -> rt::Result<bool> {
        calls.push_back(item.alias + options);
        if (options.ends_with("/0") && item.alias != "gol") item.holder.statement = "export";
        if (options.ends_with("/1")) {
          now += 1.5;
          std::ofstream(in + item.alias + ".csv") << std::string(1048576, 'x');
        }
        return true;
      },
      [&](const std::string& line) { log.push_back(line); }, [&] { return now; });
  ASSERT_TRUE(x.addx("STOC", "stoc", "alp", in, in, "/srv/", "/nomemo"));
  ASSERT_TRUE(x.addx("FISDOC", "gol", "", in, in, "/srv/", ""));
  ASSERT_TRUE(x.addx("TRAN", "tran", "", in, in, "/srv/", ""));
  ASSERT_TRUE(x.addx("STOC", "STOC", "alp", in, in, "/srv/", ""));  // replaces the first
  ASSERT_EQ(x.items().size(), 3u);
  EXPECT_EQ(x.items()[0]->options, "");
  ASSERT_TRUE(x.outfiles());
  EXPECT_EQ(calls, (std::vector<std::string>{"stoc/nomemo/0", "gol/0", "tran/0", "STOC/0", "STOC/1",
                                             "tran/1"}));
  EXPECT_EQ(log, (std::vector<std::string>{" > STOC.csv\t1.500 sec", "         gol.csv\t - ",
                                           " > tran.csv\t1.500 sec", "3 files\t\t3.000 sec",
                                           "Total:\t2.00 Mb"}));
  EXPECT_DOUBLE_EQ(x.tout, 3.0);
  EXPECT_DOUBLE_EQ(x.item("tran")->seco1, 1.5);
  EXPECT_FALSE(std::filesystem::exists(d.file("stale.csv")));
}

TEST(Dclonex, AFailedPreparationOrExportIsTheCallersError) {
  tst::TempDir d;
  std::vector<std::string> log;
  Dclonex x(
      [](Dclonei& item, const std::string& options) -> rt::Result<bool> {
        if (item.alias == "bad") return rt::Error(rt::err::kFileNotFound, "bad.csv nu a venit");
        if (options.ends_with("/0")) item.holder.statement = "export";
        if (options.ends_with("/1"))
          return rt::Error(rt::err::kFileNotFound, "lipsa " + item.alias);
        return true;
      },
      [&](const std::string& line) { log.push_back(line); });
  auto bad = x.addx("X", "bad", "", d.path().string() + "/", d.path().string() + "/", "", "");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(x.items().empty());
  ASSERT_TRUE(x.addx("STOC", "stoc", "", d.path().string() + "/", d.path().string() + "/", "", ""));
  auto out = x.outfiles();
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message, "lipsa stoc");
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace shell
