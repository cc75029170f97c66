/*
 * Pins the generated SQL as exact text, from the short alias of one table up to whole statements,
 * so a lost blank or comma fails a test. The first tests call the text helpers alone. The later
 * ones mostly run mksqls on an SqlParts, with wher_join and tables set beforehand, and read back
 * the parts it filled, while ScriptedMessages records what was told. SqlParts carries the state
 * between calls, so two tests build twice on the same object to show that nothing of the first
 * build survives.
 */
#include "ui/grid/query/grid_sql.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"

namespace grid {
namespace {

// The upper-case STR is deliberate input: the expected statements repeat it as written, while the
// document key has its own lower-case str. Only the "m." prefixes change.
constexpr std::string_view kMk = "m.gest+m.artnr+STR(m.pret,14,4)";
// The side order matters because conditions are compared as text: the lines (tr) stand left of the
// documents (fd). It is a std::string so that the case tables can join it to literals with +.
const std::string kDocKeyTrFd =
    "left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7)";

// The order of the rules decides where one name begins another: "clivr01" must meet its own rule
// before the one that gives "cl", or it would come out as "cl". Suffixes do not matter ("tran_tsi"
// gives "tr"), and a name of no rule comes back in lower case ("Valuta" gives "valuta").
TEST(ShortAliasTest, FirstRuleTheLowerCaseNameBeginsWithGivesTheAlias) {
  const std::pair<const char*, const char*> cases[] = {
      {"fdfc", "fcf"},  {"clivr01", "lv"},    {"CLIVR", "lv"}, {"cli", "cl"},
      {"Cli", "cl"},    {"dcli", "cl"},       {"clsd", "csd"}, {"certx", "ct"},
      {"agenti", "ag"}, {"surub", "sr"},      {"grdic", "gr"}, {"fukod", "fk"},
      {"fisdoc", "fd"}, {"FISDOC", "fd"},     {"tran", "tr"},  {"tran_tsi", "tr"},
      {"fismat", "nm"}, {"fma", "nm"},        {"fma01", "nm"}, {"fmdc", "nm"},
      {"fur", "fu"},    {"dfur", "fu"},       {"scoco", "sc"}, {"xsurs", "xs"},
      {"xdest", "xd"},  {"pdest", "pd"},      {"stoc", "st"},  {"xcli", "xc"},
      {"lpk", "lpk"},   {"Valuta", "valuta"}, {"", ""},
  };
  for (const auto& [table, alias] : cases) EXPECT_EQ(shal(table), alias) << table;
}

TEST(KeyExpressionTest, EveryMPointBecomesTheShortAliasAndNoOtherName) {
  EXPECT_EQ(document_key("fcf"), "left(fcf.fetr,2)+fcf.fldo+str(fcf.nrdo,7)");
  // The key arrives with fields only, so the same text serves both sides of a stock join, once
  // with "st" and once with "tr".
  EXPECT_EQ(stock_key("st", kMk), "st.gest+st.artnr+STR(st.pret,14,4)");
  // "m." inside a longer name ("sum.", "um.x") is not the variable prefix.
  EXPECT_EQ(stock_key("tr", "m.gest+sum.x+um.y+M.lot"), "tr.gest+sum.x+um.y+tr.lot");
}

TEST(FieldListTest, EachKindOfRowGivesItsItem) {
  const std::vector<SqlColumn> a = {
      {"", "denu", "DENUMIRE"},  // empty alias: the grid source
      {"tran", "cant", "cant"},  // a table
      {"<>", "recn()", "ncrt"},  // calculated
      {"<[N(10,3)]>", "tr.cant*tr.pret", "valoare"},
      {"<fisdoc.nrdo>", "fd.nrdo", "NR"},  // a field of another table
      {"FISDOC", "dtdo", "DATA"},
  };
  // The empty alias becomes "nm" through the grid source "fismat". Both calculated forms copy
  // their source and add the caption after "as"; the type inside "<[N(10,3)]>" does not reach the
  // text. Table rows get no "as", and the upper-case "FISDOC" changes only the FROM entry, not the
  // "fd" prefix here.
  EXPECT_EQ(mksqlflds(a, "fismat"),
            "select nm.denu,tr.cant,recn() as ncrt,tr.cant*tr.pret as valoare,fd.nrdo,fd.dtdo ");
  // With no rows the leading word still comes out, with its blank and no item.
  EXPECT_EQ(mksqlflds({}, "fismat"), "select ");
}

// Tables are matched by lower-case alias, so "TRAN" after "tran" adds no entry and does not turn
// the first one into a data-folder path. "<fisdoc.nrdo>" opens the fisdoc entry, and the later
// "FISDOC" row finds it there.
TEST(FromListTest, TablesInOrderOfFirstUseCalculatedRowsLeftOut) {
  const std::vector<SqlColumn> a = {
      {"<>", "recn()", "ncrt"}, {"tran", "cant", "c"},       {"TRAN", "pret", "p"},
      {"", "denu", "d"},        {"<fisdoc.nrdo>", "x", "n"}, {"<[C(5)]>", "'a'", "k"},
      {"FISDOC", "dtdo", "d"},
  };
  const std::vector<FromEntry> f = mksqlfrom(a, "fismat");
  // The size is asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].text, "tran tr,");
  EXPECT_EQ(f[0].alias, "tran");
  EXPECT_EQ(f[1].text, "fismat nm,");
  EXPECT_EQ(f[2].text, "fisdoc fd ");
  // Building the list marks nothing; the flags are set later, when a join is added.
  for (const FromEntry& e : f) EXPECT_FALSE(e.joined);
}

// The upper-case letter only selects the path form: the table name inside the path, the alias and
// the short alias are all in lower case.
TEST(FromListTest, UpperCaseAliasIsReadThroughTheDataFolderAndKeepsItsShortAlias) {
  const std::vector<FromEntry> f = mksqlfrom({{"FISDOC", "nrdo", "NR"}}, "");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].text, "(m.dpath+'fisdoc') fd ");
  EXPECT_EQ(f[0].alias, "fisdoc");
  // An empty alias takes the grid source as it is written.
  EXPECT_EQ(mksqlfrom({{"", "cod", "COD"}}, "Cli")[0].text, "(m.dpath+'cli') cl ");
}

// The statements built from the columns, golden.
TEST(StatementTest, JoinRulesGiveTheGoldenStatements) {
  struct Case {
    const char* name;
    std::vector<SqlColumn> a;
    const char* grsource;
    bool wher_join;
    std::string cfrom, cjoin;
    // The default lets the rows that read tables under their own names stop at cjoin.
    std::map<std::string, std::string> tables = {};
  };
  // The comma form ends in two blanks, one from the last entry and one added after the list; the
  // explicit form with joins ends in one. Conditions follow the order of the rules, not of the
  // columns: cli, clsd, agenti still puts the agent condition first, and fur before fisdoc gives
  // the same text as fisdoc before fur. With explicit joins the conditions move into ON, leaving
  // "wher .t. " in cjoin, though a single table keeps "where .t. ".
  const std::vector<Case> cases = {
      {"three tables, two rules",
       {{"tran", "cant", "cant"}, {"fisdoc", "nrdo", "NR"}, {"fismat", "denu", "DEN"}},
       "tran",
       false,
       "from tran tr,fisdoc fd,fismat nm  ",
       "where " + kDocKeyTrFd + " and tr.artnr=nm.artnr "},
      {"one table",
       {{"", "cod", "COD"}, {"cli", "denu", "DEN"}},
       "cli",
       false,
       "from cli cl  ",
       "where .t. "},
      {"only calculated columns", {{"<>", "recn()", "ncrt"}}, "", false, "", "where .t. "},
      {"document key of the line headers",
       {{"fdfc", "nrdo", "NR"}, {"fisdoc", "dtdo", "D"}},
       "",
       false,
       "from fdfc fcf,fisdoc fd  ",
       "where left(fcf.fetr,2)+fcf.fldo+str(fcf.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7) "},
      {"stock key",
       {{"tran", "cant", "C"}, {"stoc", "stoc", "S"}},
       "",
       false,
       "from tran tr,stoc st  ",
       "where st.gest+st.artnr+STR(st.pret,14,4)=tr.gest+tr.artnr+STR(tr.pret,14,4) "},
      {"locations",
       {{"stoc", "cant", "C"}, {"lpk", "tl", "T"}},
       "",
       false,
       "from stoc st,lpk lpk  ",
       "where lpk.tl+str(lpk.lp,5)=st.tl+str(st.lp,5) "},
      {"client with agent and class",
       {{"cli", "denu", "D"}, {"clsd", "x", "X"}, {"agenti", "nume", "A"}},
       "",
       false,
       "from cli cl,clsd csd,agenti ag  ",
       "where ag.cod=cl.acod and csd.codi=cl.codi "},
      {"explicit joins, supplier first",
       {{"fur", "denu", "FURNIZOR"}, {"fisdoc", "nrdo", "NR"}},
       "",
       true,
       "from fisdoc fd left join fur fu on fu.codi=fd.surs ",
       "wher .t. "},
      {"explicit joins, documents first",
       {{"fisdoc", "nrdo", "NR"}, {"fur", "denu", "FURNIZOR"}},
       "",
       true,
       "from fisdoc fd left join fur fu on fu.codi=fd.surs ",
       "wher .t. "},
      {"explicit joins, one table",
       {{"fisdoc", "nrdo", "NR"}},
       "",
       true,
       "from fisdoc fd  ",
       "where .t. "},
      {"explicit joins, a later rule reaches a table already in",
       {{"fmdc", "denu", "D"}, {"stoc", "cant", "C"}, {"tran", "cant", "T"}},
       "",
       true,
       "from stoc st left join tran tr on st.gest+st.artnr+STR(st.pret,14,4)="
       "tr.gest+tr.artnr+STR(tr.pret,14,4) left join fmdc nm on st.artnr=nm.artnr and "
       "tr.artnr=nm.artnr ",
       "wher .t. "},
      {"explicit joins, the data folder",
       {{"FISDOC", "nrdo", "NR"}, {"Fur", "denu", "F"}},
       "",
       true,
       "from (m.dpath+'fisdoc') fd left join (m.dpath+'fur') fu on fu.codi=fd.surs ",
       "wher .t. "},
      {"the order lines named under the lines' alias take its joins",
       {{"", "cant", "C"}, {"fisdoc", "data", "D"}, {"fma", "dema", "N"}},
       "tran",
       true,
       "from ctran tr left join fisdoc fd on " + kDocKeyTrFd +
           " left join fma nm on tr.artnr=nm.artnr ",
       "wher .t. ",
       {{"tran", "ctran"}}},
      {"a named table in the comma list",
       {{"tran", "cant", "C"}, {"fisdoc", "data", "D"}},
       "",
       false,
       "from ctran tr,fisdoc fd  ",
       "where " + kDocKeyTrFd + " ",
       {{"tran", "ctran"}}},
      {"a derived table keeps the commas of its own select",
       {{"", "cant", "C"}, {"fisdoc", "data", "D"}, {"<xdest.la>", "x", "La"}},
       "tran",
       true,
       "from tran tr left join fisdoc fd on " + kDocKeyTrFd +
           " left join (select a,b from x union all select c,d from y) xd on xd.dest=fd.dest "
           "and xd.td=fd.td ",
       "wher .t. ",
       {{"xdest", "(select a,b from x union all select c,d from y)"}}},
      {"a derived table in the comma list",
       {{"fisdoc", "data", "D"}, {"<xcli.denu>", "x", "Client"}},
       "",
       false,
       "from fisdoc fd,(select a,b from x) xc  ",
       "where xc.dest=fd.dest and xc.td=fd.td ",
       {{"xcli", "(select a,b from x)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lib::ScriptedMessages messages;
    SqlParts p;
    p.wher_join = c.wher_join;
    // The replacement names go in before the build. Rules and short aliases still work from the
    // alias, so "ctran" is read as "tr" and joined as tran. A derived table holds commas of its
    // own, so only the separator at the end of an entry may be dropped when the joins are written.
    p.tables = c.tables;
    EXPECT_TRUE(mksqls(p, c.a, c.grsource, messages, kMk).empty());
    EXPECT_EQ(p.cfrom, c.cfrom);
    EXPECT_EQ(p.cjoin, c.cjoin);
    // A lone table has no join either, yet nothing is told, since the check starts at two FROM
    // entries.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(p.left_out.empty());
  }
}

TEST(StatementTest, PartsJoinInOrderWithoutSeparators) {
  lib::ScriptedMessages messages;
  SqlParts p;
  mksqls(p, {{"<>", "recn()", "ncrt"}, {"", "cod", "COD"}, {"", "denu", "DENUMIRE"}}, "cli",
         messages, kMk);
  EXPECT_EQ(p.cflds, "select recn() as ncrt,cl.cod,cl.denu ");
  // cjoin has already opened the condition with "where .t. ", so this part can start with "and".
  // Each part brings its own closing blank, because statement adds none.
  p.cwhere = "and cl.cod=?qp_cod ";
  p.cgrby = "grou by cl.cod ";
  p.chaving = "having .t. ";
  p.cordeby = "orde by denu ";
  EXPECT_EQ(statement(p),
            "select recn() as ncrt,cl.cod,cl.denu from cli cl  where .t. and cl.cod=?qp_cod "
            "grou by cl.cod having .t. orde by denu ");
}

// A second build on the same parts must clear the joins and restart the numbering. Otherwise ajoin
// would hold two entries here and the condition would appear twice in cjoin.
TEST(StatementTest, RebuildingStartsTheJoinsAfresh) {
  lib::ScriptedMessages messages;
  SqlParts p;
  const std::vector<SqlColumn> a = {{"tran", "cant", "C"}, {"fisdoc", "nrdo", "N"}};
  mksqls(p, a, "", messages, kMk);
  mksqls(p, a, "", messages, kMk);
  ASSERT_EQ(p.ajoin.size(), 1u);
  EXPECT_EQ(p.ajoin[0].number, 0);
  EXPECT_EQ(p.ajoin[0].first, "tran");
  EXPECT_EQ(p.ajoin[0].second, "fisdoc");
  EXPECT_EQ(p.ajoin[0].type, "left");
  EXPECT_EQ(p.ajoin[0].condition, kDocKeyTrFd);
  EXPECT_TRUE(p.afrom[0].joined && p.afrom[1].joined);
}

// Joins left over from the first build would put tr and fd into the condition of a statement that
// no longer has a FROM list.
TEST(StatementTest, ColumnsThatNoLongerNameTablesLeaveNoJoinsBehind) {
  lib::ScriptedMessages messages;
  SqlParts p;
  mksqls(p, {{"tran", "cant", "C"}, {"fisdoc", "nrdo", "N"}}, "", messages, kMk);
  ASSERT_EQ(p.ajoin.size(), 1u);
  mksqls(p, {{"<>", "recn()", "ncrt"}}, "", messages, kMk);
  EXPECT_TRUE(p.afrom.empty());
  EXPECT_TRUE(p.ajoin.empty());
  EXPECT_EQ(p.cjoin, "where .t. ");
  EXPECT_EQ(p.cflds, "select recn() as ncrt ");
}

// A table that no rule joins would multiply the rows of the others by its own: it is told
// and left out, with its fields.
TEST(UnjoinedTableTest, IsToldAndLeftOutOfTheStatementWithItsFields) {
  struct Case {
    bool wher_join;
    std::vector<SqlColumn> a;
    std::vector<std::string> told;      // the messages, without the key prompt
    std::vector<std::string> left_out;  // the tables left out
    std::string cflds, cfrom, cjoin;
  };
  // Dropping a table also repairs the punctuation around it: with valuta gone from the middle,
  // "tran tr," is followed directly by fisdoc. Where nothing joins, two tables are told but one is
  // left out, because the first stays. The "<valuta.data>" row goes with its table, while the
  // calculated row stays. With explicit joins and no join to write, the FROM part falls back to
  // the list form.
  const std::vector<Case> cases = {
      {false,
       {{"tran", "cant", "C"}, {"valuta", "curs", "CURS"}, {"fisdoc", "nrdo", "N"}},
       {"valuta.valuta not joined!"},
       {"valuta"},
       "select tr.cant,fd.nrdo ",
       "from tran tr,fisdoc fd  ",
       "where " + kDocKeyTrFd + " "},
      {true,
       {{"tran", "cant", "C"}, {"valuta", "curs", "CURS"}, {"fisdoc", "nrdo", "N"}},
       {"valuta.valuta not joined!"},
       {"valuta"},
       "select tr.cant,fd.nrdo ",
       "from tran tr left join fisdoc fd on " + kDocKeyTrFd + " ",
       "wher .t. "},
      // Nothing joins at all: every table is told, the first one stays alone.
      {false,
       {{"tran", "cant", "C"},
        {"valuta", "curs", "CURS"},
        {"<valuta.data>", "", "DATA"},
        {"<>", "recn()", "nr"}},
       {"tran.tran not joined!", "valuta.valuta not joined!"},
       {"valuta"},
       "select tr.cant,recn() as nr ",
       "from tran tr  ",
       "where .t. "},
      {true,
       {{"cli", "cod", "C"}, {"fur", "cod", "F"}},
       {"cli.cli not joined!", "fur.fur not joined!"},
       {"fur"},
       "select cl.cod ",
       "from cli cl  ",
       "wher .t. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfrom);
    lib::ScriptedMessages messages;
    SqlParts p;
    p.wher_join = c.wher_join;
    // The result and parts.left_out must agree; the told messages are compared separately because
    // they can name one table more.
    EXPECT_EQ(mksqls(p, c.a, "", messages, kMk), c.left_out);
    EXPECT_EQ(p.left_out, c.left_out);
    EXPECT_EQ(p.cflds, c.cflds);
    EXPECT_EQ(p.cfrom, c.cfrom);
    EXPECT_EQ(p.cjoin, c.cjoin);
    std::vector<std::string> seen = messages.texts("ww");
    // Cuts off the key prompt so the cases list only the varying part. A text without the prompt
    // stays whole, since find then gives npos.
    for (std::string& s : seen) s = s.substr(0, s.find(" Apasati"));
    EXPECT_EQ(seen, c.told);
    // The display-order field list leaves the same tables out.
    EXPECT_EQ(mksqlflds(c.a, "", p.left_out), c.cflds);
  }
}

TEST(UnjoinedTableTest, ToldMessageWaitsForAKey) {
  lib::ScriptedMessages messages;
  SqlParts p;
  mksqls(p, {{"tran", "cant", "C"}, {"fisdoc", "nrdo", "N"}, {"gest", "denu", "G"}}, "", messages,
         kMk);
  // Checks the whole text once, prompt included, and that the two joined tables cause no message
  // of their own.
  ASSERT_EQ(messages.texts("ww"),
            std::vector<std::string>{"gest.gest not joined! Apasati o tasta..."});
}

TEST(AddJoinTest, SubclassJoinsNumberFromTheCounterAndWriteUsingWithoutOn) {
  SqlParts p;
  // The entries are written by hand, each with its separator, because addjoin takes positions in
  // this list and wher2join takes the table texts from it.
  p.afrom = {{"tran tr,", "tran"}, {"fisdoc fd,", "fisdoc"}, {"cli cl ", "cli"}};
  int counter = 0;
  // The empty type must turn into "left", and a condition beginning with "using" must be written
  // without "on" before it.
  addjoin(p, counter, "using (nrdo)", "tran", "fisdoc", 0, 1, "");
  addjoin(p, counter, "cl.codi=fd.dest", "fisdoc", "cli", 1, 2, "inner");
  addjoin(p, counter, "x=y", "tran", "gone", 0, 7);  // an index past the list marks nothing
  // The counter grows for the third join too: an index past the list skips the marking, not the
  // join.
  EXPECT_EQ(counter, 3);
  ASSERT_EQ(p.ajoin.size(), 3u);
  EXPECT_EQ(p.ajoin[0].type, "left");
  EXPECT_EQ(p.ajoin[1].number, 1);
  EXPECT_TRUE(p.afrom[0].joined && p.afrom[1].joined && p.afrom[2].joined);
  // "gone" has no FROM entry to write, so its join is taken out before the text is built.
  p.ajoin.pop_back();
  EXPECT_EQ(wher2join(p),
            "from tran tr left join fisdoc fd using (nrdo) inner join cli cl on cl.codi=fd.dest ");
  EXPECT_EQ(wher2join(SqlParts{}), "");
}

TEST(BindTest, UserValuesBecomeNamedParametersNeverText) {
  SqlParts p;
  // The quote would end a character literal if this value were pasted into the statement, which
  // makes it a good probe for the last check.
  const std::string typed = "x' or 1=1 --";
  const std::string a = bind(p, "cod", rt::Value::character(typed));
  // The same hint must not overwrite the first value. As "qp_cod" is taken, the number 2 is added
  // and both values stay bound.
  const std::string b = bind(p, "cod", rt::Value::character("B"));
  const std::string c = bind(p, "Data doc.", rt::Value::character("C"));
  const std::string d = bind(p, "", rt::Value::character("D"));
  EXPECT_EQ(a, "?qp_cod");
  EXPECT_EQ(b, "?qp_cod2");
  // The hint is put in lower case and loses its blank and point. An empty hint leaves just the
  // prefix, which is still a usable key.
  EXPECT_EQ(c, "?qp_datadoc");
  EXPECT_EQ(d, "?qp_");
  ASSERT_EQ(p.params.size(), 4u);
  // The map key has no "?"; that sign belongs only to the text placed in the statement.
  EXPECT_EQ(p.params.at("qp_cod").text(), typed);
  p.cwhere = "and cl.cod=" + a + " ";
  EXPECT_EQ(statement(p).find(typed), std::string::npos);
}

}  // namespace
}  // namespace grid
