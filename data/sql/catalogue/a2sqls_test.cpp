/*
 * Checks the column list and FROM clause that grid declarations produce, first over a small model
 * defined here, then over the default data model and on a MariaDB server. An a2sqls case builds a
 * catalogue and a page, lets a2sqls fill the page in place, and compares cflds and cjoin.cfrom()
 * with exact text, so spacing and join order count. The server case runs the assembled SELECT
 * instead. The last cases drive CJoin directly in the order make, add1, autofill, cfrom, to reach
 * join sets that grid rows would not show as plainly.
 */
#include "data/sql/catalogue/a2sqls.h"

#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_groups.h"
#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

// Shared by tran, ctran and tran_rx, so a test can change the line table and still find the same
// fields and join keys. Of these fields vali is the logical one, which is why it turns up among
// the collected logicals.
constexpr std::string_view kLines =
    "fetr c(2), fldo c(2), nrdo n(7.0), No i(4), artnr n(8.0), tl c(2), lp n(5.0), "
    "cant n(11.3), vali l(1)";

// A small data model: line tables joined by their header, partners and places by its codes.
const std::vector<TableDef>& model() {
  // The order of a table's joins matters: autofill tries them from the first, so fisdoc prefers
  // tran, then ctran, then tran_rx. In a join text the left name belongs to the table itself and
  // the right one to the table it joins: "codi=dest" on cli gives cl.codi=fd.dest, while a bare
  // "fetr" stands for both sides. arhi has no joins, so it can never be linked. The list is static
  // because catalogues are created from its address.
  static const std::vector<TableDef> defs = {
      {.name = "tran", .alias = "tr", .fields = {{kLines}}},
      {.name = "ctran", .alias = "ctr", .fields = {{kLines}}},
      {.name = "tran_rx", .alias = "xt", .fields = {{kLines}}},
      {.name = "fisdoc",
       .alias = "fd",
       .fields = {{"fetr c(2), fldo c(2), nrdo n(7.0), dest n(5.0), surs n(5.0), tampon l(1), "
                   "data d(8)"}},
       .joins = {{"tran", "tr", "fetr,fldo,nrdo"},
                 {"ctran", "ctr", "fetr,fldo,nrdo"},
                 {"tran_rx", "xt", "fetr,fldo,nrdo"}}},
      {.name = "cli",
       .alias = "cl",
       .fields = {{"codi n(5.0), denu c(35), deal l(1)"}},
       .joins = {{"fisdoc", "fd", "codi=dest"}}},
      {.name = "fur",
       .alias = "fu",
       .fields = {{"codi n(5.0), denu c(35)"}},
       .joins = {{"fisdoc", "fd", "codi=surs"}}},
      {.name = "lopa",
       .alias = "ld",
       .fields = {{"lp n(5.0), lopa c(25)"}},
       .joins = {{"fisdoc", "fd", "lp=dest"}}},
      {.name = "LPK",
       .alias = "lp",
       .fields = {{"lopa c(25), lp n(5.0), tl c(2)"}},
       .joins = {{"tran", "tr", "tl,lp"}}},
      {.name = "arhi", .fields = {{"luna n(2.0)"}}},
  };
  return defs;
}

Vztru catalogue() {
  // A failed create is reported with EXPECT_TRUE because the ASSERT macros of gtest need a
  // function that returns void.
  auto v = Vztru::create({.definitions = &model()});
  EXPECT_TRUE(v) << (v ? "" : v.error().message);
  return *std::move(v);
}

// main and alias must be valid names, since the result of CJoin::make is dereferenced unchecked.
// The kind flags stay false, so `tran` means the table tran until a test sets one.
GridQuery page(std::string_view main, std::string_view alias, std::vector<ColumnDecl> a) {
  return GridQuery{.a = std::move(a), .cjoin = *CJoin::make(main, alias)};
}

TEST(A2sqls, ColumnsAndJoinsOfALineGrid) {
  const Vztru v = catalogue();
  // The empty alias and `tran` both name the main table, so artnr and cant come out under tr and
  // add no position. The set becomes fisdoc, cli, LPK in the order first met; the repeated rows
  // for cli and fisdoc add nothing.
  GridQuery p = page("tran", "tr",
                     {{"", "artnr"},
                      {"tran", "cant"},
                      {"fisdoc", "data"},
                      {"cli", "denu"},
                      {"cli", "deal"},
                      {"tran", "vali"},
                      {"LPK", "lopa"},
                      {"fisdoc", "tampon"}});
  std::vector<std::string> logicals;
  auto warning = a2sqls(v, p, logicals);
  ASSERT_TRUE(warning) << warning.error().message;
  EXPECT_EQ(*warning, "");
  EXPECT_EQ(p.cflds, "tr.artnr,tr.cant,fd.data,cl.denu,cl.deal,tr.vali,lp.lopa,fd.tampon");
  // The logicals follow the order of the rows, not that of the tables: deal of cli, vali of tran,
  // tampon of fisdoc.
  EXPECT_EQ(logicals, (std::vector<std::string>{"deal", "vali", "tampon"}));
  EXPECT_TRUE(p.cjoin.ok());
  // cli has no join to tran and hangs on fisdoc, hence cl.codi=fd.dest. The main table is written
  // as it was given to make, the joined ones in upper case. The closing space belongs to the text
  // and lets a caller append the next clause directly.
  EXPECT_EQ(p.cjoin.cfrom(),
            "tran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
            "fd.nrdo=tr.nrdo LEFT JOIN CLI cl ON cl.codi=fd.dest LEFT JOIN LPK lp ON "
            "lp.tl=tr.tl and lp.lp=tr.lp ");
}

TEST(A2sqls, TranStandsForTheLineTableOfTheKind) {
  const Vztru v = catalogue();
  struct Row {
    bool ectran, etranrx;
    const char* main;
    const char* alias;
    const char* cflds;
    const char* cfrom;
  } rows[] = {
      {true, false, "ctran", "tr", "tr.artnr,fd.data,if(x>0,tr.cant,0) as c",
       "ctran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
       "fd.nrdo=tr.nrdo "},
      {false, true, "tran_rx", "xt", "xt.artnr,fd.data,if(x>0,ctr.cant,0) as c",
       "tran_rx xt LEFT JOIN FISDOC fd ON fd.fetr=xt.fetr and fd.fldo=xt.fldo and "
       "fd.nrdo=xt.nrdo "},
  };
  // In the first row ctran is the main table, so ctran.cant takes the set's alias tr and not ctr,
  // its alias in the catalogue. In the second row tran_rx is the main table and ctran an extra
  // one, so the same expression gives ctr.cant. The bare x in the condition names no table and
  // passes unchanged.
  for (const Row& r : rows) {
    GridQuery p = page(r.main, r.alias,
                       {{"tran", "artnr"}, {"fisdoc", "data"}, {"<x.c>", "iif(x>0,ctran.cant,0)"}});
    p.ectran = r.ectran;
    p.etranrx = r.etranrx;
    std::vector<std::string> logicals;
    // Success here does not mean that every table is joined. For tran_rx the set also holds ctran,
    // which has no join, so a2sqls gives a warning as its value and the FROM clause leaves ctran
    // out.
    ASSERT_TRUE(a2sqls(v, p, logicals));
    EXPECT_EQ(p.cflds, r.cflds) << r.main;
    EXPECT_EQ(p.cjoin.cfrom(), r.cfrom) << r.main;
  }
}

TEST(A2sqls, ComputedColumns) {
  const Vztru v = catalogue();
  // The tables of the two branches, fur and cli, enter the join set, but fisdoc stands in the
  // condition alone and does not. lopad and clid resolve to lopa and cli. An `iif` is recognised
  // in either case and gets `as <name>`, while a plain table.field is written without a column
  // name.
  GridQuery p = page("tran", "tr",
                     {{"<x.partener>", "iif(fisdoc.surs>0, fur.denu, cli.denu)"},
                      {"<x.loc>", "lopad.lopa"},
                      {"<x.client>", "clid.denu"},
                      {"<y.nr>", "IIF(tran.cant>0,tran.nrdo,0)"}});
  std::vector<std::string> logicals;
  auto warning = a2sqls(v, p, logicals);
  ASSERT_TRUE(warning) << warning.error().message;
  EXPECT_EQ(
      p.cflds,
      "if(fd.surs>0, fu.denu, cl.denu) as partener,ld.lopa,cl.denu,if(tr.cant>0,tr.nrdo,0) as "
      "nr");
  // fur and cli join the header, which no column names: the joins cannot be written.
  EXPECT_FALSE(p.cjoin.ok());
  // Tables are listed in the order they entered the set: fur and cli from the first row, lopa from
  // the second. The third row names cli again and adds no second entry. The single join of lopa
  // leads to fisdoc as well.
  EXPECT_EQ(*warning, "[!] [fur],[cli],[lopa] not joined");
}

TEST(A2sqls, RefusesWhatIsNotANameOrAnExpression) {
  const Vztru v = catalogue();
  // In turn: a separator in a field, a space in a table name, a qualified field under the empty
  // alias, a space in a column name, a separator in a condition, a # after a literal, a backquoted
  // name, a backslash in a literal, a -- in a condition, an unclosed literal, and a computed field
  // without its table.
  const std::vector<ColumnDecl> rows = {
      {"cli", "denu;drop table x"},
      {"cli x", "denu"},
      {"", "a.b"},
      {"<x.c d>", "cli.denu"},
      {"<x.c>", "iif(a>0;drop x,cli.denu,0)"},
      {"<x.c>", "iif(a>0,cli.denu,'x'#)"},
      {"<x.c>", "iif(a>0,cli.denu,`x`)"},
      {"<x.c>", "iif(a>0,cli.denu,'x\\'')"},
      {"<x.c>", "iif(a>0--,cli.denu,1)"},
      {"<x.c>", "iif(a>0,cli.denu,'x)"},
      {"<x.c>", "denu"},
  };
  for (const ColumnDecl& d : rows) {
    // Each row is tried alone on a fresh page, so the error has to call it column 1 and no earlier
    // row can cause the refusal.
    GridQuery p = page("tran", "tr", {d});
    std::vector<std::string> logicals;
    auto r = a2sqls(v, p, logicals);
    ASSERT_FALSE(r) << d.alias << " | " << d.expr;
    EXPECT_NE(r.error().message.find("grid column 1"), std::string::npos) << r.error().message;
  }
}

// The key macros of a firm's key table.
std::string model_macros(std::string_view name) {
  // The longer keys repeat the shorter ones in full: tk1 is tk followed by str(lp,5), and both k
  // and ouk begin with the text of k1. A change to a shared part therefore touches several
  // entries.
  static const std::pair<std::string_view, std::string_view> kMacros[] = {
      {"tk", "fetr+fldo+str(nrdo,7)"},
      {"tnk", "ffn"},
      {"tk_pl", "fetr+flpl+str(nrpl,7)"},
      {"tnk_pl", "ffnpl"},
      {"tk_", "ft+fd+str(nd,7)"},
      {"tnk_", "ffn_"},
      {"tkpl_", "ft+flpl+str(nrpl,7)"},
      {"tnkpl_", "ffnpl_"},
      {"tk1", "fetr+fldo+str(nrdo,7)+str(lp,5)"},
      {"tnk1", "ffnl"},
      {"k", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+lot"},
      {"nk", "alp"},
      {"k1", "str(artnr,8)"},
      {"ouk", "str(artnr,8)+tl+str(lp,5)+dtos(dtre)"},
      {"onk", "ad"},
  };
  // Macro names are compared with their case, and a name that is not listed gives an empty text,
  // not an error.
  for (const auto& [macro, text] : kMacros) {
    if (macro == name) return std::string(text);
  }
  return {};
}

// The data model's own joins: a line grid naming the header, the client and the article.
TEST(A2sqls, OverTheDataModel) {
  // No definitions are passed, unlike in catalogue(), so the expected aliases and joins below
  // depend on the default tables and change with them.
  auto v = Vztru::create({.macros = model_macros});
  ASSERT_TRUE(v) << v.error().message;
  GridQuery p = page("tran", "tr",
                     {{"", "artnr"},
                      {"fisdoc", "data"},
                      {"<x.client>", "clid.denu"},
                      {"tran", "prel"},
                      {"fisdoc", "tampon"}});
  std::vector<std::string> logicals;
  auto warning = a2sqls(*v, p, logicals);
  ASSERT_TRUE(warning) << warning.error().message;
  EXPECT_EQ(*warning, "");
  EXPECT_EQ(p.cflds, "tr.artnr,fd.data,cl.denu,tr.prel,fd.tampon");
  EXPECT_EQ(logicals, (std::vector<std::string>{"prel", "tampon"}));
  EXPECT_EQ(p.cjoin.cfrom(),
            "tran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
            "fd.nrdo=tr.nrdo LEFT JOIN CLI cl ON cl.codi=fd.dest ");
}

// The statement a line grid's declarations give runs on the server over the data model's
// tables and brings each line with its header, partner and article.
TEST(MariaDbA2sqls, TheQueryRunsOverTheServerTables) {
  Profile p;
  // The same profile goes to the catalogue and to create_table_sql, so the query and the tables it
  // runs over are derived from one description.
  p.server = true;
  auto v = Vztru::create({.profile = p, .macros = model_macros});
  ASSERT_TRUE(v) << v.error().message;
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  // These are the main table and the four that the query joins. fur and cli must both exist
  // although a line uses one of them, because both branches of the `iif` are joined.
  for (const char* table : {"tran", "fisdoc", "cli", "fur", "fismat"}) {
    auto ddl = create_table_sql(*find_any_table(table), p, model_macros);
    ASSERT_TRUE(ddl) << ddl.error().message;
    link.exec(*ddl);
  }
  link.exec("SET SESSION sql_mode=''");
  link.exec("INSERT INTO tran SET fetr='ie', fldo='FA', nrdo=5, artnr=7, cant=2");
  link.exec("INSERT INTO tran SET fetr='ie', fldo='FA', nrdo=6, artnr=8, cant=3");
  link.exec("INSERT INTO fisdoc SET fetr='ie', fldo='FA', nrdo=5, dest=11, surs=0");
  link.exec("INSERT INTO fisdoc SET fetr='ie', fldo='FA', nrdo=6, dest=0, surs=21");
  link.exec("INSERT INTO cli SET codi=11, denu='Client SRL'");
  link.exec("INSERT INTO fur SET codi=21, denu='Furnizor SA'");
  link.exec("INSERT INTO fismat SET artnr=7, dema='Surub M8'");
  GridQuery g = page("tran", "tr",
                     {{"", "nrdo"},
                      {"fismat", "dema"},
                      {"fisdoc", "data"},
                      {"<x.partener>", "iif(fisdoc.surs>0,fur.denu,cli.denu)"},
                      {"tran", "cant"}});
  std::vector<std::string> logicals;
  auto warning = a2sqls(*v, g, logicals);
  ASSERT_TRUE(warning) << warning.error().message;
  EXPECT_EQ(*warning, "");
  // cfrom ends with a space, so "order by" can follow at once. The ordering is needed because the
  // checks below address rows by position and SQL promises no order without it.
  const std::string sql = "select " + g.cflds + " from " + g.cjoin.cfrom() + "order by tr.nrdo";
  const auto rows = link.rows(sql);
  ASSERT_EQ(rows.size(), 2u) << sql;
  EXPECT_EQ(rows[0][0], "5");
  EXPECT_EQ(rows[0][1], "Surub M8");
  EXPECT_EQ(rows[0][3], "Client SRL");
  EXPECT_EQ(rows[1][1], "");
  EXPECT_EQ(rows[1][3], "Furnizor SA");
  EXPECT_EQ(rows[1][4], "3.000");
}

TEST(CJoin, AutofillJoinsThroughTablesOfTheSetAndWarnsOfTheRest) {
  const Vztru v = catalogue();
  struct Row {
    std::vector<const char*> tables;
    const char* warning;
    const char* cfrom;
  } rows[] = {
      // cli before fisdoc: resolved through fisdoc, written after it.
      {{"cli", "fisdoc"},
       "",
       "tran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and fd.nrdo=tr.nrdo "
       "LEFT JOIN CLI cl ON cl.codi=fd.dest "},
      {{"cli"}, "[!] [cli] not joined", "tran tr "},
      {{"arhi", "fisdoc"},
       "[!] [arhi] not joined",
       "tran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
       "fd.nrdo=tr.nrdo "},
      {{"nosuch", "TRAN", "tran"}, "[!] [nosuch] not joined", "tran tr "},
  };
  // cli alone stays unjoined because autofill does not add the fisdoc it would need. nosuch is
  // accepted by add1, which checks the form of a name and not the catalogue, and fails later in
  // autofill. TRAN and tran are the main table and leave no position.
  for (const Row& r : rows) {
    auto c = CJoin::make("tran", "tr");
    ASSERT_TRUE(c);
    for (const char* t : r.tables) ASSERT_TRUE(c->add1(t));
    lib::ScriptedMessages m;
    EXPECT_EQ(c->autofill(v, &m), r.warning);
    EXPECT_EQ(m.status_line(), r.warning);
    // The comparison looks at the first character of the expected text: a terminating zero there
    // means no warning, and then ok() must be true.
    EXPECT_EQ(c->ok(), *r.warning == 0);
    EXPECT_EQ(c->cfrom(), r.cfrom);
  }
  // fisdoc's first join in the set leads to ctran, which nothing joins: it takes its join
  // to the main table instead.
  auto rx = CJoin::make("tran_rx", "xt");
  ASSERT_TRUE(rx->add1("ctran") && rx->add1("fisdoc"));
  EXPECT_EQ(rx->autofill(v), "[!] [ctran] not joined");
  EXPECT_EQ(rx->cfrom(),
            "tran_rx xt LEFT JOIN FISDOC fd ON fd.fetr=xt.fetr and fd.fldo=xt.fldo and "
            "fd.nrdo=xt.nrdo ");
  EXPECT_FALSE(CJoin::make("tran", "t r"));
  auto c = CJoin::make("tran", "tr");
  EXPECT_FALSE(c->add1("cli;x"));
}

TEST(CJoin, AJoinTypeChangedByTheCallerIsWrittenInUpperCase) {
  const Vztru v = catalogue();
  auto c = CJoin::make("tran", "tr");
  ASSERT_TRUE(c->add1("LPK"));
  // autofill has to run before setjoin, which changes resolved joins and nothing else. The
  // refusals that follow have different causes: cross is not an accepted type, and cli is not in
  // the set.
  c->autofill(v);
  EXPECT_FALSE(c->setjoin("lpk", "cross"));
  EXPECT_FALSE(c->setjoin("cli", "inner"));
  ASSERT_TRUE(c->setjoin("lpk", "inner"));
  EXPECT_EQ(c->cfrom(), "tran tr INNER JOIN LPK lp ON lp.tl=tr.tl and lp.lp=tr.lp ");
}

}  // namespace
}  // namespace sql
