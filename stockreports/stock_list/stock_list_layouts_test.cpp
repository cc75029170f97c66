#include "stockreports/stock_list/stock_list_layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "output/report_runner.h"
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

// The layouts print ls; "numai marcate" prints the marked rows only, none without marks.
// Each layout over its variant's cursor (ls of a firm of variant "ia" for the two that print
// prvp).
void fill_ls(rt::Session& s, const std::string& folder, bool ia) {
  test::BalanceFirm firm = test::list_firm();
  firm.ia = ia;
  test::write_local(firm, folder, s);
  test::write_local_places(folder, s);
  FltLs o(sql::ServerKind::Native, false, ia);
  o.booted = true;
  lists::LocalListSource src(s);
  auto rows = src.select(o.scmd(), *o.condition());
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_TRUE(s.create_cursor("ls", o.schema()));
  for (size_t i = 0; i < rows->rows.size(); ++i) {
    rt::NameValues v;
    for (size_t c = 0; c < rows->columns.size(); ++c)
      if (!rows->rows[i][c].is_null()) v.push_back({rows->columns[c].name, rows->rows[i][c]});
    ASSERT_TRUE(s.insert_into("ls", v));
  }
}

TEST(StockListRun, LayoutsPrintTheListAndOnlyTheMarkedRows) {
  tst::TempDir data, data_ia;
  rt::Session s, s_ia;
  fill_ls(s, data.path().string(), false);
  fill_ls(s_ia, data_ia.path().string(), true);
  output::ModuleFunctions f =
      [](const rt::ExternalCall& c) -> std::optional<rt::Result<rt::Value>> {
    if (c.name == "datx") return rt::Value::date(test::d("2026-01-20").date());
    if (c.name == "lspvft") return rt::Value::numeric(rt::Decimal(1));
    if (c.name == "g11" || c.name == "g12") return rt::Value::logical(false);
    return std::nullopt;
  };
  auto text_of = [](const output::Pages& p) {
    std::string all;
    for (const output::Page& page : p.pages)
      for (const output::PageText& t : page.texts) all += t.text + "|";
    return all;
  };
  for (const char* name : kStockListLayouts) {
    SCOPED_TRACE(name);
    auto layout = output::ReportLayout::parse(stock_list_layout(name), name);
    ASSERT_TRUE(layout) << layout.error().message;
    rt::Session& session = std::string_view(name).ends_with("ia") ? s_ia : s;
    ASSERT_TRUE(session.select("ls"));
    auto all = output::run_report(session, *layout, "", f);
    ASSERT_TRUE(all) << all.error().message;
    EXPECT_EQ(all->rows, 9);
    EXPECT_NE(text_of(all->pages).find("20.01.2026"), std::string::npos) << text_of(all->pages);
    EXPECT_NE(text_of(all->pages).find("15.000"), std::string::npos) << text_of(all->pages);
    ASSERT_TRUE(session.select("ls"));
    auto none = output::run_report(session, *layout, "FOR DELETED()", f);
    ASSERT_TRUE(none) << none.error().message;
    EXPECT_EQ(none->rows, 0) << "no marks: an empty report";
  }
  // Two rows marked: only they print.
  rt::WorkArea* ls = s.area("ls");
  for (int32_t r : {2, 5}) {
    ASSERT_TRUE(ls->go(r));
    ASSERT_TRUE(ls->delete_records(rt::Scope::record(r)));
  }
  auto layout = output::ReportLayout::parse(stock_list_layout("listoc"), "listoc");
  ASSERT_TRUE(layout);
  ASSERT_TRUE(s.select("ls"));
  auto marked = output::run_report(s, *layout, "FOR DELETED()", f);
  ASSERT_TRUE(marked) << marked.error().message;
  EXPECT_EQ(marked->rows, 2);
}

}  // namespace
}  // namespace stock
