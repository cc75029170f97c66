/*
 * Checks the server commands in two groups. The first fixture has a connection string with a
 * made-up driver and looks only at composed text, names and settings, so it needs no server. The
 * second creates a scratch MariaDB database, runs commands through the shared SQS object and
 * checks the effect over a separate link, so that a fault in the tested path cannot hide itself.
 * Session variables supply the ?name values and the scripted messages both answer questions and
 * record what was shown.
 */
#include "data/sql/commands/ocmds.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/blanks.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

lib::DB_FIELD field(const char* name, char type, int w, int d) {
  return lib::DB_FIELD::of(name, type, w, d);
}

// Supplies an SQS object for the database firma that is never meant to connect. The handles and
// messages are declared before it because it is built from them, and they are destroyed after it.
class OcmdsTest : public ::testing::Test {
 protected:
  CommandEnv env() { return CommandEnv{session_, messages_}; }
  rt::Session session_;
  lib::ScriptedMessages messages_;
  Handles handles_;
  SQS sqs_{handles_, messages_, {"DRIVER={X};SERVER=h;DATABASE=firma;UID=u;PWD=p;", "firma"}};
};

// Goes through the structure types and the ordinary ones on the MySQL side, comparing text only.
// The "at_cc" type is absent because composing it reads the server's columns.
TEST_F(OcmdsTest, ComposesEachServerStatement) {
  std::vector<lib::DB_FIELD> cols;
  // Each column brings out one rule: No an auto-increment primary key, cod a case-sensitive text,
  // pret a default, ok a logical, nota a nullable memo, Rn an auto-increment that is not the
  // primary key, and cant an explicit server type.
  cols.push_back(field("No", 'N', 4, 0));
  cols.back().autoinc = true;
  cols.back().pkey = true;
  cols.push_back(field("cod", 'C', 5, 0));
  cols.back().casesens = true;
  cols.push_back(field("pret", 'N', 10, 2));
  cols.back().dvalue = "0";
  cols.push_back(field("ok", 'L', 1, 0));
  cols.push_back(field("nota", 'M', 4, 0));
  cols.back().null = true;
  cols.push_back(field("Rn", 'I', 4, 0));
  cols.back().autoinc = true;
  cols.push_back(field("cant", 'N', 12, 3));
  cols.back().sftype = "double";
  struct Row {
    const char* type;
    const char* target;
    const char* from;
    const char* flds;
    const char* wher;
    const char* cmd;
  };
  // For "aix", `flds` is the column list in parentheses. For "cdb" and "ddb" the target is left
  // empty and taken from the database firma. In "ct", No is declared as N but comes out as int(4),
  // since auto-increment forces an integer, while cant keeps its double and still gets (12,3). In
  // the last row "rez" names the result cursor and so is missing from the text.
  const Row rows[] = {
      {"ctr", "tr_bi BEFORE INSERT ON tr", "SET NEW.x=1;", "", "",
       "CREATE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW BEGIN SET NEW.x=1; END"},
      {"cf", "f1(a int) RETURNS int", "RETURN a+1;", "", "",
       "CREATE FUNCTION f1(a int) RETURNS int DETERMINISTIC BEGIN RETURN a+1; END"},
      {"cpr", "p1()", "SELECT 1;", "", "", "CREATE PROCEDURE p1() BEGIN SELECT 1; END"},
      {"ac", "art", "x char(3) not null", "", "",
       "ALTER TABLE `art` ADD COLUMN x char(3) not null"},
      {"dix", "art", "cod", "", "", "ALTER TABLE `firma`.`art` DROP KEY `cod`"},
      {"aix", "art", "cod", "(cod,den)", "", "ALTER TABLE `firma`.`art` ADD KEY `cod` (cod,den)"},
      {"aix", "art", "No", "(no)", "", "ALTER TABLE `firma`.`art` ADD PRIMARY KEY `No` (no)"},
      {"cdb", "", "", "", "", "CREATE DATABASE IF NOT EXISTS `firma`"},
      {"ddb", "", "", "", "", "DROP DATABASE IF EXISTS `firma`"},
      {"ct", "art", "", "", "",
       "CREATE TABLE IF NOT EXISTS `firma`.`art` (`No` int(4) auto_increment primary key  not "
       "null ,`cod` char(5) binary  not null ,`pret` decimal(10,2) not null  default 0,`ok` "
       "tinyint(1) not null  default b'0' ,`nota` text null ,`Rn` int(4) unique auto_increment "
       " not null ,`cant` double(12,3) not null ) ENGINE=MyISAM"},
      {"s", "", "art", "cod,den", "cod=?c", "SELECT cod,den FROM art WHERE cod=?c"},
      {"i", "art", "", "cod,den", "?c,?d", "INSERT INTO `art` (cod,den) VALUES (?c,?d)"},
      {"is", "art", "u_", "cod", "", "INSERT INTO `art` (cod) SELECT cod FROM u_"},
      {"", "rez", "sele 1", "", "", "sele 1"},
  };
  for (const Row& r : rows) {
    OCMDS o(env(), sqs_, {.type = r.type, .target = r.target, .from = r.from});
    // Set on all rows for simplicity; among these types only "ct" reads the list.
    o.fields = cols;
    ASSERT_TRUE(o.prepare(r.flds, r.wher)) << r.cmd << ": " << o.error->message;
    EXPECT_EQ(o.cmd, r.cmd);
  }
}

// Shows the two differences from the local update: the joined table stands before SET, and the
// change test uses <=> instead of three spelled-out cases.
TEST_F(OcmdsTest, UpdatesUseTheServersJoinAndNullSafeChangeTest) {
  struct Row {
    const char* from;
    const char* wher;
    const char* cmd;
  };
  // The second condition contains an "or", so it must be put in parentheses before "and" is added.
  // Without them the change test would apply to its last part only.
  const Row rows[] = {
      {"", "", "UPDATE `art` SET den=?d, pret=2 WHERE (NOT (den <=> ?d) or NOT (pret <=> 2))"},
      {"u_", "art.cod=u_.cod or art.cod=''",
       "UPDATE `art`, u_ SET den=?d, pret=2 WHERE (art.cod=u_.cod or art.cod='') and (NOT (den "
       "<=> ?d) or NOT (pret <=> 2))"},
  };
  for (const Row& r : rows) {
    OCMDS o(env(), sqs_, {.type = "u", .target = "art", .from = r.from, .wher = r.wher});
    o.set = "den=?d, pret=2";
    ASSERT_TRUE(o.prepare());
    EXPECT_EQ(o.cmd, r.cmd);
  }
  // With `from` empty, the text added by join() begins with "inner join", so it follows the table
  // after a blank and not after a comma.
  OCMDS j(env(), sqs_, {.type = "u", .target = "art"});
  j.set = "art.den=u_.den";
  j.changedonly = false;
  j.join("u_", "u_.cod=art.cod");
  ASSERT_TRUE(j.prepare());
  EXPECT_EQ(j.cmd, "UPDATE `art` inner join u_ on u_.cod=art.cod SET art.den=u_.den");
  EXPECT_EQ(j.caction, "actualizate");
}

// Server tables are named in lower case whatever case the caller writes, as a server that
// keeps names as written (lower_case_table_names=0) would otherwise make another table.
TEST_F(OcmdsTest, TableNamesAreWrittenInLowerCase) {
  struct Row {
    const char* type;
    const char* target;
    const char* from;
    const char* cmd;
  };
  // Only table names are lowered: the key `Cod` and the column `Cod` keep their case. The common
  // arguments "cod" and "1" serve as column list and VALUES for "i" and as column list and WHERE
  // for "is"; the other types here ignore them.
  const Row rows[] = {
      {"i", "ART", "", "INSERT INTO `art` (cod) VALUES (1)"},
      {"is", "Art", "u_", "INSERT INTO `art` (cod) SELECT cod FROM u_ WHERE 1"},
      {"ac", "Art", "x int", "ALTER TABLE `art` ADD COLUMN x int"},
      {"dix", "Art", "Cod", "ALTER TABLE `firma`.`art` DROP KEY `Cod`"},
      {"ct", "FisDoc", "",
       "CREATE TABLE IF NOT EXISTS `firma`.`fisdoc` (`Cod` char(5) not null ) ENGINE=MyISAM"},
  };
  for (const Row& r : rows) {
    OCMDS o(env(), sqs_, {.type = r.type, .target = r.target, .from = r.from});
    o.fields = {field("Cod", 'C', 5, 0)};
    ASSERT_TRUE(o.prepare("cod", "1")) << r.cmd;
    EXPECT_EQ(o.cmd, r.cmd);
  }
  // Tested apart from the table because an update needs a `set`, and changedonly is switched off
  // to keep the text short.
  OCMDS u(env(), sqs_, {.type = "u", .target = "Art"});
  u.set = "cod=1";
  u.changedonly = false;
  ASSERT_TRUE(u.prepare());
  EXPECT_EQ(u.cmd, "UPDATE `art` SET cod=1");
}

// Each row has one name that fails the check: a table with a backquote, a key with a backquote, a
// table with a blank, and an update target with a condition attached.
TEST_F(OcmdsTest, NamesThatCouldCarrySqlAreRefused) {
  const char* bad[][3] = {{"i", "art`; drop table x; --", ""},
                          {"dix", "art", "k` , drop x"},
                          {"ct", "a b", ""},
                          {"u", "art where 1=1", ""}};
  for (auto& b : bad) {
    OCMDS o(env(), sqs_, {.type = b[0], .target = b[1], .from = b[2], .flds = "cod"});
    o.set = "cod=1";
    EXPECT_FALSE(o.prepare()) << b[1];
    EXPECT_FALSE(o.run()) << b[1];
    // The list of handles is still empty, so the refusal came before any attempt to connect.
    EXPECT_TRUE(handles_.open_handles().empty()) << "nothing was sent";
  }
  OCMDS c(env(), sqs_, {.type = "ct", .target = "art"});
  c.fields = {field("x;y", 'C', 1, 0)};
  EXPECT_FALSE(c.prepare());
  // A valid column replaces the refused one on the same object, so the second failure can come
  // only from the engine name.
  c.fields = {field("x", 'C', 1, 0)};
  c.engine = "InnoDB; drop";
  EXPECT_FALSE(c.prepare());
}

// Covers what the constructor derives from its arguments: target and connection string for
// database commands, cursor name and count information for untyped ones.
TEST_F(OcmdsTest, DatabaseCommandsTakeTheDatabaseOutOfTheConnectionString) {
  OCMDS o(env(), sqs_, {.type = "cdb"});
  EXPECT_EQ(o.target, "firma");
  EXPECT_EQ(o.cs, "DRIVER={X};SERVER=h;UID=u;PWD=p;");
  // An ordinary command keeps the connection string of the server object unchanged, with its
  // DATABASE= part.
  OCMDS other(env(), sqs_, {.type = "s"});
  EXPECT_EQ(other.cs, sqs_.cs());
  EXPECT_FALSE(other.use_acinfo);
  OCMDS untyped(env(), sqs_, {.type = "", .target = "rez", .from = "select 1"});
  EXPECT_TRUE(untyped.use_acinfo);
  EXPECT_EQ(untyped.cname, "rez");
  // An untyped command has its text in `cmd` right after creation, without prepare(). With no
  // target given, the result cursor keeps the default name.
  SQSCMD q(env(), sqs_, "", "select 2");
  EXPECT_EQ(q.cmd, "select 2");
  EXPECT_EQ(q.cname, "sqlresult");
}

TEST_F(OcmdsTest, ServerTextIsRewrittenExceptForRoutines) {
  // Outside quotes # becomes <> and the table fma becomes fismat, while the '#' inside the literal
  // stays. `cmd` keeps the text as written; only server_text() shows the rewritten form.
  OCMDS s(env(), sqs_, {.type = "s", .from = "fma", .flds = "artnr", .wher = "cant#0 and x='#'"});
  ASSERT_TRUE(s.prepare());
  EXPECT_EQ(s.server_text(), "SELECT artnr FROM fismat WHERE cant<>0 and x='#'");
  // The body holds both iif and #, which the rewrite would otherwise touch, so equality with `cmd`
  // proves that it was skipped.
  OCMDS f(env(), sqs_,
          {.type = "cf", .target = "f(a int) RETURNS int", .from = "RETURN iif(a#0,1,0);"});
  ASSERT_TRUE(f.prepare());
  EXPECT_EQ(f.server_text(), f.cmd);
}

TEST_F(OcmdsTest, PiecesAndErrorText) {
  EXPECT_EQ(OCMDS::drb("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
  EXPECT_EQ(OCMDS::drb("ab", 3), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(*OCMDS::ga("art"), "`art`");
  OCMDS o(env(), sqs_, {.type = "s"});
  EXPECT_EQ(o.aerr(), "");
  // The error is filled in by hand, so the layout can be checked without a server. Indentation
  // grows by one per line: with 2, the lines begin with 2, 3 and 4 blanks. The second argument
  // drops the leading line break.
  o.a_err = OCMD::ErrorArray{
      1526, "[ma-3.1.20][11.0.2-MariaDB]Table 'x' doesn't exist", "", "42S02", 1146, 3, ""};
  EXPECT_EQ(o.aerr(2), "\r\n  1526/1146\r\n   Table 'x' doesn't exist\r\n    42S02/3/");
  EXPECT_EQ(o.aerr(0, true), "1526/1146\r\n Table 'x' doesn't exist\r\n  42S02/3/");
  // The prefix has three bracketed parts here, and the message itself contains a[1]. Stripping
  // must stop at the first text that is not in brackets.
  o.a_err->message = "[MySQL][ODBC 5.1 Driver][mysqld-5.1.73]Unknown column 'a[1]'";
  EXPECT_EQ(o.aerr(0, true), "1526/1146\r\n Unknown column 'a[1]'\r\n  42S02/3/");
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

// Runs against a real server in a database of its own. Commands go through `sqs_`; set-up rows and
// checks go through `link_`. The database object is declared first, so it is destroyed last, after
// the connections that use it.
class MariaDbOcmds : public ::testing::Test {
 protected:
  void SetUp() override { session_.set_outer(&vars_); }
  CommandEnv env() { return CommandEnv{session_, messages_}; }
  // A cell of the server's table, as text.
  std::string cell(const std::string& query) {
    auto rows = link_.rows(query);
    return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
  }
  // Creates art through the tested "ct" command. Only den accepts null, which the test of
  // changed-only updates needs.
  bool create_art() {
    SQSCMD c(env(), sqs_, "ct");
    c.target = "art";
    c.fields = {lib::DB_FIELD::of("cod", 'C', 5, 0), lib::DB_FIELD::of("den", 'C', 40, 0),
                lib::DB_FIELD::of("pret", 'N', 10, 2), lib::DB_FIELD::of("ok", 'L', 1, 0)};
    c.fields[1].null = true;
    return c.run();
  }

  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  rt::test::MapResolver vars_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  Handles handles_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
};

// Sends one value through an insert and a select. The value has both kinds of quotes, a backslash,
// a semicolon and comment dashes, so pasting it into the text would break the statement or alter
// the value.
TEST_F(MariaDbOcmds, ValuesTravelBoundAndComeBackUnchanged) {
  ASSERT_TRUE(create_art());
  const std::string tricky = "O'Brien \\ \"x\"; drop table art; --";
  vars_.vars["d"] = rt::Value::character(tricky);
  SQSCMD i(env(), sqs_, "i");
  i.target = "art";
  i.flds = "cod,den,pret";
  // Here the values are given in `valu`, whereas other tests pass them in `wher`.
  i.valu = "'A1',?d,1.5";
  ASSERT_TRUE(i.run()) << i.aerr();
  EXPECT_GT(*i.rezult, 0);
  EXPECT_EQ(cell("select den from art where cod='A1'"), tricky);
  EXPECT_EQ(cell("select count(*) from art"), "1");

  // The same value now serves in a condition. No target is given, so the row lands in the default
  // cursor sqlresult of the session, where the text is trimmed before comparing.
  SQSCMD s(env(), sqs_, "s", "art");
  s.flds = "den";
  s.wher = "den=?d";
  ASSERT_TRUE(s.run());
  ASSERT_TRUE(session_.used("sqlresult"));
  EXPECT_EQ(rt::trim_blanks(session_.area("sqlresult")->value("den")->text()), tricky);
}

TEST_F(MariaDbOcmds, ChangedOnlyUpdatesTreatNullAsAValue) {
  ASSERT_TRUE(create_art());
  link_.exec("insert into art (cod,den,pret) values ('A1',NULL,1),('A2','x',1),('A3','y',1)");
  struct Row {
    const char* den;  // bound as ?d; null for NULL
    long long rows;   // rows the update changes
  };
  // den starts as NULL, x, y. Setting y changes the first two rows, giving 2, and then 0 when
  // repeated; setting NULL changes all three, and then 0. The order matters, as each row starts
  // from the result of the one before.
  const Row rows[] = {{"y", 2}, {"y", 0}, {nullptr, 3}, {nullptr, 0}};
  for (const Row& r : rows) {
    vars_.vars["d"] = r.den ? rt::Value::character(r.den) : rt::Value::null(rt::Type::Character);
    SQSCMD u(env(), sqs_, "u");
    u.target = "art";
    u.set = "den=?d";
    // An update has a type, so the count information is off unless asked for, and without it
    // `acinfo` would be empty.
    u.use_acinfo = true;
    ASSERT_TRUE(u.run()) << u.aerr();
    ASSERT_FALSE(u.acinfo.empty());
    EXPECT_EQ(u.acinfo.back().rows, r.rows) << (r.den ? r.den : "NULL");
  }
  EXPECT_EQ(cell("select count(*) from art where den is null"), "3");
}

// u_ has a row for A2 only. A1 has to keep its "a", which shows that the join condition limits the
// update.
TEST_F(MariaDbOcmds, UpdateWithAJoin) {
  ASSERT_TRUE(create_art());
  link_.exec("insert into art (cod,den,pret) values ('A1','a',1),('A2','b',2)");
  link_.exec("create table u_ (cod char(5), den char(40))");
  link_.exec("insert into u_ values ('A2','nou')");
  SQSCMD u(env(), sqs_, "u", "u_");
  u.target = "art";
  u.set = "art.den=u_.den";
  u.wher = "art.cod=u_.cod";
  ASSERT_TRUE(u.run()) << u.cmd << u.aerr();
  EXPECT_EQ(cell("select den from art where cod='A2'"), "nou");
  EXPECT_EQ(cell("select den from art where cod='A1'"), "a");
}

// Follows a failure from the server into `a_err`, aerr() and the message box.
TEST_F(MariaDbOcmds, AFailedStatementKeepsTheErrorAndShowsIt) {
  SQSCMD bad(env(), sqs_, "", "select * from nosuch");
  EXPECT_FALSE(bad.run());
  ASSERT_TRUE(bad.rezult);
  EXPECT_LT(*bad.rezult, 0);
  ASSERT_TRUE(bad.a_err);
  // `number` is the general ODBC error of the runtime. The server's own number, 1146 for a missing
  // table, is in `native`, and 42S02 is the matching SQL state.
  EXPECT_EQ(bad.a_err->number, rt::err::kOdbc);
  EXPECT_EQ(bad.a_err->native, 1146);
  EXPECT_EQ(bad.a_err->sql_state, "42S02");
  const std::string shown = bad.aerr();
  EXPECT_NE(shown.find("nosuch"), std::string::npos) << shown;
  // The displayed text has lost the driver prefix but still names the missing table.
  EXPECT_EQ(shown.find("[ma-"), std::string::npos) << shown;
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].kind, "msgbox");

  SQSCMD quiet(env(), sqs_, "cf", "RETURN 1;", "f1() RETURNS int");
  // Creating the same function twice makes the second run fail. The number of messages stays at 1,
  // the one from the failed select above.
  SQSCMD twice(env(), sqs_, "cf", "RETURN 1;", "f1() RETURNS int");
  ASSERT_TRUE(quiet.run()) << quiet.aerr();
  EXPECT_FALSE(twice.run()) << "the function exists already";
  EXPECT_EQ(messages_.shown().size(), 1u) << "a routine's failure is left to its caller";
}

TEST_F(MariaDbOcmds, KeysAndColumnsAreAddedAndDropped) {
  ASSERT_TRUE(create_art());
  SQSCMD k(env(), sqs_, "aix", "cod", "art");
  k.flds = "(cod)";
  ASSERT_TRUE(k.run()) << k.cmd << k.aerr();
  // The statistics view has one row per column of an index, so a key over one column counts as 1.
  // After the drop, the query without an index name must give 0, as art has no other key.
  EXPECT_EQ(cell("select count(*) from information_schema.statistics where table_schema=database() "
                 "and table_name='art' and index_name='cod'"),
            "1");
  SQSCMD d(env(), sqs_, "dix", "cod", "art");
  ASSERT_TRUE(d.run()) << d.aerr();
  EXPECT_EQ(cell("select count(*) from information_schema.statistics where table_schema=database() "
                 "and table_name='art'"),
            "0");
  SQSCMD a(env(), sqs_, "ac", "nota text null", "art");
  ASSERT_TRUE(a.run()) << a.aerr();
  EXPECT_EQ(cell("select data_type from information_schema.columns where table_schema=database() "
                 "and table_name='art' and column_name='nota'"),
            "text");
}

// Compares the wanted columns with the table made by create_art(): cod is wider, cant is new, and
// the others are the same.
TEST_F(MariaDbOcmds, AlterToTheWantedColumnsAsksPerColumn) {
  ASSERT_TRUE(create_art());
  std::vector<lib::DB_FIELD> wanted = {
      lib::DB_FIELD::of("cod", 'C', 8, 0), lib::DB_FIELD::of("den", 'C', 40, 0),
      lib::DB_FIELD::of("pret", 'N', 10, 2), lib::DB_FIELD::of("ok", 'L', 1, 0),
      lib::DB_FIELD::of("cant", 'N', 12, 3)};
  wanted[1].null = true;
  {
    SQSCMD same(env(), sqs_, "at_cc");
    same.target = "art";
    // cod is left out of this list although the table has it. A server column that is not in the
    // list gives no clause and no question.
    same.fields = {wanted[1], wanted[2], wanted[3]};
    ASSERT_TRUE(same.prepare()) << same.error->message;
    EXPECT_EQ(same.flds, "") << "den, pret and ok are as wanted";
    EXPECT_TRUE(messages_.shown().empty());
  }
  // Answers are used in the order given, two for each differing column: the change itself, then
  // whether to treat the rest the same way. cod is accepted and cant is refused.
  messages_.answer(lib::kNuda_Da);  // cod char(5) => char(8)
  messages_.answer(lib::kNuda_Nu);  // schimba tot ?
  messages_.answer(lib::kNuda_Nu);  // cant: not added
  messages_.answer(lib::kNuda_Nu);  // renunta tot ?
  // Composed at creation, as the structure update makes it: the questions come now, once.
  OCMDS alter(env(), sqs_, {.type = "at_cc", .target = "art", .fields = wanted, .doprepare = true});
  ASSERT_TRUE(alter.prepared) << alter.error->message;
  // Only the accepted change is in the clauses, beginning with a blank. The log has both lines,
  // the refused one ending in "canceled".
  EXPECT_EQ(alter.flds, " change `cod` `cod` char(8) not null");
  EXPECT_EQ(alter.log,
            "cod: char(5) => char(8)\r\ncant: not_exists => decimal(12,3) not null canceled\r\n");
  // Runs what was composed at creation. Composing again would put the questions again, with no
  // scripted answers left.
  ASSERT_TRUE(alter.run()) << alter.aerr();
  EXPECT_EQ(cell("select column_type from information_schema.columns where "
                 "table_schema=database() and table_name='art' and column_name='cod'"),
            "char(8)");
  EXPECT_EQ(cell("select count(*) from information_schema.columns where "
                 "table_schema=database() and table_name='art' and column_name='cant'"),
            "0");
}

// Covers both sides of the length limit: text of 1000 characters or more goes to a file and the
// editor, shorter text goes to a message box.
TEST_F(MariaDbOcmds, ALongStatementToShowGoesToAFileForTheEditor) {
  tst::TempDir dir;
  const auto before = std::filesystem::current_path();
  // The statement file has a relative name, so the working directory is moved to a temporary one.
  // It is restored before the first check, because a failing ASSERT leaves the test at once and
  // later tests would run in the wrong place.
  std::filesystem::current_path(dir.path());
  std::vector<std::string> edited;
  CommandEnv e = env();
  e.edit_file = [&](const std::string& f) { edited.push_back(f); };
  // The 1000 letters plus the words around them are sure to pass the limit.
  const std::string longer = "select '" + std::string(1000, 'x') + "' as a";
  SQSCMD big(e, sqs_, "", longer);
  big.showcmd = true;
  const bool ran = big.run();
  SQSCMD small(e, sqs_, "", "select 1 as a");
  small.showcmd = true;
  const bool ran_small = small.run();
  std::filesystem::current_path(before);
  EXPECT_TRUE(ran && ran_small);
  EXPECT_EQ(edited, std::vector<std::string>{"sqscmd_cmd.txt"});
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sqscmd_cmd.txt"));
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].title, "Se va executa comanda:");
  EXPECT_EQ(messages_.shown()[0].text, "select 1 as a");
  EXPECT_EQ(small.acinfo.size(), 1u);
  // Skips the seconds, which vary, and compares from "sec " on. The cursor name is reported in
  // upper case, followed by its one row.
  EXPECT_EQ(small.info().substr(small.info().find("sec ")), "sec SQLRESULT-1");
}

TEST_F(MariaDbOcmds, ALongStatementThatCannotBeWrittenIsShownInTheBoxInstead) {
  tst::TempDir dir;
  // A directory with the name of the file makes opening it fail, so docmd() has to fall back to
  // the box with the full text.
  std::filesystem::create_directory(dir.path() / "sqscmd_cmd.txt");  // the file cannot be made
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::vector<std::string> edited;
  CommandEnv e = env();
  e.edit_file = [&](const std::string& f) { edited.push_back(f); };
  const std::string longer = "select '" + std::string(1000, 'y') + "' as a";
  SQSCMD big(e, sqs_, "", longer);
  big.showcmd = true;
  const bool ran = big.run();
  std::filesystem::current_path(before);
  // Failing to write the file only affects the display; the statement must still run.
  EXPECT_TRUE(ran) << big.aerr();
  EXPECT_TRUE(edited.empty()) << "no editor over a file that was not written";
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].title, "Se va executa comanda:");
  EXPECT_EQ(messages_.shown()[0].text, longer);
}

// Three commands share one browse callback, and only the first may reach it: the second fails, and
// the third leaves `dobrow` at its default of off.
TEST_F(MariaDbOcmds, DobrowBrowsesTheResultOfASuccessfulRunTitledWithItsInfo) {
  std::vector<std::string> browsed;  // "alias|title"
  CommandEnv e = env();
  e.browse = [&](const std::string& alias, const std::string& title) {
    browsed.push_back(alias + "|" + title);
  };
  SQSCMD ok(e, sqs_, "", "select 1 as a", "rez");
  ok.dobrow = true;
  ASSERT_TRUE(ok.run()) << ok.aerr();
  SQSCMD bad(e, sqs_, "", "select * from nosuch");
  bad.dobrow = true;
  // Keeps the expected failure from showing a message box.
  bad.showerror = false;
  EXPECT_FALSE(bad.run());
  SQSCMD plain(e, sqs_, "", "select 2 as b");
  ASSERT_TRUE(plain.run());
  EXPECT_EQ(browsed, std::vector<std::string>{"REZ|" + ok.info()});
}

// Runs the SQL Server path against the MariaDB server. The server kind only selects the connection
// and whether the text is rewritten, so no second server product is needed.
TEST_F(MariaDbOcmds, ASecondServerKindRunsOnItsOwnConnectionWithoutTheRewrite) {
  size_t open_before = 0;
  {
    // Sent as written, # begins a comment for MariaDB, so ", 2 as y" is ignored and the result has
    // one field. A rewrite would have replaced that # and changed the outcome.
    OCMDS o(env(), sqs_, {.type = "", .target = "rez", .from = "select 'iif(#)' as x #, 2 as y"},
            {.cs = db_.connection_string(), .server = ServerKind::Mssql});
    ASSERT_TRUE(o.run()) << o.aerr();
    EXPECT_GT(o.sh, 0);
    EXPECT_EQ(sqs_.sh(), 0) << "the server object's connection is not used";
    ASSERT_TRUE(session_.used("rez"));
    EXPECT_EQ(rt::trim_blanks(session_.area("rez")->value("x")->text()), "iif(#)");
    EXPECT_EQ(session_.area("rez")->fcount(), 1u) << "# starts a comment when not rewritten";
    open_before = handles_.open_handles().size();
    EXPECT_EQ(open_before, 1u);
  }
  // The inner block has ended, so the destructor of the command has closed its own connection.
  EXPECT_TRUE(handles_.open_handles().empty()) << "closed with the object";
}

// Creates and then drops a database that does not exist at first, so connecting with its name
// selected could not work. The name comes through ServerArgs and replaces the one of the server
// object.
TEST_F(MariaDbOcmds, DatabasesAreCreatedAndDroppedWithoutSelectingThem) {
  const std::string name = db_.name() + "_x";
  OCMDS c(env(), sqs_, {.type = "cdb"}, {.db = name});
  ASSERT_TRUE(c.run()) << c.aerr();
  EXPECT_EQ(sqs_.sh(), 0) << "the server object is disconnected afterwards";
  // The separate link still works after the shared connection was closed, so it can confirm that
  // the database is there.
  EXPECT_EQ(
      cell("select count(*) from information_schema.schemata where schema_name='" + name + "'"),
      "1");
  OCMDS d(env(), sqs_, {.type = "ddb"}, {.db = name});
  ASSERT_TRUE(d.run()) << d.aerr();
  EXPECT_EQ(
      cell("select count(*) from information_schema.schemata where schema_name='" + name + "'"),
      "0");
}

}  // namespace
}  // namespace sql
