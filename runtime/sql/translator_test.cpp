/*
 * Feeds statements of the platform's dialect, and once a tree built by hand, to translate, and
 * checks the SQLite text, column types and names, sources, target columns and errors that come
 * back. No database is opened and nothing is run. The helper tr passes every text through with the
 * same two callbacks, schema for table columns and params for parameter types, so the expected
 * strings depend on the widths and the column order these two return. Most tests are a table of
 * cases and a loop that names the failing statement. The SQL is compared as whole text, so a
 * change in spacing, brackets or alias numbering in the translator shows up here.
 */
#include "runtime/sql/translator.h"

#include <gtest/gtest.h>

#include "runtime/sql/nested_statements_test.h"

namespace rt::sql {
namespace {

// fisdoc: document headers; dl: document lines; art: articles.
Result<std::vector<Column>> schema(const TableRef& t) {
  // A path expression gets the fisdoc columns whatever it says, so a statement can read from
  // (m.dir + 'fisdoc') without a file. The order of columns counts as well as their widths, since
  // target columns are reported as 0-based positions in these lists.
  if (t.name == "fisdoc" || !t.path_text.empty())
    return std::vector<Column>{
        {"nrdo", ColumnType::of('C', 10)}, {"fetr", ColumnType::of('C', 2)},
        {"data", ColumnType::of('D', 8)},  {"total", ColumnType::of('N', 12, 2)},
        {"flag", ColumnType::of('L', 1)},  {"nrl", ColumnType::of('I', 4)}};
  // nrdo has width 10 here, in fisdoc and in flags, and artnr has width 8 here and in art. Joins
  // on them are therefore expected as a native = and not as rt_eq; changing one width alone would
  // change the expected SQL of those cases.
  if (t.name == "dl")
    return std::vector<Column>{{"nrdo", ColumnType::of('C', 10)},
                               {"artnr", ColumnType::of('C', 8)},
                               {"cant", ColumnType::of('N', 10, 3)},
                               {"pret", ColumnType::of('N', 12, 4)}};
  if (t.name == "art")
    return std::vector<Column>{{"artnr", ColumnType::of('C', 8)},
                               {"nume", ColumnType::of('C', 30)}};
  // The column exist is there to read like the keyword EXISTS, which the NOT cases need in order
  // to tell a field from a subquery test.
  if (t.name == "flags")
    return std::vector<Column>{{"nrdo", ColumnType::of('C', 10)},
                               {"exist", ColumnType::of('L', 1)}};
  // Any other name fails with the lookup's own error. The error cases expect this number to come
  // through translate unchanged, with the statement present in the message.
  return Error(err::kAliasNotFound, "alias " + t.name + " is not found");
}

Result<ColumnType> params(const std::string& name) {
  // Width 3 differs from the 10 of nrdo, so nrdo = ?x needs the prefix rule and becomes rt_eq,
  // while nrdo == ?x is an exact comparison and stays native.
  if (name == "x") return ColumnType::of('C', 3);
  if (name == "n") return ColumnType::of('N', 5, 2);
  return Error(err::kVariableNotFound, name);
}

// Uses the overload that parses and translates in one step, so an error seen through tr may come
// from either stage. Settings are default-built unless a test passes its own.
Result<Translation> tr(const std::string& sql, Settings s = {}) {
  return translate(sql, schema, params, s);
}

TEST(SqlTranslator, WritesSqliteForThePlatformsOperators) {
  // A statement as the platform writes it, with the complete SQL expected for it.
  struct Case {
    const char* platform;
    const char* sqlite;
  };
  // Tables are numbered rt_t0, rt_t1 in the order they are met, and parameters ?1, ?2 likewise:
  // with ?n before ?x, ?n is ?1 and ?x is ?2. Numbers are text in canonical form, so 0.50 becomes
  // '0.5'. Equality can then compare the text directly, but ordering needs the rt_num collation,
  // because as plain text '10' sorts before '9'. The integer column nrl is cast to text to match
  // '3'. A date literal becomes its Julian day number, 2461046 for 2026-01-05.
  const Case cases[] = {
      // Same-width texts compare natively (and can use an index); others by the prefix rule.
      {"sele nrdo from fisdoc wher fetr = 'va'",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "(\"fisdoc\".\"fetr\" = 'va')"},
      {"sele nrdo from fisdoc wher nrdo = 'AB'",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "rt_eq(\"fisdoc\".\"nrdo\", 'AB')"},
      {"sele nrdo from fisdoc wher nrdo == ?x",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "(\"fisdoc\".\"nrdo\" = ?1)"},
      {"sele nrdo from fisdoc wher nrdo # ?x and 'A' $ nrdo",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE ((NOT "
       "rt_eq(\"fisdoc\".\"nrdo\", ?1)) AND rt_contains('A', \"fisdoc\".\"nrdo\"))"},
      // Numbers: canonical decimal text, ordered by the rt_num collation, exact arithmetic.
      {"sele total * 2 from fisdoc wher total > 0.50 and nrl = 3",
       "SELECT rt_mul(\"fisdoc\".\"total\", '2') AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "((\"fisdoc\".\"total\" COLLATE rt_num > '0.5') AND (CAST(\"fisdoc\".\"nrl\" AS TEXT) = "
       "'3'))"},
      {"sele nrdo from fisdoc wher total between ?n and 10 and nrdo in ('A', ?x)",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "((\"fisdoc\".\"total\" COLLATE rt_num BETWEEN ?1 AND '10') AND "
       "rt_in(\"fisdoc\".\"nrdo\", 'A', ?2))"},
      {"sele nrdo from fisdoc wher betw(total, 1, ?n) and not nrdo betw 'A' and 'B'",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "((\"fisdoc\".\"total\" COLLATE rt_num BETWEEN '1' AND ?1) AND (NOT "
       "(rt_ge(\"fisdoc\".\"nrdo\", 'A') AND rt_le(\"fisdoc\".\"nrdo\", 'B'))))"},
      {"sele nrdo from fisdoc wher data >= {^2026-01-05} and !flag",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "((\"fisdoc\".\"data\" >= 2461046) AND (NOT \"fisdoc\".\"flag\"))"},
      // Grouping: exact SUM, COUNT as N, the last row's value for a bare column.
      {"sele dl.artnr, a.nume, sum(cant), cnt(*) from dl join art a on dl.artnr = a.artnr "
       "grou by dl.artnr orde by 3 desc",
       "SELECT \"dl\".\"artnr\" AS \"c1\", rt_last(\"a\".\"nume\", \"dl\".rowid, \"a\".rowid) AS "
       "\"c2\", rt_sum(\"dl\".\"cant\") AS \"c3\", CAST(count(*) AS TEXT) AS \"c4\" FROM \"rt_t0\" "
       "AS \"dl\" JOIN \"rt_t1\" AS \"a\" ON (\"dl\".\"artnr\" = \"a\".\"artnr\") GROUP BY "
       "\"dl\".\"artnr\" ORDER BY 3 COLLATE rt_num DESC"},
      // One table: its bare columns beside one max() of its record numbers, unless the
      // statement has a MIN or MAX of its own.
      {"sele fetr, nrdo, sum(total) from fisdoc grou by fetr",
       "SELECT \"fisdoc\".\"fetr\" AS \"c1\", \"fisdoc\".\"nrdo\" AS \"c2\", "
       "rt_sum(\"fisdoc\".\"total\") AS \"c3\", max(\"fisdoc\".rowid) FROM \"rt_t0\" AS "
       "\"fisdoc\" GROUP BY \"fisdoc\".\"fetr\""},
      {"sele fetr, nrdo, max(data) from fisdoc grou by fetr",
       "SELECT \"fisdoc\".\"fetr\" AS \"c1\", rt_last(\"fisdoc\".\"nrdo\", \"fisdoc\".rowid) "
       "AS \"c2\", max(\"fisdoc\".\"data\") AS \"c3\" FROM \"rt_t0\" AS \"fisdoc\" GROUP BY "
       "\"fisdoc\".\"fetr\""},
      {"sele nrdo, total as t from fisdoc orde by t",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\", \"fisdoc\".\"total\" AS \"c2\" FROM \"rt_t0\" AS "
       "\"fisdoc\" ORDER BY 2 COLLATE rt_num"},
      {"sele nrdo from fisdoc f wher not exists (sele * from dl wher dl.nrdo = f.nrdo)",
       "SELECT \"f\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"f\" WHERE (NOT EXISTS (SELECT "
       "\"dl\".\"nrdo\" AS \"c1\", \"dl\".\"artnr\" AS \"c2\", \"dl\".\"cant\" AS \"c3\", "
       "\"dl\".\"pret\" AS \"c4\" FROM \"rt_t1\" AS \"dl\" WHERE (\"dl\".\"nrdo\" = "
       "\"f\".\"nrdo\")))"},
      {"sele nrdo from fisdoc union sele artnr from art",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" UNION SELECT "
       "\"art\".\"artnr\" AS \"c1\" FROM \"rt_t1\" AS \"art\""},
      // TOP of the outer SELECT is cut by the executor (ties kept); a subquery's is a LIMIT.
      {"sele top 3 nrdo from fisdoc orde by nrdo",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" ORDER BY 1"},
      {"sele nrdo from fisdoc wher nrdo in (sele top 1 nrdo from dl orde by nrdo)",
       "SELECT \"fisdoc\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"fisdoc\" WHERE "
       "(\"fisdoc\".\"nrdo\" IN (SELECT \"dl\".\"nrdo\" AS \"c1\" FROM \"rt_t1\" AS \"dl\" "
       "ORDER BY 1 LIMIT 1))"},
      {"update fisdoc set total = total + 1 where nrdo = ?x",
       "SELECT \"fisdoc\".rowid, rt_add(\"fisdoc\".\"total\", '1') FROM \"rt_t0\" AS \"fisdoc\" "
       "WHERE rt_eq(\"fisdoc\".\"nrdo\", ?1)"},
      {"delete from dl where cant = 0",
       "SELECT DISTINCT \"dl\".rowid FROM \"rt_t0\" AS \"dl\" WHERE (\"dl\".\"cant\" = '0')"},
      {"insert into art (artnr, nume) values (?x, 'abc')", "SELECT ?1, 'abc'"},
  };
  // A failed ASSERT leaves the whole test, because the result holds no SQL to compare; a failed
  // EXPECT only marks the case and lets the next one run.
  for (const Case& c : cases) {
    auto t = tr(c.platform);
    ASSERT_TRUE(t.is_ok()) << c.platform << ": " << t.error().message;
    EXPECT_EQ(t->sql, c.sqlite) << c.platform;
  }
}

// NOT stays whatever follows it: a subquery test folds it in, a field or a call whose name
// reads like EXISTS keeps its own NOT, a compared subquery test is negated as a whole, and NOTs
// nest.
TEST(SqlTranslator, KeepsEveryNot) {
  // Holds just the condition after WHER and the SQL expected for it; the loop adds the fixed start
  // of the statement to both sides.
  struct Case {
    std::string where;
    std::string sqlite;
  };
  // Refers to flags.nrdo of the outer query, so the subquery is correlated and its translation
  // must still name the outer table.
  const std::string dl = "(sele * from dl wher dl.nrdo = flags.nrdo)";
  // The SQL expected for dl above. The * is written out as the four columns of dl, and the table
  // is rt_t1 because flags in the outer FROM has already taken rt_t0.
  const std::string sub =
      "(SELECT \"dl\".\"nrdo\" AS \"c1\", \"dl\".\"artnr\" AS \"c2\", \"dl\".\"cant\" AS \"c3\", "
      "\"dl\".\"pret\" AS \"c4\" FROM \"rt_t1\" AS \"dl\" WHERE (\"dl\".\"nrdo\" = "
      "\"flags\".\"nrdo\"))";
  const std::string exist = "\"flags\".\"exist\"";
  // The brackets show which way a NOT was handled. NOT directly before a subquery test is folded
  // in, giving (NOT EXISTS ...), whereas ! or a bracketed test gives (NOT (EXISTS ...)). With =
  // .f. after the test, NOT applies to the finished comparison, giving (NOT ((EXISTS ...) = 0)).
  // The spelling exist counts as the subquery test only when a SELECT follows in the brackets;
  // exist(nrdo) is an ordinary call through rt_call.
  const Case cases[] = {
      {"not exist", "(NOT " + exist + ")"},
      {"not (exist)", "(NOT " + exist + ")"},
      {"!exist", "(NOT " + exist + ")"},
      {"not exist and nrdo = 'A'", "((NOT " + exist + ") AND rt_eq(\"flags\".\"nrdo\", 'A'))"},
      {"not not exist", "(NOT (NOT " + exist + "))"},
      {"not exist = .f.", "(NOT (" + exist + " = 0))"},
      {"not exist(nrdo)", "(NOT rt_call('EXIST', 'C', \"flags\".\"nrdo\"))"},
      {"not exists " + dl, "(NOT EXISTS " + sub + ")"},
      {"not exist" + dl, "(NOT EXISTS " + sub + ")"},
      {"!exists " + dl, "(NOT (EXISTS " + sub + "))"},
      {"not (exists " + dl + ")", "(NOT (EXISTS " + sub + "))"},
      {"not not exists " + dl, "(NOT (NOT EXISTS " + sub + "))"},
      {"not exists " + dl + " = .f.", "(NOT ((EXISTS " + sub + ") = 0))"},
      {"not exists " + dl + " and not exist", "((NOT EXISTS " + sub + ") AND (NOT " + exist + "))"},
      {"not exists (sele * from dl wher dl.nrdo = flags.nrdo and not exists (sele * from art "
       "wher art.artnr = dl.artnr))",
       "(NOT EXISTS (SELECT \"dl\".\"nrdo\" AS \"c1\", \"dl\".\"artnr\" AS \"c2\", \"dl\".\"cant\" "
       "AS \"c3\", \"dl\".\"pret\" AS \"c4\" FROM \"rt_t1\" AS \"dl\" WHERE ((\"dl\".\"nrdo\" = "
       "\"flags\".\"nrdo\") AND (NOT EXISTS (SELECT \"art\".\"artnr\" AS \"c1\", \"art\".\"nume\" "
       "AS \"c2\" FROM \"rt_t2\" AS \"art\" WHERE (\"art\".\"artnr\" = \"dl\".\"artnr\"))))))"},
  };
  const std::string prefix =
      "SELECT \"flags\".\"nrdo\" AS \"c1\" FROM \"rt_t0\" AS \"flags\" WHERE ";
  for (const Case& c : cases) {
    const std::string statement = "sele nrdo from flags wher " + c.where;
    auto t = tr(statement);
    ASSERT_TRUE(t.is_ok()) << statement << ": " << t.error().message;
    // This must be an ASSERT: once the prefix is known to match, the text is at least that long,
    // and the substr on the next line can't start past its end and throw.
    ASSERT_EQ(t->sql.substr(0, prefix.size()), prefix) << statement;
    EXPECT_EQ(t->sql.substr(prefix.size()), c.sqlite) << statement;
  }
}

// The widths differ here (10 against 3), so the comparison can't be native whatever ANSI says. The
// test checks that rt_eq is still called, not what the function answers under ANSI.
TEST(SqlTranslator, AnsiOnKeepsTheTextRuleInAFunction) {
  Settings s;
  s.ansi = true;
  auto t = tr("sele nrdo from fisdoc wher nrdo = ?x", s);
  ASSERT_TRUE(t.is_ok());
  EXPECT_NE(t->sql.find("rt_eq("), std::string::npos);
}

TEST(SqlTranslator, TypesResultColumnsAsThePlatform) {
  struct Case {
    const char* expr;
    ColumnType type;
  };
  auto n = [](int w, int d) { return ColumnType::of('N', w, d); };
  // Builds a type whose width depends on the values in the rows. The width given is then a bound
  // and not a fixed size: allt(nrdo) can be shorter than 10 but not longer.
  auto from_data = [](char t, int w = 0, int d = 0) {
    ColumnType c = ColumnType::of(t, w, d);
    c.from_data = true;
    return c;
  };
  // Widths follow from the operands: nrdo + fetr is 10 + 2 = 12, total + 1 grows from N(12,2) to
  // N(13,2), and total * 1.5 has 2 + 1 = 3 decimals. IIF must fit both branches, so 1 and 2.25
  // give N(4,2). In the last cases the widths are capped at 65535 before they are added; two of
  // 2000000000 would make 4000000000, past the 2147483647 a 32-bit int can hold.
  const Case cases[] = {
      {"nrdo", ColumnType::of('C', 10)},
      {"nrdo + fetr", ColumnType::of('C', 12)},
      {"padl(nrdo, 12)", ColumnType::of('C', 12)},
      {"str(total, 14, 2)", ColumnType::of('C', 14)},
      {"str(total)", ColumnType::of('C', 10)},
      {"dtos(data)", ColumnType::of('C', 8)},
      {"uppe(nrdo)", ColumnType::of('C', 10)},
      {"allt(nrdo)", from_data('C', 10)},
      {"total", n(12, 2)},
      {"total + 1", n(13, 2)},
      {"total * 1.5", n(14, 3)},
      {"roun(total, 0)", n(10, 0)},
      {"sum(total)", n(20, 2)},
      {"cnt(*)", n(10, 0)},
      {"count(nrdo)", n(10, 0)},
      {"max(data)", ColumnType::of('D', 8)},
      {"avg(total)", n(18, 8)},
      {"cast(total as n(8,1))", n(8, 1)},
      {"cast(nrdo as c(4))", ColumnType::of('C', 4)},
      {"iif(flag, nrdo, fetr)", ColumnType::of('C', 10)},
      {"iif(flag, 1, 2.25)", n(4, 2)},
      {"data + 30", ColumnType::of('D', 8)},
      {"flag", ColumnType::of('L', 1)},
      {"nrl", ColumnType::of('I', 4)},
      {"'abc'", ColumnType::of('C', 3)},
      {"{^2026-01-05 10:30}", ColumnType::of('T', 8)},
      // A width past what a statement may fix is left to the data, never overflowed.
      {"padr(nrdo, 2000000000)", from_data('C', 65535)},
      {"repl(nrdo, 2000000000)", from_data('C', 65535)},
      {"padr(nrdo, 2000000000) + padr(nrdo, 2000000000) + nrdo", from_data('C', 65535)},
      {"padr(nrdo, 99999999999)", from_data('C')},
  };
  for (const Case& c : cases) {
    auto t = tr(std::string("sele ") + c.expr + " from fisdoc");
    ASSERT_TRUE(t.is_ok()) << c.expr << ": " << t.error().message;
    // Guards the access to columns[0] below.
    ASSERT_EQ(t->columns.size(), 1u);
    const ColumnType& got = t->columns[0].type;
    EXPECT_EQ(got.type, c.type.type) << c.expr;
    EXPECT_EQ(got.width, c.type.width) << c.expr;
    EXPECT_EQ(got.decimals, c.type.decimals) << c.expr;
    EXPECT_EQ(got.from_data, c.type.from_data) << c.expr;
  }
}

TEST(SqlTranslator, NamesResultColumnsAsThePlatform) {
  // The two nume columns would clash, so each gets its table alias as a suffix. An aggregate is
  // named after its function and column, cnt(*) is just cnt, and an unnamed expression takes its
  // 1-based place: total * 2 is the fifth item, hence exp_5. The bare total, data and nrdo are not
  // ambiguous, as art has none of them.
  auto t =
      tr("sele a.nume, b.nume, sum(total), cnt(*), total * 2, max(data), nrdo as x "
         "from fisdoc, art a, art b");
  ASSERT_TRUE(t.is_ok()) << t.error().message;
  std::vector<std::string> names;
  for (const auto& c : t->columns) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"nume_a", "nume_b", "sum_total", "cnt", "exp_5",
                                             "max_data", "x"}));
}

TEST(SqlTranslator, DescribesSourcesAndTarget) {
  auto t =
      tr("sele f.nrdo from (m.dir + 'fisdoc') f join dl on dl.nrdo = f.nrdo "
         "into cursor c readwrite");
  ASSERT_TRUE(t.is_ok()) << t.error().message;
  // Must stop the test on a wrong count, since both entries are indexed below. The path text is
  // expected without its outer brackets.
  ASSERT_EQ(t->sources.size(), 2u);
  EXPECT_EQ(t->sources[0].alias, "f");
  EXPECT_EQ(t->sources[0].path_text, "m.dir + 'fisdoc'");
  EXPECT_EQ(t->sources[0].vtab, "rt_t0");
  EXPECT_EQ(t->sources[1].name, "dl");
  EXPECT_EQ(t->into.kind, Target::Kind::Cursor);
  EXPECT_EQ(t->into.name, "c");
  EXPECT_TRUE(t->into.readwrite);

  // The alias a stands for fisdoc, which has no column x, so the error must be about the column
  // and not about the alias.
  auto up = tr("update dl set cant = a.x from fisdoc a where a.nrdo = dl.nrdo");
  EXPECT_FALSE(up.is_ok());
  EXPECT_EQ(up.error().number, err::kFieldNotFound);
  auto up2 = tr("update dl set pret = a.total from fisdoc a where a.nrdo = dl.nrdo");
  ASSERT_TRUE(up2.is_ok()) << up2.error().message;
  // The written table comes first in sources although the statement also has a FROM. In dl the
  // columns are nrdo 0, artnr 1, cant 2 and pret 3, so setting pret gives {3}.
  EXPECT_EQ(up2->target, 0);
  EXPECT_EQ(up2->target_columns, std::vector<int>{3});
}

TEST(SqlTranslator, ErrorsQuoteTheStatement) {
  // The part is a fragment the message must contain, beside the full statement, which the loop
  // looks for separately.
  struct Case {
    const char* sql;
    int number;
    const char* part;
  };
  // Positions count from 1: in "sele nume from art orde by 999..." the 27 characters before the
  // number put it at position 28. The very long numbers don't fit the integer they would be read
  // into, and must end in an error that quotes them or their place, not wrap round to some valid
  // column, count or width. The bare artnr fails because both art and dl have it.
  const Case cases[] = {
      {"sele bogus from art", err::kFieldNotFound, "column bogus is not found"},
      {"sele x.nume from art", err::kAliasNotFound, "alias x"},
      {"sele nume from nosuch", err::kAliasNotFound, "nosuch"},
      {"sele artnr from art, dl", err::kSyntax, "more than one table"},
      {"sele nume from art wher nume = 5", err::kDataTypeMismatch, "mismatch"},
      {"sele nume from art wher nume = ?nope", err::kVariableNotFound, "?nope"},
      {"sele nume from art wher sum(1) > 0", err::kSyntax, "not allowed here"},
      {"sele nume from art orde by 3", err::kSyntax, "ORDER BY 3"},
      {"insert into art (artnr) values (1)", err::kDataTypeMismatch, "mismatch"},
      {"sele nume from art orde by 99999999999999", err::kSyntax,
       "ORDER BY 99999999999999 is not a column of the result at position 28"},
      {"sele nume from art orde by 0", err::kSyntax, "ORDER BY 0 is not"},
      {"sele nume from art grou by 99999999999", err::kSyntax,
       "GROUP BY 99999999999 is not a column of the result at position 28"},
      {"sele top 99999999999999999999 nume from art", err::kSyntax, "position 10: TOP"},
      {"sele cast(nume as c(99999999999)) from art", err::kSyntax, "position 21: CAST to C"},
      {"sele nume from art wher {^2026-01-05 25:00} > {^2026-01-05}", err::kSyntax, "invalid date"},
      {"sele nume from art wher {^99999999999-01-05} > {^2026-01-05}", err::kSyntax,
       "invalid date"},
  };
  for (const Case& c : cases) {
    auto t = tr(c.sql);
    ASSERT_FALSE(t.is_ok()) << c.sql;
    EXPECT_EQ(t.error().number, c.number) << t.error().message;
    EXPECT_NE(t.error().message.find(c.part), std::string::npos) << t.error().message;
    EXPECT_NE(t.error().message.find(c.sql), std::string::npos) << t.error().message;
  }
}

TEST(SqlTranslator, InsertSelectAndSubqueriesInUpdateKeepTheTarget) {
  // The written table is the first source; those of the SELECT or subqueries come after it.
  struct Case {
    // As well as the SQL, a case lists the result column names and, for each of them, the position
    // in art it is written to.
    const char* platform;
    const char* sqlite;
    std::vector<std::string> columns;
    std::vector<int> target_columns;
  };
  // In art, artnr is column 0 and nume is 1, so the list (nume, artnr) gives {1, 0}, and VALUES
  // without a list gives {0, 1}. The target holds number 0 even when the SQL never reads it, which
  // is why the INSERT cases start at rt_t1. INSERT from a SELECT keeps the SELECT's column names,
  // while VALUES and UPDATE use the target's.
  const Case cases[] = {
      {"insert into art (nume, artnr) sele f.nrdo, dl.artnr from fisdoc f join dl "
       "on dl.nrdo = f.nrdo",
       "SELECT \"f\".\"nrdo\" AS \"c1\", \"dl\".\"artnr\" AS \"c2\" FROM \"rt_t1\" AS \"f\" "
       "JOIN \"rt_t2\" AS \"dl\" ON (\"dl\".\"nrdo\" = \"f\".\"nrdo\")",
       {"nrdo", "artnr"},
       {1, 0}},
      {"insert into art values ((sele max(artnr) from dl), (sele max(nrdo) from fisdoc))",
       "SELECT (SELECT max(\"dl\".\"artnr\") AS \"c1\" FROM \"rt_t1\" AS \"dl\"), (SELECT "
       "max(\"fisdoc\".\"nrdo\") AS \"c1\" FROM \"rt_t2\" AS \"fisdoc\")",
       {"artnr", "nume"},
       {0, 1}},
      {"update art set nume = (sele max(nrdo) from fisdoc f wher f.fetr = art.artnr), "
       "artnr = (sele max(d.artnr) from dl d) wher artnr in (sele artnr from dl)",
       "SELECT \"art\".rowid, (SELECT max(\"f\".\"nrdo\") AS \"c1\" FROM \"rt_t1\" AS \"f\" "
       "WHERE rt_eq(\"f\".\"fetr\", \"art\".\"artnr\")), (SELECT max(\"d\".\"artnr\") AS "
       "\"c1\" FROM \"rt_t2\" AS \"d\") FROM \"rt_t0\" AS \"art\" WHERE (\"art\".\"artnr\" IN "
       "(SELECT \"dl\".\"artnr\" AS \"c1\" FROM \"rt_t3\" AS \"dl\"))",
       {"nume", "artnr"},
       {1, 0}},
  };
  for (const Case& c : cases) {
    auto t = tr(c.platform);
    ASSERT_TRUE(t.is_ok()) << c.platform << ": " << t.error().message;
    EXPECT_EQ(t->sql, c.sqlite) << c.platform;
    EXPECT_EQ(t->target, 0) << c.platform;
    EXPECT_EQ(t->sources[0].name, "art") << c.platform;
    std::vector<std::string> names;
    for (const auto& col : t->columns) names.push_back(col.name);
    EXPECT_EQ(names, c.columns) << c.platform;
    EXPECT_EQ(t->target_columns, c.target_columns) << c.platform;
  }
  // The subquery yields a number for the text column nume. The type check has to look at the
  // subquery's result column to find this.
  auto bad = tr("update art set nume = (sele total from fisdoc)");
  ASSERT_FALSE(bad.is_ok());
  EXPECT_EQ(bad.error().number, err::kDataTypeMismatch) << bad.error().message;
}

TEST(SqlTranslator, TranslatesEveryNestingTheParserAccepts) {
  // Each shape carries the deepest nesting it may have. That depth must pass both the parser and
  // the translator, and one level more must be refused, so the two stages can't drift apart on
  // what is allowed.
  for (const auto& s : testing::nested_shapes()) {
    auto t = tr(s.make(s.deepest));
    EXPECT_TRUE(t.is_ok()) << s.name << ": " << t.error().message;
    auto deeper = tr(s.make(s.deepest + 1));
    ASSERT_FALSE(deeper.is_ok()) << s.name;
    EXPECT_EQ(deeper.error().number, err::kSyntax) << s.name;
    EXPECT_NE(deeper.error().message.find("statement too deeply nested"), std::string::npos)
        << s.name;
  }
}

// A tree the parser would refuse, built by hand: SELECT -(-(...(1)...)) with n signs.
Statement signs(int n) {
  // The tree grows from the inside out: it starts with the number, and each turn wraps what exists
  // so far in one more sign.
  ExprPtr e = std::make_unique<Expr>();
  e->kind = ExprKind::Number;
  e->value = "1";
  for (int i = 0; i < n; ++i) {
    auto u = std::make_unique<Expr>();
    u->kind = ExprKind::Unary;
    u->op = "-";
    // Signs get the offsets they would have if written from left to right. For n = 3 the innermost
    // is made first and gets 2, the next 1 and the outermost 0.
    u->pos = static_cast<size_t>(n - 1 - i);
    // The old tree must be moved into the new node before e takes over that node, as each node
    // owns its operands.
    u->args.push_back(std::move(e));
    e = std::move(u);
  }
  Select s;
  s.items.push_back({std::move(e), "", ""});
  return s;
}

TEST(SqlTranslator, RefusesATreeDeeperThanTheLimitHoweverMade) {
  // The SELECT is one level and each sign one, the number the last.
  const std::string text(static_cast<size_t>(kMaxNesting) + 2, ' ');
  // This overload takes a finished tree, so the parser's own limit plays no part. With kMaxNesting
  // - 2 signs, the SELECT and the number bring the depth to exactly kMaxNesting, and one more sign
  // goes over. The blank text stands in for the statement and is longer than the largest offset
  // the signs carry, so a position in the error stays inside it.
  auto deepest = translate(signs(kMaxNesting - 2), text, schema, params, Settings{});
  EXPECT_TRUE(deepest.is_ok()) << deepest.error().message;
  auto deeper = translate(signs(kMaxNesting - 1), text, schema, params, Settings{});
  ASSERT_FALSE(deeper.is_ok());
  EXPECT_EQ(deeper.error().number, err::kSyntax);
  EXPECT_NE(deeper.error().message.find("statement too deeply nested at position"),
            std::string::npos)
      << deeper.error().message;
}

}  // namespace
}  // namespace rt::sql
