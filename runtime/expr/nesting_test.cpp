#include "runtime/expr/nesting.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/expr/test_show.h"

namespace rt {
namespace {

using expr::kCallLevels;
using expr::kMaxNesting;
using test::show;

std::string repeat(std::string_view part, int n) {
  std::string out;
  out.reserve(part.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

class NestingTest : public ::testing::Test {
 protected:
  NestingTest() {
    r.vars = {{"t", Value::logical(true)},
              {"f", Value::logical(false)},
              {"n", Value::numeric(Decimal(1))}};
    Array one(1);
    one.at(1) = Value::numeric(Decimal(1));
    r.arrays["arr"] = one;
    r.functions["same"] = [](const ExternalCall& c) -> Result<Value> { return c.args[0]; };
    // o.me.me...me.v: a list of objects, each holding the next, deep enough for every test.
    std::shared_ptr<test::BagObject> next;
    for (int i = 0; i < kMaxNesting + 2; ++i) {
      auto o = std::make_shared<test::BagObject>();
      o->props["v"] = Value::numeric(Decimal(7));
      if (next) o->props["me"] = Value::object(next);
      next = o;
    }
    r.vars["o"] = Value::object(next);
  }

  Result<Value> eval(const std::string& text) {
    auto e = Expression::compile(text, s);
    if (!e) return e.error();
    return e->eval(r, s);
  }

  test::MapResolver r;
  Settings s;
};

// Each kind of nesting, n levels deep. The deepest accepted one runs in every build, the
// sanitizer build with its default stack included; one more level is a syntax error.
struct Nesting {
  const char* kind;
  std::function<std::string(int)> text;
  const char* value;  // of the deepest accepted one
};

TEST_F(NestingTest, EveryKindOfNestingStopsAtTheLimitWithASyntaxError) {
  const Nesting kinds[] = {
      {"brackets", [](int n) { return repeat("(", n) + "1" + repeat(")", n); }, "N 1"},
      {"signs", [](int n) { return repeat("-", n) + "1"; }, "N 1"},
      {"signs and pluses",
       [](int n) {
         std::string t;
         for (int i = 0; i < n; ++i) t += i % 2 ? '+' : '-';
         return t + "1";
       },
       "N 1"},
      {"!", [](int n) { return repeat("!", n) + "t"; }, "L .T."},
      {".not.", [](int n) { return repeat(".not. ", n) + "t"; }, "L .T."},
      {"not", [](int n) { return repeat("not ", n) + "t"; }, "L .T."},
      {"library calls", [](int n) { return repeat("abs(", n) + "n" + repeat(")", n); }, "N 1"},
      {"calls of the resolver", [](int n) { return repeat("same(", n) + "n" + repeat(")", n); },
       "N 1"},
      {"iif", [](int n) { return repeat("iif(t,", n) + "n" + repeat(",0)", n); }, "N 1"},
      {"subscripts", [](int n) { return repeat("arr[", n) + "1" + repeat("]", n); }, "N 1"},
      {"properties", [](int n) { return "o" + repeat(".me", n) + ".v"; }, "N 7"},
  };
  for (const Nesting& k : kinds) {
    EXPECT_EQ(show(eval(k.text(kMaxNesting)), s), k.value) << k.kind;
    auto e = Expression::compile(k.text(kMaxNesting + 1), s);
    ASSERT_FALSE(e) << k.kind;
    EXPECT_EQ(e.error().number, err::kSyntax) << k.kind;
    EXPECT_NE(e.error().message.find("nested too deeply"), std::string::npos) << e.error().message;
  }
}

TEST_F(NestingTest, RunawayNestingOfEachKindIsRefused) {
  constexpr int kRunaway = 20'000;
  for (const std::string& text : {repeat("(", kRunaway), repeat("-", kRunaway) + "1",
                                  repeat("abs(", kRunaway) + "1", "o" + repeat(".me", kRunaway),
                                  repeat("arr[", kRunaway) + "1", repeat("iif(t,", kRunaway) + "1",
                                  repeat("(1+", kRunaway) + "1", repeat("not -", kRunaway) + "1"}) {
    auto e = Expression::compile(text, s);
    ASSERT_FALSE(e) << text.substr(0, 20);
    EXPECT_EQ(e.error().number, err::kSyntax) << text.substr(0, 20);
  }
}

// A chain of operators of one precedence is a loop, not a level per operator: it parses and
// evaluates at any length, through eval and through a bound condition. One chain has 200000
// terms; the others have 20000, a hundred times the nesting limit and far more than a
// recursion per operator survives.
TEST_F(NestingTest, LongChainsOfOneOperatorAreEvaluatedInALoop) {
  constexpr int kLong = 200'000;
  constexpr int kTerms = 20'000;
  struct Chain {
    std::string text;
    const char* value;
  };
  const Chain chains[] = {
      {"1" + repeat("+1", kLong - 1), "N 200000"},
      {"t" + repeat(".and.t", kTerms - 1), "L .T."},
      {"n" + repeat("+n", kTerms - 1), "N 20000"},
      {"1" + repeat("+2-1", kTerms / 2), "N 10001"},
      {"3" + repeat("*1", kTerms - 1), "N 3"},
      {"8" + repeat("/2*2", kTerms / 2), "N 8.00000000"},
      {"2" + repeat("^1", kTerms - 1), "N 2"},
      {"t" + repeat(" and t", kTerms - 2) + " and f", "L .F."},
      {"f" + repeat(" or f", kTerms - 2) + " or t", "L .T."},
      {"f" + repeat(" .or. f", kTerms - 1), "L .F."},
      {".t." + repeat("=.t.", kTerms - 1), "L .T."},
      {"1" + repeat("+1", kTerms / 2) + "=" + std::to_string(kTerms / 2 + 1) +
           repeat(" and t", kTerms / 2),
       "L .T."},
  };
  for (const Chain& c : chains) {
    auto e = Expression::compile(c.text, s);
    ASSERT_TRUE(e) << c.text.substr(0, 20) << ": " << e.error().message.substr(0, 200);
    EXPECT_EQ(show(e->eval(r, s), s), c.value) << c.text.substr(0, 20);
    auto bound = e->bind(r);
    if (c.text[0] == 'n') {
      EXPECT_EQ(show(bound.eval(s), s), c.value) << c.text.substr(0, 20);
    }
    if (c.value[0] == 'L') {
      auto holds = bound.condition(s);
      ASSERT_TRUE(holds) << c.text.substr(0, 20);
      EXPECT_EQ(*holds, c.value == std::string("L .T.")) << c.text.substr(0, 20);
    }
  }
}

TEST_F(NestingTest, ChainsKeepEachOperatorsPositionAndShortCut) {
  auto v = eval("1+2+3+'x'+4");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kDataTypeMismatch);
  EXPECT_NE(v.error().message.find("at position 6"), std::string::npos) << v.error().message;
  v = eval("1/1/0/1");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kDivisionByZero);
  EXPECT_NE(v.error().message.find("at position 4"), std::string::npos) << v.error().message;
  // The first operand that decides ends the chain: what follows is never evaluated.
  EXPECT_EQ(show(eval("t and f and nosuch and 1/0=1")), "L .F.");
  EXPECT_EQ(show(eval("f or t or nosuch")), "L .T.");
  EXPECT_EQ(show(eval(".null. and t and f")), "L .F.");
  EXPECT_EQ(show(eval("t and .null. and t")), "null L");
  EXPECT_EQ(show(eval("f or .null. or f")), "null L");
  EXPECT_EQ(show(eval("t and t and 1")), "error 9");
}

TEST_F(NestingTest, LongTextChainsAppendAndStopAtTheLongestText) {
  constexpr int kTerms = 20'000;
  auto v = eval("'ab'" + repeat("+'ab'", kTerms - 1));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->text(), repeat("ab", kTerms));
  r.vars["big"] = Value::character(std::string(kMaxTextLength / 2 + 1, 'x'));
  for (const char* text : {"big+big", "'a'+big+big", "big-big", "big+'a'+big"}) {
    v = eval(text);
    ASSERT_FALSE(v) << text;
    EXPECT_EQ(v.error().number, err::kStringTooLong) << text;
  }
  EXPECT_EQ(show(eval("len(big+space(" + std::to_string(kMaxTextLength / 2 - 1) + "))")),
            "N " + std::to_string(kMaxTextLength));
}

// Evaluations started inside an evaluation share one budget of levels: the innermost gets
// what the outer ones leave, and a chain of them ends in an error, never a crash.
TEST_F(NestingTest, NestedEvaluationsShareTheLevels) {
  // evaluate(x) holds one level for its call and kCallLevels besides.
  const int room = kMaxNesting - 1 - kCallLevels;
  r.vars["x"] = Value::character(repeat("(", room) + "1" + repeat(")", room));
  EXPECT_EQ(show(eval("evaluate(x)")), "N 1");
  r.vars["x"] = Value::character(repeat("(", room + 1) + "1" + repeat(")", room + 1));
  EXPECT_EQ(show(eval("evaluate(x)")), "error 10");
  EXPECT_EQ(show(eval(repeat("(", room + 1) + "1" + repeat(")", room + 1))), "N 1");

  // A user function that compiles and evaluates a call of itself: each call holds levels
  // until none are left.
  int calls = 0;
  r.functions["again"] = [&](const ExternalCall& c) -> Result<Value> {
    ++calls;
    auto e = Expression::compile("again()", c.settings);
    if (!e) return e.error();
    return e->eval(*c.resolver, c.settings);
  };
  auto v = eval("again()");
  ASSERT_FALSE(v);
  EXPECT_NE(v.error().message.find("nested too deeply"), std::string::npos);
  EXPECT_GT(calls, 10);
  EXPECT_LE(calls, kMaxNesting / kCallLevels + 1);
  EXPECT_EQ(expr::nesting_held, 0);

  r.vars["self"] = Value::character("type('evaluate(self)')");
  EXPECT_EQ(show(eval("evaluate(self)")), "C [C]");
  EXPECT_EQ(expr::nesting_held, 0);
}

}  // namespace
}  // namespace rt
