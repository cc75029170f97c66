/*
 * Checks the three splitting functions with tables of inputs and expected pieces. The script rows
 * cover dropped tails, empty statements, quotes, escapes and a two-character delimiter; the other
 * tests cover the error for an open literal and the reading of options.
 */
#include "data/sql/statement_text/script_split.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

using Parts = std::vector<std::string>;

TEST(ScriptSplit, StatementsEndAtDelimitersOutsideLiterals) {
  struct Row {
    const char* script;
    const char* delimiter;
    Parts expected;
  };
  const Row rows[] = {
      {"", ";", {}},
      {"select 1", ";", {}},
      {"select 1;select 2", ";", {"select 1"}},
      {"select 1;select 2;", ";", {"select 1", "select 2"}},
      {"a;;b;", ";", {"a", "", "b"}},
      {" a ;\r\n b\r\n;", ";", {" a ", "\r\n b\r\n"}},
      {"insert t values ('x;y');", ";", {"insert t values ('x;y')"}},
      {"select \"a;b\", 'it''s;';x;", ";", {"select \"a;b\", 'it''s;'", "x"}},
      {"select 'a\\';b';c;", ";", {"select 'a\\';b'", "c"}},
      {"select 'a\\\\';b;", ";", {"select 'a\\\\'", "b"}},
      {"select `odd;name` from t;", ";", {"select `odd;name` from t"}},
      {"create procedure p() begin select 1; end$$x$$",
       "$$",
       {"create procedure p() begin select 1; end", "x"}},
      {"a$$'$$'$$b", "$$", {"a", "'$$'"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.script);
    auto parts = split_script(r.script, r.delimiter);
    // Stops the test on an error result, so that *parts is read only when there is a value.
    ASSERT_TRUE(parts) << parts.error().message;
    EXPECT_EQ(*parts, r.expected);
  }
}

TEST(ScriptSplit, AnOpenLiteralIsAnErrorNamingWhereItStarts) {
  auto parts = split_script("select 1; select 'x;", ";");
  ASSERT_FALSE(parts);
  EXPECT_EQ(parts.error().number, rt::err::kSyntax);
  // "select 1;" takes indexes 0 to 8, the blank 9 and "select " 10 to 16, so the quote stands at
  // index 17, reported from 1 as 18.
  EXPECT_NE(parts.error().message.find("position 18"), std::string::npos) << parts.error().message;
  // The backslash takes the second quote with it, so the literal is still open at the end.
  EXPECT_FALSE(split_script("select 'a\\';", ";"));
}

TEST(ScriptSplit, OptionsAndDelimiter) {
  // The closing delimiter leaves an empty last option here, where split_script would give nothing
  // for it.
  EXPECT_EQ(split_options("[a];/noerrors;", ";"), (Parts{"[a]", "/noerrors", ""}));
  EXPECT_EQ(split_options("<.tally>", ";"), (Parts{"<.tally>"}));
  EXPECT_EQ(split_options("a$$b", "$$"), (Parts{"a", "b"}));
  struct Row {
    const char* options;
    const char* delimiter;
  };
  // "/deli= $$" has its blank right after the marker, and a tab does not end the value, so both
  // fall back to ";".
  const Row rows[] = {
      {"", ";"},         {"/deli=$$ <.tally>", "$$"}, {"/x /deli=// ", "//"},
      {"/deli=$$", ";"}, {"/deli= $$", ";"},          {"/deli=go\t", ";"},
  };
  for (const Row& r : rows) EXPECT_EQ(script_delimiter(r.options), r.delimiter) << r.options;
}

}  // namespace
}  // namespace sql
