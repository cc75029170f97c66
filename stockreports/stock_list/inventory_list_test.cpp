/*
 * Checks that the inventory groups the stock rows of a small test firm as each code asks, from
 * local tables and from a MariaDB server. Both runs share kCases and the text form made by texts,
 * which holds the two sources to the same rows in the same order. Other tests fill the cursor
 * inventar under a group filter, build place names, and save and read back the remembered choice.
 */
#include "stockreports/stock_list/inventory_list.h"

#include <gtest/gtest.h>

#include "data/sql/routines/test_server_firm.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// "artnr name stoc prun [place]" texts.
std::vector<std::string> texts(const std::vector<InventoryRow>& rows) {
  std::vector<std::string> out;
  // The price is rounded to four decimals before printing, so 2.65625 reads 2.6563; an empty
  // characteristic or place leaves no gap in the text.
  for (const InventoryRow& r : rows)
    out.push_back(std::to_string(r.artnr) + " " + r.dema + (r.cath.empty() ? "" : " " + r.cath) +
                  " " + r.stoc.to_string(0) + " " + r.prun.round(4).to_string(4) +
                  (r.lopa.empty() ? "" : " " + r.lopa));
  return out;
}

// The list firm: CUI 50 (101) holds 15 at 3; SURUB M8 is article 100 (9 at 2.5 and 5 at 3 in
// DEPOZIT, 2 at 2.5 in MAGAZIN) and article 103 (4 at 3.5); DIBLU 104 holds 1 at 2 and -1 at 4 (0
// in all).
const struct {
  const char* code;
  // Whole vectors are compared, so the order counts too. Under "020" article 100 costs (9 * 2.5 +
  // 5 * 3 + 2 * 2.5) / 16 = 2.65625; under "030" article 103 joins it: (42.5 + 4 * 3.5) / 20 =
  // 2.825. DIBLU sums to 0, so its price is the plain average (2 + 4) / 2 = 3.
  std::vector<std::string> rows;
} kCases[] = {
    {"010",
     {"101 CUI 50 15 3.0000 DEPOZIT", "104 DIBLU 1 2.0000 DEPOZIT", "104 DIBLU -1 4.0000 DEPOZIT",
      "102 SCANDURA BRAD 7 1.0000 DEPOZIT", "100 SURUB M8 9 2.5000 DEPOZIT",
      "100 SURUB M8 5 3.0000 DEPOZIT", "100 SURUB M8 2 2.5000 MAGAZIN",
      "103 SURUB M8 4 3.5000 DEPOZIT"}},
    {"020",
     {"101 CUI 50 15 3.0000", "104 DIBLU 0 3.0000", "102 SCANDURA BRAD 7 1.0000",
      "100 SURUB M8 16 2.6563", "103 SURUB M8 4 3.5000"}},
    {"030",
     {"101 CUI 50 15 3.0000", "104 DIBLU 0 3.0000", "102 SCANDURA BRAD 7 1.0000",
      "100 SURUB M8 20 2.8250"}},
    {"040",
     {"101 CUI 50 15 3.0000", "104 DIBLU 0 3.0000", "102 SCANDURA BRAD 7 1.0000",
      "100 SURUB M8 20 2.8250"}},
    {"050", {}},
};

class InventoryLocal : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::write_local(test::list_firm(), dir().string(), s_);
    test::write_local_places(dir().string(), s_);
  }
  rt::Session s_;
};

TEST_F(InventoryLocal, EachCodeGroupsTheStockRows) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  o.set_stz(0);  // the zero row of 105 left out
  for (const auto& c : kCases) {
    lists::LocalListSource src(s_);
    auto r = inventory_rows(src, o, c.code);
    ASSERT_TRUE(r) << c.code << ": " << r.error().message;
    EXPECT_EQ(texts(*r), c.rows) << c.code;
  }
}

TEST_F(InventoryLocal, IntoTheCursorInventar) {
  FltLs o(sql::ServerKind::Native, false, false);
  o.booted = true;
  // The criterion names flt_grup as a parameter, so the group number is looked up when the rows
  // are read; further down a new o.grup is enough to change the result.
  o.grup = 2;
  o.flx_check(true, "grupa", "nm.grup = ?flt_grup");
  lists::LocalListSource src(s_);
  auto has = vzele_inventar(s_, src, o, "020");
  ASSERT_TRUE(has) << has.error().message;
  EXPECT_TRUE(*has);
  rt::WorkArea* a = s_.area(kInventoryCursor);
  ASSERT_TRUE(a);
  // LEMN: SCANDURA (7) and AMBALAJ with its zero row.
  EXPECT_EQ(a->reccount(), 2u);
  o.grup = 9;
  // Finding no rows is a successful result that holds false, not an error.
  auto none = vzele_inventar(s_, src, o, "020");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(InventoryPlace, NameOrTypeAndCode) {
  EXPECT_EQ(inventory_place("c", 15, ""), "[C15]");
  // A name of blanks counts as none, and an empty type leaves just the code in the brackets.
  EXPECT_EQ(inventory_place("", 12, "  "), "[12]");
  EXPECT_EQ(inventory_place("", 1, "DEPOZIT "), "DEPOZIT");
}

class InventoryChoiceFile : public tst::TempDirTest {};

TEST_F(InventoryChoiceFile, RdmemTakesTheRememberedRowOrTheFirst) {
  const std::vector<lists::ListDefinition> liste = {
      {"lc_re", "010", "", "Receptii", "", "lre"},
      {"inventar", "010", "", "Inventar pe gestiuni", "", "lisinv1"},
      {"inventar ", "020", "", "Inventar pe articole", "", "lisinv2"}};
  const auto defs = inventory_definitions(liste);
  // The lc_re row drops out and the host with a trailing blank stays, so the positions returned
  // below count within defs, not liste.
  ASSERT_EQ(defs.size(), 2u);
  const std::string ppath = dir().string() + "/";
  InventoryChoice c;
  EXPECT_EQ(rdmem_inventar(ppath, defs, c), 0);
  EXPECT_EQ(c.li_cod, "010");
  EXPECT_EQ(c.li_tip, "Inventar pe gestiuni");
  ASSERT_TRUE(save_inventory_choice(ppath, {"Inventar pe articole", "020"}));
  EXPECT_TRUE(inventory_options_exist(ppath));
  EXPECT_TRUE(std::filesystem::exists(dir() / "winventar.mem"));
  InventoryChoice again;
  EXPECT_EQ(rdmem_inventar(ppath, defs, again), 1);
  EXPECT_EQ(again.li_cod, "020");
  // A remembered code no row has: the first definition.
  ASSERT_TRUE(save_inventory_choice(ppath, {"Vechi", "090"}));
  InventoryChoice gone;
  EXPECT_EQ(rdmem_inventar(ppath, defs, gone), 0);
  EXPECT_EQ(gone.li_cod, "010");
  // The file still holds code 090 here, but without definitions there is no first row to fall back
  // on.
  EXPECT_EQ(rdmem_inventar(ppath, {}, gone), -1);
}

class MariaDbInventory : public tst::TempDirTest {
 protected:
  void SetUp() override { test::write_server_list_firm(db_); }
  sql::test::ServerFirm db_{sql::test::server_profile(), false, true};
};

TEST_F(MariaDbInventory, TheSameRowsAsLocalTables) {
  FltLs o(sql::ServerKind::Mysql, false, false);
  o.booted = true;
  o.set_stz(0);
  for (const auto& c : kCases) {
    lists::ServerListSource src(db_.connection());
    auto r = inventory_rows(src, o, c.code);
    ASSERT_TRUE(r) << c.code << ": " << r.error().message;
    EXPECT_EQ(texts(*r), c.rows) << c.code;
  }
}

}  // namespace
}  // namespace stock
