#include "runtime/expr/macro.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/expr/text_merge.h"

namespace rt {
namespace {

class MacroTest : public ::testing::Test {
 protected:
  MacroTest() {
    r.vars = {
        {"k", Value::character("str(nrdo,7)+str(no,4)")}, {"pre", Value::character("cli")},
        {"flt", Value::character("fetr='va'")},           {"n", Value::numeric(Decimal(5))},
        {"d", Value::date(*Date::from_ymd(2026, 1, 31))}, {"nul", Value::null(Type::Numeric)}};
  }
  test::MapResolver r;
  Settings s;
};

TEST_F(MacroTest, SubstitutesVariablesBeforeCompiling) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"&k", "str(nrdo,7)+str(no,4)"},
           {"&pre..massm", "cli.massm"},
           {"&pre.x", "clix"},
           {"&pre.->massm", "cli->massm"},
           {"m.&pre", "m.cli"},
           {"x_&pre._y", "x_cli_y"},
           {"&flt .and. .t.", "fetr='va' .and. .t."},
           {"'&pre'", "'cli'"},
           {"'a & b'", "'a & b'"},
           {"'&nosuch'", "'&nosuch'"},
           {"a & b", "a & b"},
           {"no macro", "no macro"},
       }) {
    auto out = substitute_macros(c.text, r);
    ASSERT_TRUE(out) << c.text << ": " << out.error().message;
    EXPECT_EQ(*out, c.expected) << c.text;
  }
}

TEST_F(MacroTest, RefusesUnknownAndNonTextVariables) {
  auto missing = substitute_macros("x + &nosuch", r);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, err::kVariableNotFound);
  EXPECT_NE(missing.error().message.find("&nosuch"), std::string::npos);
  EXPECT_NE(missing.error().message.find("position 5"), std::string::npos)
      << missing.error().message;
  EXPECT_EQ(substitute_macros("&n", r).error().number, err::kDataTypeMismatch);
}

TEST_F(MacroTest, TextMergeReplacesEachExpression) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"n=<<n>>, twice <<n*2>>", "n=5, twice 10"},
           {"<<pre>>.dbf", "cli.dbf"},
           {"on <<d>>", "on 31.01.2026"},
           {"<<nul>>", ".NULL."},
           {"<<.t.>>", ".T."},
           {"no merge", "no merge"},
           {"open << only", "open << only"},
           {"<<'a>'>>", "a>"},
       }) {
    auto out = textmerge(c.text, r, s);
    ASSERT_TRUE(out) << c.text << ": " << out.error().message;
    EXPECT_EQ(*out, c.expected) << c.text;
  }
  EXPECT_EQ(textmerge("x <<nosuch>>", r, s).error().number, err::kVariableNotFound);
}

TEST_F(MacroTest, TextMergeFunctionUsesTheCallersNames) {
  auto v = evaluate("textmerge('[<<n+1>>]')", r, s);
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(v->text(), "[6]");
}

// Substitution is one pass: a variable that holds itself, or doubles on each pass, gives its
// text once; what it gives is compiled as any text is, a deep one refused as too deep.
TEST_F(MacroTest, SubstitutionIsOnePassAndItsResultIsCompiledWithTheLimits) {
  r.vars["self"] = Value::character("&self");
  r.vars["twice"] = Value::character("&twice+&twice");
  EXPECT_EQ(*substitute_macros("&self", r), "&self");
  EXPECT_EQ(*substitute_macros("&twice", r), "&twice+&twice");
  EXPECT_EQ(Expression::compile(*substitute_macros("&self", r)).error().number, err::kSyntax);
  r.vars["deep"] = Value::character(std::string(5000, '(') + "1" + std::string(5000, ')'));
  auto deep = substitute_macros("1+&deep", r);
  ASSERT_TRUE(deep);
  auto e = Expression::compile(*deep, s);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().number, err::kSyntax);
}

// A template whose expression merges the template again ends in an error, and a merged text
// longer than the longest text is refused.
TEST_F(MacroTest, TextMergeOfItselfAndOfTooMuchEndsInAnError) {
  r.vars["tpl"] = Value::character("[<<textmerge(tpl)>>]");
  auto v = textmerge("<<textmerge(tpl)>>", r, s);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kFunctionArgument);
  r.vars["half"] = Value::character(std::string(kMaxTextLength / 2 + 1, 'x'));
  EXPECT_EQ(textmerge("<<half>><<half>>", r, s).error().number, err::kStringTooLong);
  EXPECT_EQ(textmerge("<<half>>" + std::string(kMaxTextLength / 2, '.'), r, s).error().number,
            err::kStringTooLong);
  EXPECT_EQ(textmerge("<<half>>", r, s)->size(), kMaxTextLength / 2 + 1);
}

}  // namespace
}  // namespace rt
