/*
 * Checks the statement builder through the exact texts it writes. Most tests hand declaration rows
 * to build(), which runs pgfg_mksqls into a Built, and then compare the whole statement or single
 * clauses with the expected text. Blanks, commas and letter case therefore count: a change of
 * spacing in the builder shows up here. No database is needed, since field widths come from small
 * functions and messages are gathered by a scripted object.
 */
#include "ui/grid/page_frame_grid/pgfg_sql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"

namespace grid {
namespace {

// The price is written in 14 positions, the number that the narrow-key test sets field widths
// against. The other two fields stand outside STR and are not measured.
constexpr std::string_view kMk = "m.gest+m.artnr+STR(m.pret,14,4)";
// The number takes 7 positions because most tests give no field widths, and 7 is the least the
// builder uses.
const std::string kDocKey =
    "left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7)";

struct Built {
  SqlParts parts;
  std::vector<std::string> left_out;
  lib::ScriptedMessages msgs;
};

// Gives its result through out because ASSERT_TRUE returns from the function it stands in and so
// needs one that returns void. A failure ends this helper and not the test that called it.
void build(Built& out, const std::vector<PgfgRow>& rows, std::string_view grsource,
           bool wher_join = false, FieldWidth widths = {}) {
  out.parts.wher_join = wher_join;
  auto r = pgfg_mksqls(out.parts, rows, {grsource, kMk, false, std::move(widths)}, out.msgs);
  ASSERT_TRUE(r) << r.error().message;
  out.left_out = *r;
}

// Pairs tell prefix rules from whole-name rules: mg1fd7 is mf while mg3fdx keeps its name, and
// mg4tr is mt while mg4trx keeps its own. FISDOC1 and Valuta show that case does not matter.
TEST(PgfgShortNameTest, RulesInTheirOrder) {
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"fisdoc", false, "fd"},     {"FISDOC1", false, "fd"},    {"tran_rx", false, "tr"},
      {"tran", false, "tr"},       {"fismat", false, "nm"},     {"fma01", false, "nm"},
      {"fmdc", false, "nm"},       {"fur", false, "fu"},        {"cli", false, "cl"},
      {"scoco", false, "sc"},      {"xsurs", false, "xs"},      {"xdest", false, "xd"},
      {"pdest", false, "pd"},      {"stoc", false, "st"},       {"kstoc", false, "ks"},
      {"grdic", false, "grdic"},   {"grdic", true, "gr"},       {"mg4tr", false, "mt"},
      {"mg4trx", false, "mg4trx"}, {"mg1tr_log", false, "ml"},  {"paleti2", false, "pl"},
      {"mg1fd7", false, "mf"},     {"mg3fd", false, "mf"},      {"mg3fdx", false, "mg3fdx"},
      {"lpk", false, "lpk"},       {"Valuta", false, "valuta"},
  };
  for (const auto& [table, server, sn] : cases) EXPECT_EQ(pgfg_shal(table, server), sn) << table;
}

TEST(PgfgStatementTest, OneTableHasNoConditionAndTheHostsWhereBeginsTheClause) {
  Built b;
  // Rows with an empty alias belong to fismat, given as grsource. PRUN, in upper case, takes its
  // caption as its name, and the "<>" row is written as an expression.
  build(b,
        {{"", "artnr", "artnr"},
         {"", "denu", "denumire"},
         {"", "PRUN", "kprun"},
         {"<>", "nm.cant*2", "dublu"}},
        "fismat");
  // The condition is set after the build, which does not write cwhere. With one table cjoin is
  // empty, so the host's text has to bring its own "where".
  b.parts.cwhere = "where nm.cant > 0 ";
  EXPECT_EQ(statement(b.parts),
            "select nm.artnr, nm.denu, nm.PRUN as KPRUN, nm.cant*2 as DUBLU from fismat nm "
            "where nm.cant > 0 ");
  EXPECT_TRUE(b.msgs.shown().empty());
  ASSERT_EQ(b.parts.afrom.size(), 1u);
  EXPECT_EQ(b.parts.afrom[0].text, "fismat nm");
}

TEST(PgfgStatementTest, LinesWithHeadersAndArticlesJoinByTheirRelations) {
  Built b;
  // The rows tran and TRAN give one FROM entry. The lower-case spelling came first, so the table
  // is not opened from the data folder.
  build(b, {{"tran", "artnr", "artnr"}, {"fisdoc", "dtdo", "data"}, {"TRAN", "cant", "cant"}}, "");
  EXPECT_EQ(statement(b.parts),
            "select tr.artnr, fd.dtdo, tr.cant from tran tr,fisdoc fd where " + kDocKey + " ");
  ASSERT_EQ(b.parts.ajoin.size(), 1u);
  EXPECT_EQ(b.parts.ajoin[0].number, 1);

  Built c;
  // The document key comes before the article condition because its relation stands earlier in the
  // relation table.
  build(c, {{"tran", "artnr", "artnr"}, {"fisdoc", "dtdo", "data"}, {"fismat", "denu", "denu"}},
        "");
  EXPECT_EQ(statement(c.parts),
            "select tr.artnr, fd.dtdo, nm.denu from tran tr,fisdoc fd,fismat nm where " + kDocKey +
                " and tr.artnr=nm.artnr ");
  EXPECT_TRUE(c.msgs.shown().empty());
  EXPECT_TRUE(c.left_out.empty());
}

TEST(PgfgStatementTest, AnUpperCaseAliasIsReadFromTheDataFolder) {
  Built b;
  build(b, {{"FISDOC", "dtdo", "data"}, {"tran", "cant", "cant"}}, "");
  EXPECT_EQ(b.parts.afrom[0].alias, "fisdoc");
  // The entry keeps the comma that separates it from the next table, while its alias is in lower
  // case with no trace of the folder.
  EXPECT_EQ(b.parts.afrom[0].text, "(m.dpath+'fisdoc') fd,");
  EXPECT_EQ(statement(b.parts),
            "select fd.dtdo, tr.cant from (m.dpath+'fisdoc') fd,tran tr where " + kDocKey + " ");
}

TEST(PgfgStatementTest, ATableNoRelationJoinsIsToldAndLeftOutNeverCrossJoined) {
  Built b;
  // The table left out stands between two that join, so this also checks that no stray comma
  // remains in FROM and that its field curs is gone from the list.
  build(b, {{"tran", "artnr", "artnr"}, {"valuta", "curs", "curs"}, {"fisdoc", "dtdo", "data"}},
        "");
  EXPECT_EQ(b.left_out, std::vector<std::string>{"valuta"});
  ASSERT_EQ(b.msgs.texts("ww").size(), 1u);
  EXPECT_TRUE(b.msgs.texts("ww")[0].starts_with("valuta.valuta not joined!"));
  EXPECT_EQ(statement(b.parts),
            "select tr.artnr, fd.dtdo from tran tr,fisdoc fd where " + kDocKey + " ");

  // Nothing joins at all: the statement stands on the first table alone.
  Built c;
  // Both tables are without a join here, yet the first one stays and there is no where clause.
  build(c, {{"tran", "artnr", "artnr"}, {"valuta", "curs", "curs"}}, "");
  EXPECT_EQ(statement(c.parts), "select tr.artnr from tran tr ");
}

TEST(PgfgStatementTest, WithJoinsWrittenAsJoinClausesInTheRelationOrder) {
  Built b;
  // The rows name fisdoc first, but FROM begins with tran, the first table of the first relation
  // that applies.
  build(b, {{"fisdoc", "dtdo", "data"}, {"fismat", "denu", "denu"}, {"tran", "cant", "cant"}}, "",
        true);
  EXPECT_EQ(b.parts.cjoin, "wher .t. ");
  EXPECT_EQ(b.parts.cfrom, "from tran tr left join fisdoc fd on " + kDocKey +
                               " left join fismat nm on tr.artnr=nm.artnr ");
  // fismat stands first in its relation with tran: no join has it second.
  EXPECT_FALSE(pgfg_setjoin(b.parts, "fismat", "INNER"));
  EXPECT_EQ(b.parts.ajoin[0].type, "left");
  EXPECT_EQ(b.parts.ajoin[1].type, "left");
  // The alias matches in any case and the type goes into the text as given, in capitals. The
  // clause changes once pgfg_wher2join has run, since setjoin touches just the list of joins.
  EXPECT_TRUE(pgfg_setjoin(b.parts, "FISDOC", "INNER"));
  pgfg_wher2join(b.parts);
  EXPECT_EQ(b.parts.cfrom, "from tran tr INNER join fisdoc fd on " + kDocKey +
                               " left join fismat nm on tr.artnr=nm.artnr ");
}

TEST(PgfgStatementTest, DocumentNumbersOfEightDigitsKeepThemInTheKey) {
  Built b;
  // Width 8 is told for fisdoc alone and tran answers 0, unknown. Both sides must still be written
  // with 8 positions.
  build(b, {{"tran", "artnr", "artnr"}, {"fisdoc", "dtdo", "data"}}, "", false,
        [](std::string_view table, std::string_view field) {
          return table == "fisdoc" && field == "nrdo" ? 8 : 0;
        });
  EXPECT_EQ(b.parts.ajoin.at(0).condition,
            "left(tr.fetr,2)+tr.fldo+str(tr.nrdo,8)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,8)");
}

TEST(PgfgStatementTest, AStockKeyTooNarrowForItsFieldIsRefused) {
  const std::vector<PgfgRow> rows = {{"stoc", "artnr", "artnr"}, {"kstoc", "cant", "kcant"}};
  SqlParts fits;
  lib::ScriptedMessages msgs;
  // A field exactly as wide as the key, 14 and 14, is accepted. The lower-case m. of each field
  // becomes st. on one side and ks. on the other.
  auto ok = pgfg_mksqls(
      fits, rows,
      {"", kMk, false, [](std::string_view, std::string_view f) { return f == "pret" ? 14 : 0; }},
      msgs);
  ASSERT_TRUE(ok) << ok.error().message;
  EXPECT_EQ(fits.cjoin,
            "where st.gest+st.artnr+STR(st.pret,14,4)=ks.gest+ks.artnr+STR(ks.pret,14,4) ");

  SqlParts narrow;
  // Here just kstoc, the second table of the relation, is too wide, 16 against 14. The refusal
  // shows that the check does not stop at stoc, and the message has to name the table and the
  // field.
  auto refused = pgfg_mksqls(
      narrow, rows,
      {"", kMk, false,
       [](std::string_view t, std::string_view f) { return t == "kstoc" && f == "pret" ? 16 : 0; }},
      msgs);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("kstoc.pret"), std::string::npos);
}

TEST(PgfgStatementTest, SourceListAndComputedRows) {
  // "<>." is removed from the field list; computed rows name no table.
  const std::vector<PgfgRow> rows = {
      {"<>", "<>.x", "x"}, {"<[N(10,3)]>", "tr.cant*2", "v"}, {"tran", "cant", "cant"}};
  // The expression tr.cant*2 is taken as written, with no short name put before it, and both
  // captions come out in upper case.
  EXPECT_EQ(pgfg_mksqlflds(rows, {"", kMk, false, {}}), "select x as X, tr.cant*2 as V, tr.cant ");
  EXPECT_EQ(pgfg_mksqlfrom(rows, {"", kMk, false, {}}).size(), 1u);
}

}  // namespace
}  // namespace grid
