/*
 * Feeds statement texts to parse and keyword_matches and checks the tree or the error that comes
 * back. Tests of accepted statements first assert is_ok, which ends the test on a failure, and
 * only then take the Select, Insert, Update or Delete out with std::get. Tests of refused
 * statements run tables of cases, each pairing a text with a part its message must hold. The
 * nesting test takes its statements from nested_shapes instead, built to a requested depth.
 */
#include "runtime/sql/parser.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/sql/nested_statements_test.h"

namespace rt::sql {
namespace {

TEST(SqlKeywords, MatchInFullOrCutToFourLetters) {
  struct Case {
    const char* word;
    const char* keyword;
    bool matches;
  };
  // Both sides of the four-letter rule: "sel" is too short to be a cut, while "in" passes because
  // it is the whole of IN. A word longer than its keyword fails, as "selects" does.
  const Case cases[] = {
      {"sele", "SELECT", true},   {"SELECT", "SELECT", true},   {"selec", "SELECT", true},
      {"sel", "SELECT", false},   {"wher", "WHERE", true},      {"grou", "GROUP", true},
      {"dist", "DISTINCT", true}, {"in", "IN", true},           {"in", "INTO", false},
      {"into", "IN", false},      {"selects", "SELECT", false}, {"Orde", "ORDER", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyword_matches(c.word, c.keyword), c.matches) << c.word << " / " << c.keyword;
}

TEST(SqlParser, ReadsTheShortDialect) {
  auto st = parse(
      "sele dist top 5 a.nrdo, cnt(*) as n, if(x#0, [y], \"z\") from fisdoc a "
      "left oute join dl on dl.nrdo = a->nrdo wher a.data >= {^2026-01-05} .and. .not. a.flag "
      "grou by 1 havi cnt(*) > 1 orde by 2 desc into curs c1 readwrite");
  // The streamed message is evaluated only when the assertion fails, so error() is not called on a
  // result that holds a statement.
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  const auto& s = std::get<Select>(*st);
  EXPECT_TRUE(s.distinct);
  EXPECT_EQ(s.top, 5);
  ASSERT_EQ(s.items.size(), 3u);
  EXPECT_EQ(s.items[0].expr->qualifier, "a");
  EXPECT_EQ(s.items[1].name, "n");
  // A function's name is held in capitals, however it was written: if( gives IF.
  EXPECT_EQ(s.items[2].expr->value, "IF");
  ASSERT_EQ(s.from.size(), 2u);
  EXPECT_EQ(s.from[0].table.alias, "a");
  EXPECT_EQ(s.from[1].join, JoinKind::Left);
  // args[1] is the right side of the ON comparison; a->nrdo must give the same qualifier as a.nrdo
  // would.
  EXPECT_EQ(s.from[1].on->args[1]->qualifier, "a");
  // The dotted .and. becomes a plain AND, and it is the root because .not. binds tighter and
  // covers a.flag alone.
  EXPECT_EQ(s.where->op, "AND");
  EXPECT_EQ(s.group_by.size(), 1u);
  ASSERT_TRUE(s.having);
  EXPECT_TRUE(s.order_by[0].desc);
  EXPECT_EQ(s.into.kind, Target::Kind::Cursor);
  EXPECT_EQ(s.into.name, "c1");
  EXPECT_TRUE(s.into.readwrite);
}

TEST(SqlParser, ClausesMayComeInAnyOrderAfterFrom) {
  auto st = parse("SELECT a FROM t WHERE a > 1 ORDER BY a GROUP BY a INTO ARRAY arr");
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  const auto& s = std::get<Select>(*st);
  EXPECT_EQ(s.order_by.size(), 1u);
  EXPECT_EQ(s.group_by.size(), 1u);
  EXPECT_EQ(s.into.kind, Target::Kind::Array);
}

TEST(SqlParser, PathExpressionsAndTargets) {
  auto st = parse("sele * from (m.dir + 'fisdoc') fd into table (m.out)");
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  const auto& s = std::get<Select>(*st);
  // The path is kept as the text between the parentheses, quotes included and not evaluated.
  // SessionSources::find evaluates it when the table is opened, as execute does with an INTO name
  // marked name_is_expression.
  EXPECT_EQ(s.from[0].table.path_text, "m.dir + 'fisdoc'");
  EXPECT_EQ(s.from[0].table.alias, "fd");
  EXPECT_EQ(s.into.kind, Target::Kind::Table);
  EXPECT_TRUE(s.into.name_is_expression);
  EXPECT_EQ(s.into.name, "m.out");
}

TEST(SqlParser, DmlStatements) {
  auto ins = parse("insert into art (artnr, nume) values (?a, 'x')");
  ASSERT_TRUE(ins.is_ok()) << ins.error().message;
  EXPECT_EQ(std::get<Insert>(*ins).columns.size(), 2u);
  auto up = parse("upda t set t.a = u.b, c = 1 from u wher t.k = u.k");
  ASSERT_TRUE(up.is_ok()) << up.error().message;
  // The qualifier in "set t.a" is not part of the column name.
  EXPECT_EQ(std::get<Update>(*up).set[0].column, "a");
  EXPECT_EQ(std::get<Update>(*up).from.size(), 1u);
  auto del = parse("dele t from u join t on t.k = u.k wher u.x = 1");
  ASSERT_TRUE(del.is_ok()) << del.error().message;
  // The target is a place in the FROM list counted from 0: u is 0 and the joined t is 1.
  EXPECT_EQ(std::get<Delete>(*del).target, 1u);
}

TEST(SqlParser, ParametersAndTextsStayData) {
  auto st = parse("sele * from t where a = ?m.Name and b = 'x; drop table t' and c = [it's]");
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  const auto& w = *std::get<Select>(*st).where;
  // AND groups to the left, so the tree is ((a = ?) AND (b = ..)) AND (c = ..): args[0]->args[0]
  // is the first comparison, and its args[1] the parameter.
  EXPECT_EQ(w.args[0]->args[0]->args[1]->kind, ExprKind::Param);
  // A parameter's name loses its m. prefix and is lower-cased: ?m.Name gives "name".
  EXPECT_EQ(w.args[0]->args[0]->args[1]->value, "name");
  EXPECT_EQ(w.args[0]->args[1]->args[1]->value, "x; drop table t");
  EXPECT_EQ(w.args[1]->args[1]->value, "it's");
}

TEST(SqlParser, ErrorsNameTheStatementAndPosition) {
  struct Case {
    const char* sql;
    const char* part;
  };
  // Positions count from 1. The first text has 18 characters, so the condition lacking after wher
  // is reported at 19, one past the end; in the third, 9 is where from stands in place of an item.
  const Case cases[] = {
      {"sele a from t wher", "position 19"},
      {"sele a from t where b = 'open", "unterminated text"},
      {"sele a, from t", "position 9"},
      {"frobnicate t", "SELECT, INSERT, UPDATE or DELETE expected"},
      {"sele a from t left join u", "ON expected"},
      {"sele a from t where a @ 1", "unexpected character '@'"},
  };
  for (const Case& c : cases) {
    auto st = parse(c.sql);
    ASSERT_FALSE(st.is_ok()) << c.sql;
    EXPECT_EQ(st.error().number, err::kSyntax);
    EXPECT_NE(st.error().message.find(c.part), std::string::npos) << st.error().message;
    EXPECT_NE(st.error().message.find(c.sql), std::string::npos) << st.error().message;
  }
}

TEST(SqlParser, NumbersOutOfRangeAreErrorsAtTheirPosition) {
  struct Case {
    const char* sql;
    const char* part;  // with the position of the number
  };
  // The position is that of the offending number, not of its clause: in N(10, 99999999999) the
  // width starts at 20 and the decimals at 24. 9223372036854775808 is the first value too large
  // for a long long.
  const Case cases[] = {
      {"SELECT TOP 99999999999999999999 * FROM t", "position 12: TOP 99999999999999999999"},
      {"SELECT TOP 9223372036854775808 * FROM t", "position 12: TOP 9223372036854775808"},
      {"SELECT TOP 101 PERCENT * FROM t", "position 12: TOP 101 PERCENT is out of range"},
      {"SELECT CAST(x AS C(99999999999)) FROM t", "position 20: CAST to C with the width"},
      {"SELECT CAST(x AS C(0)) FROM t", "position 20: CAST to C with the width 0"},
      {"SELECT CAST(x AS V(255)) FROM t", "position 20: CAST to V with the width 255"},
      {"SELECT CAST(x AS N(21)) FROM t", "position 20: CAST to N with the width 21"},
      {"SELECT CAST(x AS D(99999999999)) FROM t", "position 20: CAST to D with the width"},
      {"SELECT CAST(x AS N(10, 99999999999)) FROM t", "position 24: CAST to N with 99999999999"},
      {"SELECT CAST(x AS N(5, 5)) FROM t", "position 23: CAST to N with 5 decimals: at most 4"},
      {"SELECT CAST(x AS B(8, 19)) FROM t", "position 23: CAST to B with 19 decimals"},
  };
  for (const Case& c : cases) {
    auto st = parse(c.sql);
    ASSERT_FALSE(st.is_ok()) << c.sql;
    EXPECT_EQ(st.error().number, err::kSyntax) << c.sql;
    EXPECT_NE(st.error().message.find(c.part), std::string::npos) << st.error().message;
    EXPECT_NE(st.error().message.find(c.sql), std::string::npos) << st.error().message;
  }

  // The largest accepted values, next to the refusals above: a limit moved by one in either
  // direction fails one of the two groups.
  auto top = parse("SELECT TOP 9223372036854775807 * FROM t");
  ASSERT_TRUE(top.is_ok()) << top.error().message;
  EXPECT_EQ(std::get<Select>(*top).top, 9223372036854775807LL);
  auto percent = parse("SELECT TOP 100 PERCENT * FROM t");
  ASSERT_TRUE(percent.is_ok()) << percent.error().message;
  EXPECT_EQ(std::get<Select>(*percent).top, 100);
  auto widest = parse("SELECT CAST(x AS C(254)), CAST(y AS N(20, 18)) FROM t");
  ASSERT_TRUE(widest.is_ok()) << widest.error().message;
  EXPECT_EQ(std::get<Select>(*widest).items[0].expr->cast.width, 254);
  EXPECT_EQ(std::get<Select>(*widest).items[1].expr->cast.decimals, 18);
}

TEST(SqlParser, NestingIsAcceptedToTheLimitAndRefusedBeyond) {
  for (const auto& s : testing::nested_shapes()) {
    auto deepest = parse(s.make(s.deepest));
    EXPECT_TRUE(deepest.is_ok()) << s.name << ": " << deepest.error().message;
    // One level past the deepest accepted fixes the limit exactly; 100000 levels must also come
    // back as an error, not exhaust the stack.
    for (int n : {s.deepest + 1, 100000}) {
      const std::string sql = s.make(n);
      auto st = parse(sql);
      ASSERT_FALSE(st.is_ok()) << s.name << " " << n;
      EXPECT_EQ(st.error().number, err::kSyntax) << s.name;
      // Only the first 200 characters are printed on a failure, as a message quoting such a
      // statement could be huge.
      EXPECT_NE(st.error().message.find("statement too deeply nested"), std::string::npos)
          << s.name << " " << n << ": " << st.error().message.substr(0, 200);
      EXPECT_NE(st.error().message.find("position "), std::string::npos) << s.name;
    }
  }
}

TEST(SqlParser, AFewDozenLevelsOfEveryKindTogetherAreAccepted) {
  std::string where = "a = 1";
  // Each round puts the previous condition inside a new subquery, so 12 rounds give 12 SELECTs
  // within the outer one. Parentheses, IN, AND, OR, NOT, a call and a unary minus are added each
  // time, so the different kinds of nesting add up in one statement. The first round gives (b IN
  // (SELECT b FROM u WHERE a = 1) AND abs(-c + 0) > 0 OR NOT d).
  for (int i = 0; i < 12; ++i)
    where =
        fmt::format("(b IN (SELECT b FROM u WHERE {}) AND abs(-c + {}) > 0 OR NOT d)", where, i);
  auto st = parse("SELECT * FROM t WHERE " + where);
  ASSERT_TRUE(st.is_ok()) << st.error().message;
  // The depth recorded in the accepted statement must itself stay within the limit.
  EXPECT_LE(std::get<Select>(*st).nesting, kMaxNesting);
}

}  // namespace
}  // namespace rt::sql
