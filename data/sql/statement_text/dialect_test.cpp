/*
 * Checks the rewriting through tables of inputs and expected outputs, compared byte for byte. The
 * server object's cases go through tomysql, so the MySQL ones cover the rule table and the key
 * comparison step together; the query session cases hand their own table to rewrite, since tomysql
 * does not select it. Rows that expect their input back matter as much as the others, because they
 * fix which near misses must stay as written. A failed row prints its input and the loop goes on,
 * so one run reports every broken row.
 */
#include "data/sql/statement_text/dialect.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

// Equal `in` and `out` state that the text must be left alone.
struct Case {
  const char* in;
  const char* out;
};

void expect_rewrites(ServerKind kind, std::span<const Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(tomysql(kind, c.in), c.out) << "input: " << c.in;
  }
}

// One row at least per rule of the server object's table, in both cases where the rule has
// two, plus the mixed-case form it leaves and a longer name it must not touch.
TEST(Dialect, ServerObjectRewritesEveryRuleOnWholeNames) {
  // The rows with `lpk`, `st`, `tr` and `fd` keys expect no parentheses around the result, which
  // shows that the table's fixed rules took them: had they reached the key comparison step, the
  // same equalities would come back as "(lpk.tl=st.tl and lpk.lp=st.lp)". The two LPVALID rows
  // differ in their arguments: with the same one twice both calls change, with `a` and then `b`
  // only the first does. In `alias c(10)` the form `as c(` does occur, but behind a letter, so it
  // is not a whole name.
  const Case cases[] = {
      {"inse into t (a) values (1)", "insert into t (a) values (1)"},
      {"INSE INTO t (a) values (1)", "insert into t (a) values (1)"},
      {"Inse into t", "Inse into t"},
      {"select conv(a, char)", "select CONVERT(a, char)"},
      {"select CONV(a, char), myconv(b)", "select CONVERT(a, char), myconv(b)"},
      {"select cnt(*), CNT(a), coun(b), COUN(c)", "select COUNT(*), COUNT(a), COUNT(b), COUNT(c)"},
      {"select acnt(x), account(y)", "select acnt(x), account(y)"},
      {"select iif(a,1,0), IIF(b,2,3)", "select IF(a,1,0), IF(b,2,3)"},
      {"select spac(3), SPAC(4)", "select SPACE(3), SPACE(4)"},
      {"select roun(a,2), ROUN(b,0), groun(c)", "select ROUND(a,2), ROUND(b,0), groun(c)"},
      {"sele a from t", "SELECT a from t"},
      {"SELE a from t", "SELECT a from t"},
      {"Sele a from t", "Sele a from t"},
      {"select a from t orde by a", "select a from t ORDER BY a"},
      {"select a from t ORDE BY a", "select a from t ORDER BY a"},
      {"select a from t orde byx", "select a from t orde byx"},
      {"select a from t grou by a", "select a from t GROUP BY a"},
      {"select a from t GROU BY a", "select a from t GROUP BY a"},
      {"select a from t wher a=1", "select a from t WHERE a=1"},
      {"select a from t WHER a=1", "select a from t WHERE a=1"},
      {"select a from nowher b", "select a from nowher b"},
      {"select a from t where a#1", "select a from t where a<>1"},
      {"select a from t where f=.t. or g=.T.", "select a from t where f=TRUE or g=TRUE"},
      {"select a from t where f=.f. or g=.F.", "select a from t where f=FALSE or g=FALSE"},
      {"select fmdc.artnr from fmdc", "select fismat.artnr from fismat"},
      {"select fma.artnr from fma join FMA x join FMDC y",
       "select fismat.artnr from fismat join fismat x join fismat y"},
      {"select fmax, tfma, fma_ from t", "select fmax, tfma, fma_ from t"},
      {"select * from lpk, st where lpk.tl+str(lpk.lp,5)=st.tl+str(st.lp,5)",
       "select * from lpk, st where lpk.tl=st.tl and lpk.lp=st.lp"},
      {"select * from lpk, tr where lpk.tl+str(lpk.lp,5)=tr.tl+str(tr.lp,5)",
       "select * from lpk, tr where lpk.tl=tr.tl and lpk.lp=tr.lp"},
      {"on left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7)",
       "on tr.fetr=fd.fetr and tr.fldo=fd.fldo and tr.nrdo=fd.nrdo"},
      {"select * from t where tl=dout.tl and nr=dout.nr", "select * from t where tl=tl and nr=nr"},
      {"select * from t where tl=xdout.tl", "select * from t where tl=xdout.tl"},
      {"select * from lpk where LPVALID(lpk.cod) and LPVALID(lpk.cod)",
       "select * from lpk where lpk.cod REGEXP '^[A-z]{2}[0-9]{3}' and lpk.cod REGEXP "
       "'^[A-z]{2}[0-9]{3}'"},
      {"where LPVALID(a) or LPVALID(b)", "where a REGEXP '^[A-z]{2}[0-9]{3}' or LPVALID(b)"},
      {"where lpvalid(a)", "where lpvalid(a)"},
      {"select comtranz_scx.form1.pgdflow1.page1.dflw1.level(h.id) from h",
       "select dflow_level(h.id) from h"},
      {"select cast(a as n(10,2)), cast(b AS N(5))",
       "select cast(a as decimal(10,2)), cast(b as decimal(5))"},
      {"select cast(a as c(10)), cast(b AS C(5))",
       "select cast(a as char(10)), cast(b as char(5))"},
      {"select cast(a alias c(10))", "select cast(a alias c(10))"},
      // Forms the server object leaves as written.
      {"select allt(a), nvl(b,0), substr(c,1,2), dist a",
       "select allt(a), nvl(b,0), substr(c,1,2), dist a"},
  };
  expect_rewrites(ServerKind::Mysql, cases);
}

TEST(Dialect, RulesRunInTableOrderOnTheResultOfTheOneBefore) {
  // These rows mix several rules in one statement. In the last one `iif(`, `spac(`, `roun(`, `sele
  // `, `#` and `dout.` apply one after the other, so "dout.x#0" first becomes "dout.x<>0" and then
  // "x<>0".
  const Case cases[] = {
      {"sele artnr from fma wher cant#0 and flag=.t.",
       "SELECT artnr from fismat WHERE cant<>0 and flag=TRUE"},
      {"sele cnt(*) from fmdc wher cantv#0 grou by artnr orde by artnr",
       "SELECT COUNT(*) from fismat WHERE cantv<>0 GROUP BY artnr ORDER BY artnr"},
      {"sele iif(dout.x#0,roun(dout.y,2),spac(3)) from t",
       "SELECT IF(x<>0,ROUND(y,2),SPACE(3)) from t"},
  };
  expect_rewrites(ServerKind::Mysql, cases);
}

TEST(Dialect, LiteralsCommentsAndRoutineBodiesReachTheServerUntouched) {
  // Several rows carry a `#` both inside a protected stretch and after it, so they fail if the
  // stretch ends too early as well as too late. The C++ text `a\\'` is `a\'` in SQL, an escaped
  // quote that keeps the literal open. `a--1` is no comment, as no blank follows the dashes. A
  // CREATE TABLE protects nothing, so the statement behind it is rewritten, and `recreate` does
  // not count as CREATE because a letter stands before it.
  const Case cases[] = {
      {"sele a from t wher b='x#y .t. sele ' and c#1",
       "SELECT a from t WHERE b='x#y .t. sele ' and c<>1"},
      {"wher b=\"iif( #\" and c#1", "WHERE b=\"iif( #\" and c<>1"},
      {"wher b='it''s # fma' and c#1", "WHERE b='it''s # fma' and c<>1"},
      {"wher b='a\\' # fma' and c#1", "WHERE b='a\\' # fma' and c<>1"},
      {"wher b=\"say \"\"#\"\"\" and c#1", "WHERE b=\"say \"\"#\"\"\" and c<>1"},
      {"wher b='unterminated # fma", "WHERE b='unterminated # fma"},
      {"sele a /* iif( # fma */ from fma", "SELECT a /* iif( # fma */ from fismat"},
      {"sele a -- iif( # fma\nfrom fma", "SELECT a -- iif( # fma\nfrom fismat"},
      {"sele a--1 from t", "SELECT a--1 from t"},
      {"DROP PROCEDURE IF EXISTS p; CREATE PROCEDURE p() BEGIN sele 1; # note\nEND",
       "DROP PROCEDURE IF EXISTS p; CREATE PROCEDURE p() BEGIN sele 1; # note\nEND"},
      {"create definer=`u`@`%` function f() returns int return iif(1,2,3)",
       "create definer=`u`@`%` function f() returns int return iif(1,2,3)"},
      {"CREATE TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.a = iif(1,2,3)",
       "CREATE TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.a = iif(1,2,3)"},
      {"create table t (a int); sele iif(a,1,0) from t",
       "create table t (a int); SELECT IF(a,1,0) from t"},
      {"recreate procedure iif(1)", "recreate procedure IF(1)"},
  };
  expect_rewrites(ServerKind::Mysql, cases);
}

TEST(Dialect, NativeTurnsOnlyIfIntoIif) {
  // The second row keeps `iif(b,1,0)` and `c#1`: the native table has the one rule for `(if(`, and
  // that form needs the opening parenthesis in front. The last row shows that literals are
  // respected here as they are for MySQL.
  const Case cases[] = {
      {"select sum(if(a,1,0)) from t", "select sum(IIF(a,1,0)) from t"},
      {"select sum(IF(a,1,0)), iif(b,1,0) from t where c#1",
       "select sum(IIF(a,1,0)), iif(b,1,0) from t where c#1"},
      {"select '(if(' from t", "select '(if(' from t"},
  };
  expect_rewrites(ServerKind::Native, cases);
}

TEST(Dialect, SqlServerTextIsUnchanged) {
  // The text holds four forms the MySQL table would change, `sele `, `fma`, `wher ` and `#`, so
  // running any of those rules for this kind makes the test fail.
  EXPECT_EQ(tomysql(ServerKind::Mssql, "sele a from fma wher b#1"), "sele a from fma wher b#1");
}

TEST(Dialect, QuerySessionRulesDifferFromTheServerObject) {
  // The row with `conv(`, `fma`, `LPVALID` and `dout.` pins what this table must leave alone
  // although the server object's table rewrites it. In "dout.x#.f." the `#` goes first, giving
  // "dout.x<>.f.", and then `.f.` becomes FALSE. `distance` stays because both `dist` forms need a
  // blank or a parenthesis right after the word.
  const Case cases[] = {
      {"sele dist a from t", "SELECT DISTINCT a from t"},
      {"sele cnt(dist(a)) from t", "SELECT COUNT(DISTINCT(a)) from t"},
      {"sele nvl(a,0), NVL(b,0), allt(c), ALLT(d), mont(e), MONT(f) from t",
       "SELECT ifnull(a,0), ifnull(b,0), trim(c), trim(d), month(e), month(f) from t"},
      {"inse into t valu (1)", "insert into t values (1)"},
      {"INSE INTO t VALU (1)", "insert into t values (1)"},
      {"sele conv(a,char) from fma wher LPVALID(a) and dout.x#.f.",
       "SELECT conv(a,char) from fma WHERE LPVALID(a) and dout.x<>FALSE"},
      {"sele distance, cast(a as n(5)) from t wher b='dist nvl(' ",
       "SELECT distance, cast(a as decimal(5)) from t WHERE b='dist nvl(' "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rewrite(c.in, query_session_rules()), c.out) << "input: " << c.in;
  }
}

// The forms the query sessions share with the server object, each case of each rule.
TEST(Dialect, QuerySessionRewritesEveryRuleItShares) {
  // `acnt(` and `xiif(` check the boundary before a form, and the last row checks that mixed case
  // such as `Iif(` is left as written in this table too.
  const Case cases[] = {
      {"select cnt(*), CNT(a), coun(b), COUN(c), acnt(d)",
       "select COUNT(*), COUNT(a), COUNT(b), COUNT(c), acnt(d)"},
      {"select dist(a), DIST(b), DIST c", "select DISTINCT(a), DISTINCT(b), DISTINCT c"},
      {"select iif(a,1,0), IIF(b,2,3), xiif(c)", "select IF(a,1,0), IF(b,2,3), xiif(c)"},
      {"select spac(3), SPAC(4)", "select SPACE(3), SPACE(4)"},
      {"select roun(a,2), ROUN(b,0)", "select ROUND(a,2), ROUND(b,0)"},
      {"SELE a from t WHER a=1 grou by a orde by a",
       "SELECT a from t WHERE a=1 GROUP BY a ORDER BY a"},
      {"select a from t GROU BY a ORDE BY a", "select a from t GROUP BY a ORDER BY a"},
      {"select a from t where a#1 and f=.t. or g=.T. or h=.f. or k=.F.",
       "select a from t where a<>1 and f=TRUE or g=TRUE or h=FALSE or k=FALSE"},
      {"select cast(a as n(10,2)), cast(b AS N(5)), cast(c as c(3)), cast(d AS C(4))",
       "select cast(a as decimal(10,2)), cast(b as decimal(5)), cast(c as char(3)), cast(d as "
       "char(4))"},
      {"select Sele, Iif(a,1,0) from t", "select Sele, Iif(a,1,0) from t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rewrite(c.in, query_session_rules()), c.out) << "input: " << c.in;
  }
}

TEST(Dialect, Fx2gxRewritesOnlyCallsWithTheFirstArgument) {
  // With the mask "[~]" the argument shows up in brackets. In "f(a) and f(b)" the first call sets
  // the argument to `a`, so `f(b)` stays; "f(a and more" has no closing parenthesis and comes back
  // whole. The "~" at the end of the last text survives, because only those of the mask are
  // expanded.
  const struct {
    const char* text;
    const char* out;
  } cases[] = {
      {"f(a) and f(a)", "[a] and [a]"}, {"f(a) and f(b)", "[a] and f(b)"}, {"F(a)", "F(a)"},
      {"no call", "no call"},           {"f(a and more", "f(a and more"},  {"x f(a)~", "x [a]~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fx2gx(c.text, "f", "[~]"), c.out) << "text: " << c.text;
  }
}

}  // namespace
}  // namespace sql

namespace sql {
namespace {

// Key comparisons reach the server as column equalities; anything that is not the same key
// of two aliases stays as written.
TEST(Dialect, KeyComparisonsBecomeColumnEqualities) {
  // The refused rows each break one condition: the order of the fields, the number of terms, one
  // alias per side, or the constants of a call (5 against 6). In
  // "st.gest+tr.artnr=tr.gest+tr.artnr" the start at `st` fails on the mixed aliases and the start
  // at `tr` on having a single term. A key already in parentheses gains a second pair, and the
  // last row checks that the scan goes on behind the first replacement.
  const Case cases[] = {
      {"from fdfc fcf left join fisdoc fd on "
       "left(fcf.fetr,2)+fcf.fldo+str(fcf.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7) ",
       "from fdfc fcf left join fisdoc fd on "
       "(fcf.fetr=fd.fetr and fcf.fldo=fd.fldo and fcf.nrdo=fd.nrdo) "},
      {"on st.gest+st.artnr+STR(st.pret,14,4)=tr.gest+tr.artnr+STR(tr.pret,14,4) left join x",
       "on (st.gest=tr.gest and st.artnr=tr.artnr and st.pret=tr.pret) left join x"},
      {"on (st.gest+st.artnr=tr.gest+tr.artnr) and nm.a=st.a",
       "on ((st.gest=tr.gest and st.artnr=tr.artnr)) and nm.a=st.a"},
      // Not the same key on both sides.
      {"on st.gest+st.artnr=tr.artnr+tr.gest", "on st.gest+st.artnr=tr.artnr+tr.gest"},
      {"on st.gest+st.artnr=tr.gest+tr.artnr+tr.lot",
       "on st.gest+st.artnr=tr.gest+tr.artnr+tr.lot"},
      {"on st.gest+tr.artnr=tr.gest+tr.artnr", "on st.gest+tr.artnr=tr.gest+tr.artnr"},
      {"on str(st.lp,5)+st.tl=str(tr.lp,6)+tr.tl", "on str(st.lp,5)+st.tl=str(tr.lp,6)+tr.tl"},
      // Single columns, other comparisons, sums and literals stay.
      {"on st.artnr=tr.artnr", "on st.artnr=tr.artnr"},
      {"wher st.a+st.b>=tr.a+tr.b", "WHERE st.a+st.b>=tr.a+tr.b"},
      {"select a.x+a.y as s from a", "select a.x+a.y as s from a"},
      {"wher 'st.a+st.b=tr.a+tr.b'", "WHERE 'st.a+st.b=tr.a+tr.b'"},
      {"wher st.a+st.b=tr.a+tr.b(1)", "WHERE st.a+st.b=tr.a+tr.b(1)"},
      {"wher st.a+st.b=tr.a+tr.b and u.a+u.b=v.a+v.b",
       "WHERE (st.a=tr.a and st.b=tr.b) and (u.a=v.a and u.b=v.b)"},
  };
  // The two kinds are checked side by side because the key step belongs to MySQL alone; for the
  // native kind the same sort of comparison must come back unchanged.
  expect_rewrites(ServerKind::Mysql, cases);
  // The local engine compares the texts themselves.
  EXPECT_EQ(tomysql(ServerKind::Native, "on st.a+st.b=tr.a+tr.b"), "on st.a+st.b=tr.a+tr.b");
}

}  // namespace
}  // namespace sql
