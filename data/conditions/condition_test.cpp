/*
 * Checks conditions read without declarations, from their text to their value on one fixed line.
 * line_fields supplies that line: parse builds the condition, then test asks the lookup for the
 * names in it. Syntax faults must therefore show when the text is read, while unknown names and
 * mismatched types show only when it is tested.
 */
#include "data/conditions/condition.h"

#include <gtest/gtest.h>

#include <map>

namespace data {
namespace {

// row is static, so the returned lookup needs no capture and stays usable after this function
// ends. An absent name gives nullopt, which test turns into an error.
FieldLookup line_fields() {
  static const std::map<std::string, rt::Value> row = {
      {"artnr", rt::Value::numeric(120)},
      {"cant", rt::Value::numeric(*rt::Decimal::parse("2.500"))},
      {"tl", rt::Value::character("c ")},
      {"fetr", rt::Value::character("va")},
      {"fst", rt::Value::logical(true)},
  };
  return [](std::string_view n) -> std::optional<rt::Value> {
    auto it = row.find(std::string(n));
    if (it == row.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Condition, ComparisonsAndLogicOverTheLine) {
  struct Case {
    const char* text;
    bool want;
  };
  // tl holds c and a blank: = ignores that blank, == does not. cant is 2.500 and must equal 2.5,
  // as numbers compare by value. In .not. fst .or. artnr = 120, not takes only fst; over the whole
  // text it would give false.
  const Case cases[] = {
      {".F.", false},
      {".t.", true},
      {"artnr = 120", true},
      {"artnr=121", false},
      {"m.artnr >= 120 .and. cant < 3", true},
      {"cant <= 2.5", true},
      {"cant > 2.5", false},
      {"tl = 'c'", true},    // trailing blanks do not count
      {"tl == 'c'", false},  // except when compared as they stand
      {"tl == \"c \"", true},
      {"fetr <> 'va' or artnr # 120", false},
      {"not (fetr = 'va')", false},
      {"!fst", false},
      {".not. fst .or. artnr = 120", true},
      {"fst and (artnr = 1 or artnr = 120)", true},
      {"fst = .T.", true},
  };
  for (const Case& c : cases) {
    auto cond = Condition::parse(c.text);
    ASSERT_TRUE(cond) << c.text << ": " << cond.error().message;
    auto r = cond->test(line_fields());
    ASSERT_TRUE(r) << c.text << ": " << r.error().message;
    EXPECT_EQ(*r, c.want) << c.text;
  }
}

TEST(Condition, AnythingButTheLanguageIsRefusedWhenRead) {
  for (const char* text :
       {"delete file x", "artnr = 1; quit", "run('x')", "file('x')", "artnr + 1 > 2", "'a' $ tl",
        "&macro", "stoc->stoc > 0", "artnr = ", "(artnr = 1", "artnr = 1)", "'open", ".x.",
        "a.b = 1", "artnr = 1 artnr"}) {
    auto cond = Condition::parse(text);
    ASSERT_FALSE(cond) << text;
    EXPECT_NE(cond.error().message.find(text), std::string::npos) << cond.error().message;
  }
  // Nesting has a limit: 500 open parentheses must end in a refusal, not in an exhausted stack.
  EXPECT_FALSE(Condition::parse(std::string(500, '(') + "1" + std::string(500, ')')));
}

TEST(Condition, ALongChainOfTermsCostsNoDepth) {
  std::string all = "artnr = 120";
  std::string any = "artnr = 1";
  for (int i = 0; i < 100000; ++i) {
    all += " AND .T.";
    any += " or .F.";
  }
  auto a = Condition::parse(all);
  ASSERT_TRUE(a) << a.error().message;
  auto r = a->test(line_fields());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  auto o = Condition::parse(any + " or fst");
  ASSERT_TRUE(o) << o.error().message;
  r = o->test(line_fields());
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r);
  // A bad term anywhere in the chain is an error, whatever the terms before it say.
  auto bad = Condition::parse(all + " and nosuch");
  // nosuch passes the reading, as names are looked up only in test.
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->test(line_fields()));
  EXPECT_FALSE(Condition::parse(std::string(5000, '!') + "fst"));
}

TEST(Condition, AnEmptyConditionHolds) {
  for (const char* text : {"", "   "}) {
    auto cond = Condition::parse(text);
    ASSERT_TRUE(cond) << cond.error().message;
    EXPECT_TRUE(cond->empty());
    auto r = cond->test(line_fields());
    ASSERT_TRUE(r);
    EXPECT_TRUE(*r);
  }
}

TEST(Condition, BadValuesAreErrorsNamingTheCondition) {
  // artnr alone is a number where a logical is needed, and logicals know only equality, so fst >
  // .F. has no answer.
  for (const char* text : {"nosuch = 1", "artnr = 'x'", "artnr", "fst > .F."}) {
    auto cond = Condition::parse(text);
    ASSERT_TRUE(cond) << text;
    auto r = cond->test(line_fields());
    ASSERT_FALSE(r) << text;
    EXPECT_NE(r.error().message.find(text), std::string::npos) << r.error().message;
  }
}

}  // namespace
}  // namespace data
