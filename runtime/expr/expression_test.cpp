/*
 * Checks the expression compiler and evaluator by running short texts through them and comparing
 * the printed outcome with a literal. A fixture supplies an in-memory resolver and settings; most
 * tests hand rows of text and expected output to run(), which compiles, evaluates and shows each
 * one. Tests that need other data change the resolver or settings first, and the rows after that
 * point see the change. The rest look at syntax errors, nesting limits, name lists, and bound
 * expressions, which must agree with plain evaluation.
 */
#include "runtime/expr/expression.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/expr/test_resolver.h"
#include "runtime/expr/test_show.h"

namespace rt {
namespace {

using test::show;

// The expected string is what show() prints: a type letter and the value, "null" with the type
// letter, or "error" with the number. Type and scale are therefore part of the check: "N 2.50" and
// "N 2.5" are different results, as are "N 3" and "Y 3.0000".
struct Case {
  const char* text;
  const char* expected;
};

// GoogleTest builds a new fixture object for every test, so a test may overwrite areas, variables
// or SET EXACT without affecting the others.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    // With doc as the current area, bare names are looked up there. The name "name" exists both as
    // a field and as a variable with different values, so a result shows which of the two was
    // read.
    r.current = "doc";
    r.areas["doc"] = {{"nrdo", Value::numeric(Decimal(1234))},
                      {"fetr", Value::character("va ")},
                      {"dema", Value::date(*Date::from_ymd(2026, 3, 15))},
                      {"name", Value::character("field")},
                      {"pret", Value::null(Type::Numeric)}};
    r.areas["cli"] = {{"massm", Value::numeric(Decimal(5))}, {"denu", Value::character("Ştefan")}};
    // The numbers n, y and b are a decimal with scale 2 (250 units, so 2.50), a currency and a
    // double, which lets rows mix the three numeric types.
    r.vars = {{"name", Value::character("variable")},
              {"d1", Value::date(*Date::from_ymd(2026, 1, 1))},
              {"n", Value::numeric(Decimal::from_units(250, 2))},
              {"y", Value::currency(Decimal(3))},
              {"b", Value::dbl(0.5)},
              {"t", Value::logical(true)},
              {"nul", Value::null(Type::Logical)}};
    // The form hangs inside app, so app.form1.caption takes two property steps while app.level
    // takes one.
    auto form = std::make_shared<test::BagObject>();
    form->props["caption"] = Value::character("Docs");
    auto app = std::make_shared<test::BagObject>();
    app->props["form1"] = Value::object(form);
    app->props["level"] = Value::numeric(Decimal(2));
    r.vars["app"] = Value::object(app);
    Array arr(3);
    arr.at(1) = Value::numeric(Decimal(10));
    arr.at(2) = Value::numeric(Decimal(20));
    arr.at(3) = Value::character("x");
    r.arrays["arr"] = arr;
    Array grid(2, 2);
    // The grid is filled by its single running index, row by row: grid[1,2] is element 2 and
    // grid[2,1] is element 3, which the subscript tests rely on.
    for (int i = 1; i <= 4; ++i) grid.at(static_cast<size_t>(i)) = Value::numeric(Decimal(i));
    r.arrays["grid"] = grid;
  }

  // Compile and evaluation errors come back through the same Result, so an "error" row does not
  // tell at which stage the text failed. Tests that care about the stage call compile themselves.
  Result<Value> eval(std::string_view text) {
    auto e = Expression::compile(text, s);
    if (!e) return e.error();
    return e->eval(r, s);
  }

  void run(std::initializer_list<Case> cases) {
    // A failed row does not stop the loop, and the text is printed with the failure because the
    // line number is the same for all rows.
    for (const Case& c : cases) EXPECT_EQ(show(eval(c.text), s), c.expected) << c.text;
  }

  test::MapResolver r;
  Settings s;
};

// Power groups from the left: 2^3^2 is 8^2 = 64, not 2^9 = 512. It binds tighter than the unary
// minus, so -2^2 is -4. The sign of % follows the divisor: -7%3 is -7+9 = 2 and 7%-3 is 7-9 = -2.
// A decimal quotient shows eight decimals, and currency and double operands pass their type on to
// the sum.
TEST_F(ExpressionTest, ArithmeticFollowsPrecedenceAndScales) {
  run({{"1+2*3", "N 7"},
       {"(1+2)*3", "N 9"},
       {"2^3^2", "N 64"},
       {"2**3", "N 8"},
       {"-2^2", "N -4"},
       {"2^-1", "N 0.50000000"},
       {"7%3", "N 1"},
       {"-7%3", "N 2"},
       {"7%-3", "N -2"},
       {"1.50+1", "N 2.50"},
       {"1.5*1.5", "N 2.25"},
       {"10/4", "N 2.50000000"},
       {"1/3", "N 0.33333333"},
       {"y+1", "Y 4.0000"},
       {"b+1", "B 1.5"},
       {"- -3", "N 3"},
       {"+5", "N 5"},
       {"1/0", "error 1307"},
       {"'a'*2", "error 9"}});
}

// Minus on texts moves the trailing blanks of the left one to the end, so 'ab  '-'cd' keeps all
// six characters. Numbers count days on a date and seconds on a datetime: 90 turns 10:00:00 into
// 10:01:30. An empty date stays empty when a number is added. A number may stand before a date in
// a sum but not in a difference.
TEST_F(ExpressionTest, TextAndDateArithmetic) {
  run({{"'ab '+'cd'", "C [ab cd]"},
       {"'ab  '-'cd'", "C [abcd  ]"},
       {"'a'-'b'", "C [ab]"},
       {"{^2026-01-31}+1", "D 20260201"},
       {"1+{^2026-01-31}", "D 20260201"},
       {"{^2026-03-01}-1", "D 20260228"},
       {"{^2026-03-01}-{^2026-01-01}", "N 59"},
       {"{}+1", "D         "},
       {"{^2026-01-31 10:00:00}+90", "T 20260131100130"},
       {"{^2026-01-31 10:00:00}-{^2026-01-31 09:00:00}", "N 3600"},
       {"1-{^2026-01-31}", "error 9"},
       {"{^2026-01-31}*2", "error 9"}});
}

// With SET EXACT off the length of the right text decides: 'abc'='ab' compares two characters and
// holds, 'ab'='abc' does not. The same rule reaches the ordering operators, so 'abc'>'ab' is false
// because the two count as equal. An empty text is not found by $, although it equals anything
// when on the right of =.
TEST_F(ExpressionTest, TextEqualityFollowsSetExact) {
  run({{"'abc'='ab'", "L .T."},  {"'ab'='abc'", "L .F."},   {"'abc'=''", "L .T."},
       {"'ab'='ab '", "L .F."},  {"'ab '='ab'", "L .T."},   {"'abc'=='ab'", "L .F."},
       {"'ab'=='ab '", "L .F."}, {"'ab'=='ab'", "L .T."},   {"'abc'<>'ab'", "L .F."},
       {"'abc'#'ab'", "L .F."},  {"'abc'!='abd'", "L .T."}, {"'abc'>'ab'", "L .F."},
       {"'abc'>='ab'", "L .T."}, {"'ab'<'abc'", "L .T."},   {"'B'>'A'", "L .T."},
       {"'a'>'B'", "L .T."},     {"'bc'$'abcd'", "L .T."},  {"'BC'$'abcd'", "L .F."},
       {"''$'abcd'", "L .F."},   {"fetr='va'", "L .T."}});
  // With SET EXACT on, trailing blanks stop mattering for =, so 'ab' equals 'ab ', while == still
  // tells them apart. 'abc'>'ab' now becomes true.
  s.exact = true;
  run({{"'abc'='ab'", "L .F."},
       {"'ab'='ab '", "L .T."},
       {"'ab '='ab'", "L .T."},
       {"'ab'=='ab '", "L .F."},
       {"'abc'>'ab'", "L .T."}});
}

// Numbers compare by value whatever their scale or numeric type. A date equals the datetime at its
// midnight, and the empty date sorts before a real one. Mixing a number with a text or a date is
// an error rather than false.
TEST_F(ExpressionTest, ComparesNumbersDatesAndLogicals) {
  run({{"1.50=1.5", "L .T."},
       {"2>1.999", "L .T."},
       {"y=3", "L .T."},
       {"y>2.9999", "L .T."},
       {"y<=3.00001", "L .T."},
       {"-2.5<-2.49", "L .T."},
       {"3>=3.000", "L .T."},
       {"1.5<>1.50", "L .F."},
       {"0.1<=0.09", "L .F."},
       {"b<1", "L .T."},
       {"b>=0.5", "L .T."},
       {"b>0.5", "L .F."},
       {"{^2026-01-02}>{^2026-01-01}", "L .T."},
       {"{}<{^2026-01-01}", "L .T."},
       {"{^2026-01-01}={^2026-01-01 00:00:00}", "L .T."},
       {".T.>.F.", "L .T."},
       {"1='1'", "error 9"},
       {"{^2026-01-01}=1", "error 9"}});
}

// The rows with undefined_name and 1/0 would report an error if the right side were evaluated, so
// they prove the short cut. A null on the left does not end the evaluation, because the right side
// can still settle it: .null. and .f. is false. In the last row AND binds tighter than OR; reading
// left to right would give .F.
TEST_F(ExpressionTest, LogicalOperatorsShortCircuitAndKeepNulls) {
  run({{".t. and .f.", "L .F."},
       {".T..AND..T.", "L .T."},
       {".f. .or. .t.", "L .T."},
       {"!.t.", "L .F."},
       {".not. .t.", "L .F."},
       {"not 1=2", "L .T."},
       {"!1=2", "L .T."},
       {".f. and undefined_name", "L .F."},
       {".t. or 1/0=1", "L .T."},
       {".t. and .null.", "null L"},
       {".f. and .null.", "L .F."},
       {".null. and .f.", "L .F."},
       {".null. or .t.", "L .T."},
       {".f. or .null.", "null L"},
       {"!.null.", "null L"},
       {".y. and !.n.", "L .T."},
       {"1 and .t.", "error 9"},
       {".t. or 1 < 2 and .f.", "L .T."}});
}

// Types are still checked when an operand is null: 'a'+pret mixes text with a numeric null and is
// refused, while pret+1 yields a null that keeps the numeric type.
TEST_F(ExpressionTest, NullsPropagateThroughOperators) {
  run({{"pret+1", "null N"},
       {"pret*2>1", "null L"},
       {".null.=1", "null L"},
       {"'a'+pret", "error 9"}});
}

// A decimal literal keeps its written scale, so 12.340 stays 12.340, while leading zeros go. A
// bracketed text may hold both kinds of quotes. The untyped .NULL. shows as a logical null.
TEST_F(ExpressionTest, LiteralsOfEveryKind) {
  run({{"\"dq\"", "C [dq]"},
       {"'sq'", "C [sq]"},
       {"[br]", "C [br]"},
       {"[it's \"x\"]", "C [it's \"x\"]"},
       {".5", "N 0.5"},
       {"007", "N 7"},
       {"12.340", "N 12.340"},
       {"{^2026-02-28}", "D 20260228"},
       {"{28.02.2026}", "D 20260228"},
       {"{}", "D         "},
       {"{//}", "D         "},
       {"{^2026-02-28 13:14:15}", "T 20260228131415"},
       {".T.", "L .T."},
       {".f.", "L .F."},
       {".NULL.", "null L"}});
}

// The m. and m-> prefixes skip fields altogether, which is why m.nrdo fails although doc has that
// field. Three failures are kept apart: an unknown bare name or variable (12), a missing field of
// a known area (47) and an unknown qualifier (13).
TEST_F(ExpressionTest, NamesResolveFieldsBeforeVariables) {
  run({{"name", "C [field]"},
       {"m.name", "C [variable]"},
       {"m->name", "C [variable]"},
       {"NAME", "C [field]"},
       {"doc.name", "C [field]"},
       {"cli.massm*2", "N 10"},
       {"cli->massm", "N 5"},
       {"CLI.DENU", "C [Ştefan]"},
       {"d1", "D 20260101"},
       {"dema>=d1", "L .T."},
       {"fetr='va' .and. dema>=d1", "L .T."},
       {"nothere", "error 12"},
       {"m.nrdo", "error 12"},
       {"cli.nothere", "error 47"},
       {"zz.nothere", "error 13"}});
}

// Brackets and parentheses index alike, so a name followed by parentheses may be an array and not
// a function. Asking for a property of a number, as in app.level.x, is a type mismatch, unlike a
// missing property of a real object.
TEST_F(ExpressionTest, ArraysAndObjectProperties) {
  run({{"arr[2]", "N 20"},
       {"arr(1)+arr[2]", "N 30"},
       {"arr[3]", "C [x]"},
       {"grid[2,1]", "N 3"},
       {"grid(1,2)", "N 2"},
       {"arr[4]", "error 31"},
       {"arr[0]", "error 31"},
       {"arr['a']", "error 9"},
       {"app.level", "N 2"},
       {"app.form1.caption", "C [Docs]"},
       {"app.form1.caption+'!'", "C [Docs!]"},
       {"app.count(1,2,3)", "N 3"},
       {"app.nothing", "error 12"},
       {"app.level.x", "error 9"}});
}

TEST_F(ExpressionTest, UnknownFunctionsGoToTheResolver) {
  r.functions["recno"] = [](const ExternalCall&) -> Result<Value> {
    return Value::numeric(Decimal(42));
  };
  // The stub returns the name of its argument as written, which shows that a function can receive
  // an alias through arg_names even when nothing of that name can be resolved.
  r.functions["eof"] = [](const ExternalCall& c) -> Result<Value> {
    return Value::character(c.arg_names.empty() ? "" : std::string(c.arg_names[0]));
  };
  run({{"recno()+1", "N 43"}, {"eof(nosuchalias)", "C [nosuchalias]"}, {"nosuchfn(1)", "error 1"}});
}

// When the text ends too early the position is one past its end: "1 +" has three characters and
// reports 4. An unclosed text literal reports its opening quote. A date that does not exist and a
// wrong argument count are already refused by compile.
TEST_F(ExpressionTest, SyntaxErrorsNameTheExpressionAndPosition) {
  struct Bad {
    const char* text;
    int position;
  };
  for (const Bad& b : std::initializer_list<Bad>{{"1 +", 4},
                                                 {"(1", 3},
                                                 {"'abc", 1},
                                                 {"1 2", 3},
                                                 {"", 1},
                                                 {"{^2026-02-30}", 1},
                                                 {"left('a')", 1},
                                                 {"a->", 2},
                                                 {"1 + * 2", 5},
                                                 {"x ~ y", 3}}) {
    auto e = Expression::compile(b.text);
    ASSERT_FALSE(e) << b.text;
    EXPECT_EQ(e.error().number, err::kSyntax) << b.text;
    EXPECT_NE(e.error().message.find(fmt::format("\"{}\"", b.text)), std::string::npos)
        << e.error().message;
    EXPECT_NE(e.error().message.find(fmt::format("position {}", b.position)), std::string::npos)
        << b.text << ": " << e.error().message;
  }
}

// Each text nests 100000 levels through a different construct: parentheses, NOT and unary minus.
// Unbounded recursion on such input could exhaust the stack, so compile has to refuse it; 150
// levels stay below the limit of 200 and must still work.
TEST_F(ExpressionTest, RefusesRunawayNestingInsteadOfCrashing) {
  for (const std::string& deep :
       {std::string(100000, '(') + "1" + std::string(100000, ')'), std::string(100000, '!') + ".t.",
        std::string(100000, '-') + "1"}) {
    auto e = Expression::compile(deep);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error().number, err::kSyntax);
  }
  EXPECT_EQ(show(eval(std::string(150, '(') + "1" + std::string(150, ')'))), "N 1");
  // Each text here is shallow, so compile has nothing to refuse. The variable holds a call that
  // evaluates itself again, and only a depth counted across nested evaluations can end it.
  r.vars["self"] = Value::character("evaluate(self)");
  EXPECT_EQ(show(eval("evaluate(self)")), "error 11");
}

// The type of nrdo is known only once the resolver supplies it, so upper(nrdo) compiles and fails
// in eval. Position 5 is where nothere starts in the text.
TEST_F(ExpressionTest, EvaluationErrorsNameTheExpressionAndPosition) {
  auto v = eval("1 + nothere");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kVariableNotFound);
  EXPECT_NE(v.error().message.find("nothere"), std::string::npos);
  EXPECT_NE(v.error().message.find("\"1 + nothere\" at position 5"), std::string::npos)
      << v.error().message;
  v = eval("upper(nrdo)");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kFunctionArgument);
  EXPECT_NE(v.error().message.find("UPPER()"), std::string::npos) << v.error().message;
}

// nrdo and m.nrdo are separate entries because they may resolve differently. The repeated nrdo
// adds nothing, the array arr is not listed, and the path app.form1.caption contributes just its
// first pair.
TEST_F(ExpressionTest, NamesAreListedOnce) {
  auto e = Expression::compile("nrdo + m.nrdo + cli.massm + nrdo + arr[1] + app.form1.caption");
  ASSERT_TRUE(e);
  std::vector<std::string> got;
  for (const NameUse& u : e->names()) {
    got.push_back(fmt::format("{}{}{}", u.variable_only ? "m." : "",
                              u.alias.empty() ? "" : u.alias + ".", u.name));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"nrdo", "m.nrdo", "cli.massm", "app.form1"}));
}

TEST_F(ExpressionTest, BoundExpressionReadsSlotsWithoutLookingUpAgain) {
  auto e = Expression::compile("str_key + cli.massm + app.level");
  // The variable is added after compile and before bind, which works because compile never sees
  // the resolver.
  r.vars["str_key"] = Value::numeric(Decimal(1));
  ASSERT_TRUE(e);
  for (bool peek : {false, true}) {
    r.offer_peek = peek;
    // The first pass leaves 100 in the field, so it is reset before each bind. The sums are then
    // 1+5+2 = 8 and, after the change below, 1+100+2 = 103: the slot is kept, but its value is
    // read anew.
    r.areas["cli"]["massm"] = Value::numeric(Decimal(5));
    auto bound = e->bind(r);
    int after_bind = r.binds;
    EXPECT_EQ(show(bound.eval(s)), "N 8");
    r.areas["cli"]["massm"] = Value::numeric(Decimal(100));
    EXPECT_EQ(show(bound.eval(s)), "N 103");
    EXPECT_EQ(r.binds, after_bind);
  }
}

// A bound condition decides AND / OR / NOT over relations on its own path, reading fields as
// peeked values or as text bytes in place: it must agree with evaluating the whole
// expression under either SET EXACT, nulls, blanks, short cuts and errors included.
TEST_F(ExpressionTest, BoundConditionAgreesWithEvaluation) {
  // Blanks, a zero-length text and a null are three different cases for a reader that works on
  // stored bytes, so each gets its own field.
  r.areas["doc"]["blank"] = Value::character("   ");
  r.areas["doc"]["empty"] = Value::character("");
  r.areas["doc"]["cnul"] = Value::null(Type::Character);
  r.areas["doc"]["ok"] = Value::logical(false);
  // Literals differ from the stored 'va ' in length on purpose: 'va  ' has four characters against
  // three, so fetr = 'va  ' is false with SET EXACT off and true with it on. Other rows place a
  // null beside a deciding or a non-deciding operand, or an error behind a short cut.
  const char* conditions[] = {
      "fetr = 'va'",
      "fetr = 'va  '",
      "'va' = fetr",
      "'va  ' = fetr",
      "fetr == 'va'",
      "fetr <> 'v'",
      "'v' # fetr",
      "fetr < 'vb' .and. fetr > 'v'",
      "fetr >= 'va ' .and. fetr <= 'va'",
      "blank = ''",
      "'' = blank",
      "blank = ' ' .and. blank <> 'x'",
      "empty = '' .and. empty < ' '",
      "' ' > empty",
      "cnul = 'x'",
      "cnul <> '' .or. t",
      "cnul = '' .and. fetr = 'va'",
      "denu > 'S' .and. denu < 'T'",
      "fetr = name",
      "n = 2.5 .and. n = 2.50 .and. n > 2.4999999",
      "y = 3.0000 .and. nrdo >= 1234.0",
      "dema = d1 .or. dema > d1",
      "ok = .f. .and. t = .t.",
      "ok .or. !t",
      "fetr = 'va' .and. nrdo > 1000",
      "fetr = 'vb' .and. nrdo/0 > 1",  // the right side is never reached
      "fetr = 'va' .and. nrdo/0 > 1",
      "pret > 1 .or. nrdo = 1234",
      "pret > 1 .and. nrdo = 1234",
      "pret > 1 .and. nrdo = 1",
      "!(dema < d1) .and. name = 'fie'",
      ".not. pret = 1",
      "nul .or. n >= 2.5",
      "nul .and. t",
      "n > 2.49 .and. y <= 3 .and. b < 1",
      "fetr = 1 .and. t",
      "nrdo .and. t",
      "t .or. nrdo",
      "fetr == 'va ' .or. .f.",
      "nrdo = 1234",
      "denu > 'A'",
      "cli.massm = 5 .and. fetr <> 'x'",
  };
  for (bool exact : {false, true}) {
    s.exact = exact;
    for (const char* text : conditions) {
      auto e = Expression::compile(text, s);
      ASSERT_TRUE(e) << text;
      r.offer_peek = r.offer_text = false;
      // The reference comes from eval(), not condition(). A row must therefore yield a logical or
      // an error: a plain number would succeed here and be refused by condition(), and the two
      // would disagree.
      const auto whole = e->eval(r, s);
      for (int mode = 0; mode < 4; ++mode) {
        // Bit 0 of mode offers peeked values and bit 1 offers text in place, so modes 0 to 3 cover
        // all four combinations. They are set before bind() so that binding and evaluation see the
        // same offers.
        r.offer_peek = mode & 1;
        r.offer_text = mode & 2;
        auto bound = e->bind(r);
        const std::string what =
            std::string(text) + (exact ? " (exact)" : "") + " mode " + std::to_string(mode);
        const auto c = bound.condition(s);
        ASSERT_EQ(bool(c), bool(whole)) << what << (whole ? "" : ": " + whole.error().message);
        if (!c) {
          EXPECT_EQ(c.error().number, whole.error().number) << what;
          EXPECT_EQ(c.error().message, whole.error().message) << what;
        } else {
          // The reference may be null, as for nul .and. t, and is_true() maps that to false just
          // as condition() must.
          EXPECT_EQ(*c, is_true(*whole)) << what;
          // The same relations as values (IIF, report fields) take the same path.
          const auto v = bound.eval(s);
          ASSERT_TRUE(v) << what;
          EXPECT_EQ(show(*v, s), show(*whole, s)) << what;
        }
      }
    }
  }
}

TEST_F(ExpressionTest, ConditionTreatsNullAsFalseAndRefusesNonLogical) {
  auto e = Expression::compile("pret > 1");
  ASSERT_TRUE(e);
  auto c = e->condition(r, s);
  ASSERT_TRUE(c);
  EXPECT_FALSE(*c);
  auto n = Expression::compile("nrdo");
  EXPECT_EQ(n->condition(r, s).error().number, err::kDataTypeMismatch);
  EXPECT_FALSE(is_true(Value::null(Type::Logical)));
  EXPECT_TRUE(is_true(Value::logical(true)));
}

// An empty date turns into eight blanks, which with the three of fetr gives eleven: an index key
// keeps its width on a blank record.
TEST_F(ExpressionTest, EvaluatesOnAnEmptyRecord) {
  r.areas["doc"] = {{"nrdo", Value::numeric(Decimal(0))},
                    {"fetr", Value::character("   ")},
                    {"dema", Value::date(Date())}};
  run({{"dtos(dema)+fetr", "C [           ]"}, {"fetr='va' .and. dema>=d1", "L .F."}});
}

// A subscript must be a number whose whole part names an element: anything else, however
// large, small or odd, is error 31, never an exception or another element.
TEST_F(ExpressionTest, SubscriptsThatNameNoElementAreRefused) {
  // None of these doubles fits an integer type, so they must be refused before any conversion.
  // Among the rows, 2147483648 is one more than a 32-bit integer holds, 0.5 has the whole part 0
  // and names nothing, and 2.9 names element 2. A null subscript is a type mismatch instead.
  r.vars["huge"] = Value::dbl(1e300);
  r.vars["inf"] = Value::dbl(std::numeric_limits<double>::infinity());
  r.vars["nan"] = Value::dbl(std::numeric_limits<double>::quiet_NaN());
  run({{"arr[9999999999]", "error 31"},
       {"arr(9999999999)", "error 31"},
       {"grid(9999999999, 1)", "error 31"},
       {"grid[1, 9999999999]", "error 31"},
       {"arr[2147483648]", "error 31"},
       {"arr[99999999999999999999999999999]", "error 31"},
       {"arr[-1]", "error 31"},
       {"arr(-9999999999)", "error 31"},
       {"arr[0.5]", "error 31"},
       {"arr[-0.5]", "error 31"},
       {"arr[b]", "error 31"},
       {"arr[huge]", "error 31"},
       {"arr[-huge]", "error 31"},
       {"arr[inf]", "error 31"},
       {"arr[nan]", "error 31"},
       {"grid[1, 0]", "error 31"},
       {"grid[0, 1]", "error 31"},
       {"grid(1, -1)", "error 31"},
       {"arr[2.9]", "N 20"},
       {"grid[2, 1.5]", "N 3"},
       {"arr[y-1]", "N 20"},
       {"arr[pret]", "error 9"}});
}

// The first literal is 2^127, one more than the largest decimal, which the rows below accept.
// Exponent notation is not a number form here, so even the small 1e5 is refused. Excess decimals
// are no error: they are rounded to 18.
TEST_F(ExpressionTest, LiteralsTooLargeForADecimalAreSyntaxErrors) {
  for (const char* text :
       {"170141183460469231731687303715884105728", "99999999999999999999999999999999999999999",
        "1e999999", "1e5", "1 + 123456789012345678901234567890123456789012345678901234567890"}) {
    auto e = Expression::compile(text);
    ASSERT_FALSE(e) << text;
    EXPECT_EQ(e.error().number, err::kSyntax) << text;
  }
  run({{"170141183460469231731687303715884105727", "N 170141183460469231731687303715884105727"},
       {"0.1234567890123456789012345678901234567890", "N 0.123456789012345679"}});
}

// Arithmetic that leaves the range reports numeric overflow (39); a double that would become
// infinite too. Date arithmetic with a count beyond the calendar gives the empty value.
TEST_F(ExpressionTest, ArithmeticBeyondTheRangeReportsOverflow) {
  const std::string max = "170141183460469231731687303715884105727";
  r.vars["big"] = Value::dbl(1e308);
  r.vars["inf"] = Value::dbl(std::numeric_limits<double>::infinity());
  // The texts are put together from max at run time, so each row has to own its strings; a const
  // char* into a temporary would dangle.
  struct Owned {
    std::string text;
    std::string expected;
  };
  // Most rows sit at an edge: 85070591730234615865843651857942052864 is 2^126, and doubling it
  // passes the maximum by one. Zero to a negative power counts as division by zero. For dates, a
  // count too large for a 64-bit integer is an overflow, a smaller one that leaves the calendar
  // gives the empty date, and infinity is a mismatch. The count -9223372036854775807-1 is the
  // lowest 64-bit integer, whose negation does not fit, so subtraction cannot simply negate it.
  const Owned cases[] = {
      {max + "+1", "error 39"},
      {"-" + max + "-1", "error 39"},
      {max + "*2", "error 39"},
      {"85070591730234615865843651857942052864*2", "error 39"},
      {max + "/0.5", "error 39"},
      {max + "/3", "error 39"},
      {max + "%0.3", "error 39"},
      {"mod(" + max + ",7)", "N 1"},
      {"-" + max + "*-1", "N " + max},
      {"2^126", "N 85070591730234615865843651857942052864"},
      {"2^127", "error 39"},
      {"2^1000", "error 39"},
      {"10^-1000", "error 39"},
      {"0^-1", "error 1307"},
      {"big*10", "error 39"},
      {"big+big", "error 39"},
      {"-big-big", "error 39"},
      {"big^2", "error 39"},
      {"big*0", "B 0"},
      {"inf-inf", "error 39"},
      {"d1+99999999999999999999", "error 39"},
      {"d1+big", "error 39"},
      {"d1+inf", "error 9"},
      {"d1+9999999999", "D         "},
      {"d1-(-9223372036854775807-1)", "D         "},
      {"{^2026-01-31 10:00:00}-(-9223372036854775807-1)", "T               "},
  };
  for (const Owned& c : cases) EXPECT_EQ(show(eval(c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace rt
