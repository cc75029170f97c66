#include "stockreports/stock_list/stock_list_layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "stockreports/stock_list/stock_list_filter.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

namespace fs = std::filesystem;

// A fresh local installation: the data folder holds its tables but no database container
// and the report folder has no subfolder of the lists yet. The first stock list makes both,
// and its statement runs.
TEST(StockListRun, AFreshLocalInstallationListsItsStock) {
  tst::TempDir root, data, reports;
  std::ofstream(root.path() / "vz0.dbc") << "container";
  rt::Session s;
  test::write_local(test::list_firm(), data.path().string(), s);
  test::write_local_places(data.path().string(), s);
  ASSERT_FALSE(fs::exists(data.path() / "vz.dbc"));
  auto folder = prepare_local_run(data.path().string() + "/", root.path().string() + "/",
                                  reports.path().string());
  ASSERT_TRUE(folder) << folder.error().message;
  EXPECT_EQ(*folder, reports.path().string() + "/_issqs");
  EXPECT_TRUE(fs::exists(data.path() / "vz.dbc"));
  for (const char* name : kStockListLayouts) {
    EXPECT_TRUE(fs::exists(fs::path(*folder) / (std::string(name) + ".rlx"))) << name;
    EXPECT_FALSE(stock_list_layout(name).empty()) << name;
  }
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  lists::LocalListSource src(s);
  auto rows = src.select(o.scmd(), *o.condition());
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(rows->rows.size(), 9u);
  // A firm's own layout stays.
  std::ofstream(fs::path(*folder) / "listoc.rlx") << "own";
  ASSERT_TRUE(prepare_local_run(data.path().string() + "/", root.path().string() + "/",
                                reports.path().string()));
  std::ifstream kept(fs::path(*folder) / "listoc.rlx");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "own");
}

// Every layout the report choice names is shipped.
TEST(StockListRun, EveryChosenReportHasItsLayout) {
  for (const char* pvar : {"", "a", "av", "ia", "ik"})
    for (int bits = 0; bits < 4; ++bits) {
      PrintChoice c;
      c.fr = bits & 1;
      c.ce = bits & 2;
      c.pvar = pvar;
      EXPECT_FALSE(stock_list_layout(stock_report(c)).empty()) << pvar << bits;
    }
}

}  // namespace
}  // namespace stock
