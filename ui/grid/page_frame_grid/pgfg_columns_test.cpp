/*
 * Checks the column rules on plain values, with no grid, widget or table. The first test feeds
 * fillarray a sequence of rows and reads back the rows and the source list. The second runs a
 * table of declarations and contexts through pgfg_binding, and the third looks up base keys by
 * alias.
 */
#include "ui/grid/page_frame_grid/pgfg_columns.h"

#include <gtest/gtest.h>

namespace grid {
namespace {

// The width matters to none of these rules, so it may be left out; the last three members of the
// row stay false or empty.
ColumnRow row(std::string alias, std::string source, std::string caption, int width = 0) {
  return {std::move(alias), std::move(source), std::move(caption), width, false, {}, {}};
}

TEST(PgfgColumnsTest, EmptyAliasesMeanTheGridSourceListedOnceWhateverTheCase) {
  PgfgColumns a;
  a.fillarray(row("", "artnr", "artnr", 60), "", "fismat");
  a.fillarray(row("", "denu", "denu", 90), "", "fismat");
  a.fillarray(row("Tran", "cant", "cant", 50), "", "fismat");
  a.fillarray(row("TRAN", "pret", "pret", 50), "", "fismat");
  a.fillarray(row("<>", "nm.cant*2", "dublu", 50), "", "fismat");
  // The first spelling wins: "Tran" is kept and "TRAN" matches it, while the "<>" row adds
  // nothing.
  EXPECT_EQ(a.sources(), (std::vector<std::string>{"fismat", "Tran"}));
  EXPECT_EQ(a[0].alias, "");  // declared before the frame's Init: its own source
  // Once the declared alias is known, an empty alias takes it.
  a.fillarray(row("", "grup", "grup", 30), "fmdc", "fmdc");
  // Index 5 is the sixth row; the five declared earlier keep the alias they were given.
  EXPECT_EQ(a[5].alias, "fmdc");
}

TEST(PgfgColumnsTest, TheControlSourceOfANewColumnByGridType) {
  struct Case {
    ColumnRow row;
    BindingContext c;
    ColumnBinding want;
  };
  // Each entry holds the row, then type, server flag, mode and grid source, then the expected
  // source and field. The same fisdoc row appears under types 1 and 3: its own alias qualifies the
  // field in the first, the grid's source "_pg1" in the second.
  const Case cases[] = {
      // type 1, server, "no11": by caption when it differs from the field
      {row("tran", "PRUN", "kprun"), {1, true, "no11", "v_tran"}, {"v_tran.kprun", "kprun"}},
      {row("tran", "cant", "CANT"), {1, true, "no11-a2scmd", "v_tran"}, {"v_tran.cant", "cant"}},
      {row("<[N(10,3)]>", "a*b", "val"), {1, true, "", "v_tran"}, {"v_tran.val", "val"}},
      {row("", "denu", "denu"), {1, false, "", "fismat"}, {"denu", "denu"}},
      {row("<>", "nm.cant*2", "d"), {1, false, "", "fismat"}, {"nm.cant*2", "cant*2"}},
      {row("", "this.parent.x", "x"), {1, false, "", "fismat"}, {"", "parent.x", true}},
      {row("fisdoc", "dtdo", "data"), {1, false, "", "tran"}, {"fisdoc.dtdo", "dtdo"}},
      {row("fisdoc", "dtdo", "data"), {3, false, "", "_pg1"}, {"_pg1.dtdo", "dtdo"}},
      {row("kstoc", "PRUN", "kprun"), {3, false, "", "_pg1"}, {"_pg1.kprun", "kprun"}},
      {row("<>", "tr.cant*2", "dublu"), {3, false, "", "_pg1"}, {"_pg1.dublu", "dublu"}},
      {row("tran", "tr.cant", "cant"), {4, false, "", "_pg1"}, {"tr.cant", "cant"}},
  };
  for (const Case& k : cases) {
    const ColumnBinding got = pgfg_binding(k.row, k.c);
    EXPECT_EQ(got.source, k.want.source) << k.row.source << " type " << k.c.grid_type;
    EXPECT_EQ(got.fld, k.want.fld) << k.row.source;
    EXPECT_EQ(got.unbound, k.want.unbound) << k.row.source;
  }
}

TEST(PgfgColumnsTest, TheKeysOfTheDeclaredAlias) {
  // The alias is matched without case. Dereferencing the result relies on a key being found, so an
  // alias without one belongs with the EXPECT_FALSE checks below.
  EXPECT_EQ(pgfg_base_key("FISMAT", "tk", "k")->grspkey, "artnr");
  EXPECT_EQ(pgfg_base_key("dfur", "tk", "k")->grsptag, "codi");
  EXPECT_EQ(pgfg_base_key("agenti", "tk", "k")->grspkey, "cod");
  // For fisdoc the key expression is the caller's `tk`, handed through unchanged.
  EXPECT_EQ(pgfg_base_key("fisdoc", "TKEY", "k")->grspkey, "TKEY");
  EXPECT_EQ(pgfg_base_key("fisdoc", "TKEY", "k")->grsptag, "ffn");
  EXPECT_EQ(pgfg_base_key("kstoc", "tk", "SKEY")->grsptag, "alp");
  EXPECT_FALSE(pgfg_base_key("lopa", "tk", "k"));
  EXPECT_FALSE(pgfg_base_key("valuta", "tk", "k"));
}

}  // namespace
}  // namespace grid
