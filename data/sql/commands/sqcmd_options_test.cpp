/*
 * Checks the option parser with tables of option texts and the fields expected from each, then the
 * code page lower-casing, the browse-only options and the removal of the expression. The tests
 * need no session or server, since parsing works on text alone.
 */
#include "data/sql/commands/sqcmd_options.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

using Opt = std::optional<std::string>;

TEST(SqcmdOptions, MarkersAreReadAnywhereInAnyOrder) {
  struct Row {
    const char* text;
    bool lower;
    // Letters may stand in any order, because the loop only asks whether each one occurs.
    const char* flags;  // s selrez, b dobrow, n noerrors, p pfetch, l log, q quiet, o oldtime
    Opt expr, alias, schema, provider, wait;
  };
  const Row rows[] = {
      {"", true, "", {}, {}, {}, {}, {}},
      {"/selrez[fur1]", true, "s", {}, "fur1", {}, {}, {}},
      {"[Fur1]", true, "", {}, "fur1", {}, {}, {}},
      {"[Fur1]/SELREZ", false, "", {}, "Fur1", {}, {}, {}},
      {"/noerrors<.tally>", true, "n", ".tally", {}, {}, {}, {}},
      {"<.acinfo[2]>", true, "", ".acinfo[2]", {}, {}, {}, {}},
      {"/dobrow /selrez /noerrors /pfetch /quiet /oldtime", true, "sbnpqo", {}, {}, {}, {}, {}},
      {"/*adding [updated]...*/<.rezult>",
       true,
       "",
       ".rezult",
       "updated",
       {},
       {},
       "adding [updated]..."},
      {"/* act lpk -d-*/log", true, "l", {}, {}, {}, {}, " act lpk -d-"},
      {"/* Citire Date */", true, "", {}, {}, {}, {}, " Citire Date "},
      {"[cl](1){err L, sdata D, scodbar c(17)}/pfetch",
       true,
       "p",
       {},
       "cl",
       "err l, sdata d, scodbar c(17)",
       "1",
       {}},
      {"{a c(10)}[x]", true, "", {}, "x", "a c(10)", {}, {}},
      {"<val(.tally)>(2){a n(5)}", true, "", "val(.tally)", {}, "a n(5)", "2", {}},
      {"[unclosed", true, "", {}, {}, {}, {}, {}},
      {"<>[]{}()", true, "", {}, {}, {}, {}, {}},
      {"/* no end", true, "", {}, {}, {}, {}, {}},
      {"]a[b]", true, "", {}, "b", {}, {}, {}},
      {"<.tally>>", true, "", ".tally", {}, {}, {}, {}},
  };
  for (const Row& r : rows) {
    // Names the option text in a failure message, as the rows share the same checks.
    SCOPED_TRACE(r.text);
    const SqcmdOptions o = SqcmdOptions::parse(r.text, r.lower);
    const std::string f = r.flags;
    // Each flag is compared both ways, so a letter left out of the row demands that the flag be
    // false: "sbnpqo" also checks that /log was not set.
    EXPECT_EQ(o.selrez, f.find('s') != std::string::npos);
    EXPECT_EQ(o.dobrow, f.find('b') != std::string::npos);
    EXPECT_EQ(o.noerrors, f.find('n') != std::string::npos);
    EXPECT_EQ(o.pfetch, f.find('p') != std::string::npos);
    EXPECT_EQ(o.log, f.find('l') != std::string::npos);
    EXPECT_EQ(o.quiet, f.find('q') != std::string::npos);
    EXPECT_EQ(o.oldtime, f.find('o') != std::string::npos);
    EXPECT_EQ(o.expr, r.expr);
    EXPECT_EQ(o.alias, r.alias);
    EXPECT_EQ(o.schema, r.schema);
    EXPECT_EQ(o.provider, r.provider);
    EXPECT_EQ(o.wait_text, r.wait);
  }
}

TEST(SqcmdOptions, CursorAndProviderNumber) {
  struct Row {
    const char* text;
    const char* cursor;
    std::optional<int> provider;
  };
  // "( 12 )" shows that spaces around the number are dropped; "(x)" and "(-1)" are markers whose
  // text gives no provider number.
  const Row rows[] = {
      {"", "sqlresult", {}},       {"[Fur1]", "fur1", {}},        {"(1){a l}", "sqlresult", 1},
      {"[c]( 12 ){a l}", "c", 12}, {"(x){a l}", "sqlresult", {}}, {"(-1)", "sqlresult", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const SqcmdOptions o = SqcmdOptions::parse(r.text);
    EXPECT_EQ(o.cursor(), r.cursor);
    EXPECT_EQ(o.provider_number(), r.provider);
  }
}

TEST(SqcmdOptions, TheCodePageLettersAreLowerCasedToo) {
  // The A is written as \x41 because a hex escape takes in every hex digit that follows; a plain A
  // would be read as part of \xC8.
  const SqcmdOptions o = SqcmdOptions::parse("[\xC8\x41R]");  // ČAR in Windows-1250
  // Split into two literals for the same reason: the a would otherwise join the escape. Byte C8
  // must come out as E8, which lower-casing ASCII letters alone would not do.
  EXPECT_EQ(o.alias, Opt("\xE8"
                         "ar"));
}

TEST(SqcmdOptions, BrowseOnlyAndExpressionRemoval) {
  const SqcmdOptions b = SqcmdOptions::browse_only();
  EXPECT_TRUE(b.dobrow);
  EXPECT_FALSE(b.selrez);
  EXPECT_EQ(b.cursor(), "sqlresult");
  // The wait text and the alias stay in place, since only the expression and its brackets are cut.
  EXPECT_EQ(without_expr("/* x */<.tally>[a]"), "/* x */[a]");
  EXPECT_EQ(without_expr("/noerrors"), "/noerrors");
}

}  // namespace
}  // namespace sql
