/*
 * Pins the exact SQL text that OCMDS composes from its type, target, from, field, set and where
 * parts. The tests build commands over the fixture's shared session, scripted messages and
 * connection settings, call prepare, and compare cmd, server_text or the error text with literals,
 * so even a changed space fails a test. Names that are not plain are expected to be refused by
 * both prepare and run, with no handle left open.
 */
#include "data/sql/ocmds.h"

#include <gtest/gtest.h>

#include "ui/messages/scripted_messages.h"

namespace sql {
namespace {

lib::DB_FIELD field(const char* name, char type, int w, int d) {
  return lib::DB_FIELD::of(name, type, w, d);
}

class OcmdsTest : public ::testing::Test {
 protected:
  CommandEnv env() { return CommandEnv{session_, messages_}; }
  rt::Session session_;
  ui::ScriptedMessages messages_;
  Handles handles_;
  // Declared last because its initialiser uses handles_ and messages_, and members are built in
  // the order of declaration.
  SQS sqs_{handles_, messages_, {"DRIVER={X};SERVER=h;DATABASE=firma;UID=u;PWD=p;", "firma"}};
};

TEST_F(OcmdsTest, ComposesEachServerStatement) {
  std::vector<lib::DB_FIELD> cols;
  // No is autoinc and pkey and comes out as auto_increment primary key. Rn below is autoinc alone
  // and comes out as unique auto_increment, since MySQL demands a key on such a column.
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
  // sftype replaces the type that 'N' would give: pret becomes decimal(10,2), while cant becomes
  // double(12,3).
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
  // The two aix rows differ by index name: cod gives ADD KEY, while No, the column marked pkey
  // above, gives ADD PRIMARY KEY. The row with the empty type expects its from text back
  // unchanged, although it is no valid SQL.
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
    o.fields = cols;
    ASSERT_TRUE(o.prepare(r.flds, r.wher)) << r.cmd << ": " << o.error->message;
    EXPECT_EQ(o.cmd, r.cmd);
  }
}

TEST_F(OcmdsTest, UpdatesUseTheServersJoinAndNullSafeChangeTest) {
  struct Row {
    const char* from;
    const char* wher;
    const char* cmd;
  };
  // <=> treats two nulls as equal and yields 0 or 1, so a null den still counts as changed when ?d
  // has a value; a plain <> would yield null and skip the row. The caller's condition is put in
  // parentheses because its "or" binds weaker than the "and" that follows.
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
  OCMDS j(env(), sqs_, {.type = "u", .target = "art"});
  j.set = "art.den=u_.den";
  // Without changedonly no change test is added, so the statement ends after SET.
  j.changedonly = false;
  j.join("u_", "u_.cod=art.cod");
  ASSERT_TRUE(j.prepare());
  EXPECT_EQ(j.cmd, "UPDATE `art` inner join u_ on u_.cod=art.cod SET art.den=u_.den");
  EXPECT_EQ(j.caction, "actualizate");
}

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
    EXPECT_TRUE(handles_.open_handles().empty()) << "nothing was sent";
  }
  OCMDS c(env(), sqs_, {.type = "ct", .target = "art"});
  c.fields = {field("x;y", 'C', 1, 0)};
  EXPECT_FALSE(c.prepare());
  // A plain column replaces the refused one, which leaves the engine text as the reason for
  // prepare to fail.
  c.fields = {field("x", 'C', 1, 0)};
  c.engine = "InnoDB; drop";
  EXPECT_FALSE(c.prepare());
}

TEST_F(OcmdsTest, DatabaseCommandsTakeTheDatabaseOutOfTheConnectionString) {
  OCMDS o(env(), sqs_, {.type = "cdb"});
  EXPECT_EQ(o.target, "firma");
  // The database name is blanked for cdb, because a connection can't select a database that
  // doesn't exist yet.
  EXPECT_EQ(o.cs, "DRIVER={X};SERVER=h;DATABASE=;UID=u;PWD=p;");
  OCMDS other(env(), sqs_, {.type = "s"});
  EXPECT_EQ(other.cs, sqs_.cs());
  EXPECT_FALSE(other.use_acinfo);
  OCMDS untyped(env(), sqs_, {.type = "", .target = "rez", .from = "select 1"});
  EXPECT_TRUE(untyped.use_acinfo);
  EXPECT_EQ(untyped.cname, "rez");
  SQSCMD q(env(), sqs_, "", "select 2");
  EXPECT_EQ(q.cmd, "select 2");
  EXPECT_EQ(q.cname, "sqlresult");
}

TEST_F(OcmdsTest, ServerTextIsRewrittenExceptForRoutines) {
  // fma becomes fismat and # becomes <>, but the quoted # is data and stays.
  OCMDS s(env(), sqs_, {.type = "s", .from = "fma", .flds = "artnr", .wher = "cant#0 and x='#'"});
  ASSERT_TRUE(s.prepare());
  EXPECT_EQ(s.server_text(), "SELECT artnr FROM fismat WHERE cant<>0 and x='#'");
  // A routine goes out as composed, with iif and a#0 left in its body.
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
  o.a_err = OCMD::ErrorArray{
      1526, "[ma-3.1.20][11.0.2-MariaDB]Table 'x' doesn't exist", "", "42S02", 1146, 3, ""};
  // The bracketed driver prefixes are cut from the message. The number is the indent of the first
  // line, and the following lines go one space deeper; the second form drops the leading line
  // break.
  EXPECT_EQ(o.aerr(2), "\r\n  1526/1146\r\n   Table 'x' doesn't exist\r\n    42S02/3/");
  EXPECT_EQ(o.aerr(0, true), "1526/1146\r\n Table 'x' doesn't exist\r\n  42S02/3/");
}

}  // namespace
}  // namespace sql
