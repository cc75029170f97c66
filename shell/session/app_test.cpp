/*
 * Exercises the context directly and as the outer resolver of a data session, where expressions
 * and filters held as text read its variables and arrays. Some tests build a cursor so that its
 * fields compete with, or are filtered by, those variables.
 */
#include "shell/session/app.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "runtime/session/session.h"

namespace shell {
namespace {

using rt::Decimal;
using rt::Value;

TEST(App, StartValuesBeforeAnyTableOpens) {
  App app;
  EXPECT_EQ(app.get("lotwi").number(), Decimal(8));
  EXPECT_TRUE(app.get("efukod").logical());
  EXPECT_FALSE(app.get("dcualldata").logical());
  EXPECT_EQ(app.get("fri").text(), "free");
  EXPECT_EQ(app.usno(), 0);
  EXPECT_TRUE(app.get("dpath").text().empty());
}

TEST(App, AssignFillsOnlyDeclaredVariables) {
  App app;
  // Nothing has declared the name yet, so assign refuses and must not create it on the side.
  EXPECT_FALSE(app.assign("GENPW", Value::character("x")));
  EXPECT_FALSE(app.has("genpw"));
  app.declare("genpw", Value::character(""));
  EXPECT_TRUE(app.assign("GENPW", Value::character("secret12")));
  EXPECT_EQ(app.get("genpw").text(), "secret12");
  app.declare("genpw", Value::character(""));  // an existing variable keeps its value
  EXPECT_EQ(app.get("Genpw").text(), "secret12");
}

TEST(App, FolderRolesEndWithASeparator) {
  struct Row {
    const char* name;
    const char* given;
    const char* kept;
  };
  // The added separator follows the style of the path: a slash after /firms/abc/date, a backslash
  // after C:\VZ\STRU. One already there is not doubled, and an empty role stays empty instead of
  // turning into the root.
  const Row rows[] = {
      {"dpath", "/firms/abc/date", "/firms/abc/date/"},
      {"PPATH", "/firms/abc/", "/firms/abc/"},
      {"stpath", "C:\\VZ\\STRU", "C:\\VZ\\STRU\\"},
      {"rpath", "", ""},
  };
  App app;
  for (const Row& r : rows) {
    app.set(r.name, Value::character(r.given));
    EXPECT_EQ(app.get(r.name).text(), r.kept) << r.name;
    EXPECT_EQ(app.folder(*data::FolderRoles::from_name(r.name)), r.kept) << r.name;
  }
}

// Key macros held as data evaluate against the context: fields of the current area first,
// m. names and the rest from the variables, folder roles included.
TEST(App, KeyMacrosEvaluateThroughTheSession) {
  App app;
  // The same key twice: bare names, which a field of the current area can take over, and m. names,
  // which go past the fields to the variables.
  std::vector<MacroRow> rows = {{"&tk", "fetr+fldo+STR(nrdo,7)"},
                                {"&tmk", "m.fetr+m.fldo+STR(m.nrdo,7)"}};
  app.load_key_macros(build_key_macros(rows, std::nullopt));
  app.set("fetr", Value::character("re"));
  app.set("fldo", Value::character("NI"));
  app.set("nrdo", Value::numeric(Decimal(77)));
  app.set("dpath", Value::character("/d"));

  rt::Session session;
  session.set_outer(&app);
  // The cursor's field names repeat the variables set above, with other values, so each result
  // shows which side was read.
  ASSERT_TRUE(session.create_cursor("fisdoc", "fetr C(2), fldo C(2), nrdo N(7)"));
  ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", Value::character("va")},
                                             {"fldo", Value::character("FA")},
                                             {"nrdo", Value::numeric(Decimal(1234))}}));
  const rt::Settings& s = session.settings();
  // Fields win: va, FA and 1234 padded to seven places. Below, m. takes re, NI and 77 from the
  // context instead.
  EXPECT_EQ(rt::evaluate(app.get("tk").text(), session, s).value().text(), "vaFA   1234");
  EXPECT_EQ(rt::evaluate(app.get("tmk").text(), session, s).value().text(), "reNI     77");
  // dpath was set to /d and gained its separator, so the file name can be appended directly.
  EXPECT_EQ(rt::evaluate("dpath+'stoc.dbf'", session, s).value().text(), "/d/stoc.dbf");
  auto missing = rt::evaluate("nosuchvar", session, s);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("nosuchvar"), std::string::npos);
}

// A name bound again (every evaluation binds its names) gets the slot it had, so evaluating a
// key macro row after row does not grow the context.
TEST(App, BindingANameAgainReusesItsSlot) {
  App app;
  const rt::NameRef usno{.alias = {}, .name = "usno", .variable_only = false};
  const rt::NameRef ppdir{.alias = {}, .name = "PPDIR", .variable_only = false};
  const rt::Slot first = app.bind(usno).value();
  const rt::Slot other = app.bind(ppdir).value();
  EXPECT_NE(first, other);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(app.bind(usno).value(), first);
    EXPECT_EQ(app.bind(ppdir).value(), other);
  }
  // The slot was bound before this change, and it must read the new value, not a copy taken at
  // bind time.
  app.set("usno", Value::numeric(Decimal(4)));
  EXPECT_EQ(app.value(first).value().number(), Decimal(4));
}

TEST(App, VatRatesBecomeVariablesAndArrays) {
  App app;
  app.load_vat_rates(vat_rates({{"ntva1", Decimal(19)}, {"ktva", Decimal(9)}}));
  rt::Session session;
  session.set_outer(&app);
  // 19 + 9 = 28 comes from the variables; ALEN below reads the array that the same call made.
  EXPECT_EQ(rt::evaluate("ntva1+ktva", session, session.settings()).value().number(), Decimal(28));
  EXPECT_EQ(rt::evaluate("ALEN(atva)", session, session.settings()).value().number(), Decimal(2));
}

TEST(App, CodeRangesFilterAsData) {
  App app;
  app.load_code_ranges({{1, Decimal(1), Decimal(12999)},
                        {2, Decimal(50000), Decimal(62999)},
                        {4, Decimal(88000), Decimal(99999)}});
  rt::Session session;
  session.set_outer(&app);
  ASSERT_TRUE(session.create_cursor("cli", "codi N(6)"));
  // The codes sit on the edges of the ranges: 12999 is the last of firm 1 and 13000 just outside,
  // and 62999 and 63000 do the same for firm 2.
  for (int c : {12, 12999, 13000, 50000, 62999, 63000, 88000}) {
    ASSERT_TRUE(session.insert_into("cli", {{"codi", Value::numeric(Decimal(c))}}));
  }
  EXPECT_EQ(rt::evaluate("ALEN(c2c, 1)", session, session.settings()).value().number(), Decimal(4));
  struct Row {
    int csoc;
    uint32_t rows;
  };
  // Firm 1 gets 12 and 12999, firm 2 gets 50000 and 62999, firm 4 gets 88000.
  const Row rows[] = {{1, 2}, {2, 2}, {3, 0}, {4, 1}};  // firm 3 has no range
  rt::WorkArea& cli = *session.area("cli");
  for (const Row& r : rows) {
    app.set("csoc", Value::numeric(Decimal(r.csoc)));
    ASSERT_TRUE(cli.set_filter(data::cccb()));
    auto n = cli.count();
    ASSERT_TRUE(n) << n.error().message;
    EXPECT_EQ(*n, r.rows) << "csoc " << r.csoc;
  }
  EXPECT_EQ(app.code_ranges().size(), 3u);
}

}  // namespace
}  // namespace shell
