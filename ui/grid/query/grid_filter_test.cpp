/*
 * Checks the quick filter on the local engine. A table is filled from the shared rows, and each
 * shared case is turned into a condition for all three targets: the query text is compared and
 * run, the alias text is set as a filter on the open table, and the server text is only compared.
 * Further tests cover typed special characters, the refusals with their messages, and the helpers
 * for operator lists, headers and comma lists. Conditions with bound values need the SqlParts they
 * were made with, since the values travel in its params.
 */
#include "ui/grid/query/grid_filter.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/grid/query/grid_filter_cases.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {
namespace {

using namespace filter_cases;

// The table lives in the test's temporary folder and is filled again for each test, so a test may
// change its records.
class GridFilterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The session keeps using `vars` after this call, so the resolver must outlive it; the order
    // of the two members below sees to that.
    session.set_outer(&vars);
    const std::vector<rt::dbf::FieldSpec> fields = {{"nr", 'N', 2, 0},
                                                    {"denu", 'C', 20, 0},
                                                    {"cant", 'N', 8, 2},
                                                    {"data", 'D', 8, 0},
                                                    {"activ", 'L', 1, 0}};
    auto a = session.create_table(file("art.dbf"), fields, "art");
    ASSERT_TRUE(a) << a.error().message;
    // Inserting in the order of rows() makes each record number equal to its nr, which alias_rows
    // relies on.
    for (const Row& r : rows()) {
      ASSERT_TRUE(session.insert_into("art", {{"nr", num(r.nr)},
                                              {"denu", txt(r.denu)},
                                              {"cant", num(r.cant_cents, 2)},
                                              {"data", day(r.y, r.m, r.d)},
                                              {"activ", yes(r.activ)}}));
    }
  }

  // The rows the statement keeps with the condition, by nr.
  std::vector<int> query_rows(const std::string& condition, const SqlParts& parts) {
    // The values are not in the statement's text; they go in through parts.params, where ?qp_flt
    // finds them.
    LocalRunner runner(session);
    const std::string st = "sele art.nr from art wher .t." + condition + "orde by art.nr";
    auto ran = runner.run(st, "_flt", parts.params);
    EXPECT_TRUE(ran) << ran.error().message << "\n" << st;
    // -1 matches no expected list, so the comparison at the caller fails as well and the cursor is
    // left unread.
    if (!ran) return {-1};
    std::vector<int> out;
    rt::WorkArea* c = session.area("_flt");
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      out.push_back(c->value("nr")->as_int());
    }
    return out;
  }

  // The rows the alias shows under the condition as its filter (the text after "and ").
  std::vector<int> alias_rows(const std::string& condition) {
    rt::WorkArea* art = session.area("art");
    // A filter is a bare expression, so the joining word must go. In a condition starting with "
    // and " the match is at index 1 and the filter begins at index 5. An empty condition must not
    // be passed in: there is nothing to find or cut.
    const std::string filter = condition.substr(condition.find("and ") + 4);
    auto set = art->set_filter(filter);
    EXPECT_TRUE(set) << set.error().message << "\n" << filter;
    std::vector<int> out;
    auto recs = art->visible_records();
    EXPECT_TRUE(recs);
    if (recs) {
      // These are record numbers, not values of nr; the two agree because of the insertion order
      // in SetUp.
      for (int32_t r : *recs) out.push_back(r);
    }
    // Clears the filter so that the next case starts from the whole table.
    EXPECT_TRUE(art->set_filter(""));
    return out;
  }

  rt::test::MapResolver vars;
  rt::Session session;
};

TEST_F(GridFilterTest, EveryOperatorKeepsItsRowsOnTheLocalEngineAndAsAliasFilter) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.field + " " + c.op + " " + c.value.display(session.settings()));
    SqlParts parts;
    auto cond = filter_condition("art." + c.field, c.op, c.value, FilterTarget::Query, parts);
    ASSERT_TRUE(cond) << cond.error().message;
    EXPECT_EQ(*cond, c.local);
    EXPECT_EQ(query_rows(*cond, parts), c.kept);
    // The alias target writes the value into the text as a literal, because a filter has no
    // parameter list to go with it; the params must therefore stay empty.
    SqlParts unused;
    auto alias = filter_condition("art." + c.field, c.op, c.value, FilterTarget::Alias, unused);
    ASSERT_TRUE(alias) << alias.error().message;
    EXPECT_TRUE(unused.params.empty());
    EXPECT_EQ(alias_rows(*alias), c.kept) << *alias;
    // Only the text is compared here, which catches a changed server condition without a server at
    // hand; its rows are checked by the MariaDB tests.
    SqlParts server;
    auto srv = filter_condition("art." + c.field, c.op, c.value, FilterTarget::Server, server);
    ASSERT_TRUE(srv) << srv.error().message;
    EXPECT_EQ(*srv, c.server);
  }
}

// Quotes, brackets, wildcards and control characters of a typed value stay its characters
// in an alias filter, whose value is written as a literal.
TEST_F(GridFilterTest, TypedCharactersStayCharactersInTheAliasFilter) {
  rt::WorkArea* art = session.area("art");
  // replace changes the current record, so the table is first moved to record 6, the one with the
  // blank text.
  ASSERT_TRUE(art->go(6));
  // Holds a single quote, a double quote and a closing bracket, so no one kind of string delimiter
  // can enclose the whole value, followed by both wildcards of like().
  ASSERT_TRUE(art->replace({{"denu", txt("o'a\"b]*?c")}}));
  struct Probe {
    std::string op, value;
    std::vector<int> kept;
  };
  // "a*c" must keep nothing: read as a wildcard, the star would match row 6, which has an "a" and
  // later a "c". "?C" must find the question mark itself before the final "c", whatever its case.
  const std::vector<Probe> probes = {
      {"=", "o'a\"b]", {6}}, {"$", "'a\"b]*", {6}}, {"%%", "A\"B]*?", {6}},    {"%%", "a*c", {}},
      {"_%", "o'", {6}},     {"%_", "?C", {6}},     {"==", "o'a\"b]*?c", {6}}, {"=", "o'b", {}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.op + " " + p.value);
    SqlParts none;
    // Each probe goes through both local forms, the literal in the alias filter and the bound
    // parameter of the query, and must keep the same rows.
    auto alias = filter_condition("art.denu", p.op, txt(p.value), FilterTarget::Alias, none);
    ASSERT_TRUE(alias) << alias.error().message;
    EXPECT_EQ(alias_rows(*alias), p.kept) << *alias;
    SqlParts parts;
    auto q = filter_condition("art.denu", p.op, txt(p.value), FilterTarget::Query, parts);
    ASSERT_TRUE(q);
    EXPECT_EQ(query_rows(*q, parts), p.kept) << *q;
  }
  // The text is cut at the quote and each piece gets a delimiter it does not contain: 'a', then
  // "'" and then 'b', joined with plus signs.
  EXPECT_EQ(expression_literal(txt("a'b")), "('a'+\"'\"+'b')");
  EXPECT_EQ(expression_literal(day(2026, 1, 31)), "{^2026-01-31}");
  EXPECT_EQ(expression_literal(day(0, 0, 0)), "{}");
  // 1250 units at scale 2 are written with their decimal point, as 12.50.
  EXPECT_EQ(expression_literal(num(1250, 2)), "12.50");
  EXPECT_EQ(expression_literal(yes(false)), ".F.");
}

TEST_F(GridFilterTest, ConditionsThatCannotBeMadeAreRefusedWithTheirReason) {
  struct Refusal {
    std::string op;
    rt::Value value;
    std::string message;
  };
  // A blank value is refused for "<" and "%_", though "=" and "#" accept one and filter for blank
  // fields. A null is refused even for "=".
  const std::vector<Refusal> refusals = {
      {"~", txt("a"), "Operator de filtru necunoscut: ~"},
      {"%%", num(1), "Filtrul %% se aplica doar coloanelor text"},
      {"$", day(2026, 1, 1), "Filtrul $ se aplica doar coloanelor text"},
      {"<", txt("  "), "Filtrul < cere o valoare"},
      {"%_", txt(""), "Filtrul %_ cere o valoare"},
      {"=", rt::Value::null(rt::Type::Character), "Nu se genereaza filtru pt valori nule"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.op);
    // The refusal must not depend on the target, and a refused condition must leave no parameter
    // behind for a later statement to pick up.
    for (FilterTarget t : {FilterTarget::Query, FilterTarget::Server, FilterTarget::Alias}) {
      SqlParts parts;
      auto c = filter_condition("art.denu", r.op, r.value, t, parts);
      ASSERT_FALSE(c);
      EXPECT_EQ(c.error().message, r.message);
      EXPECT_TRUE(parts.params.empty());
    }
  }
  // The null operators take no value.
  SqlParts parts;
  // The same null that "=" refuses is accepted here, because this operator's condition contains no
  // value.
  EXPECT_TRUE(filter_condition("art.denu", "=\u00d8", rt::Value::null(rt::Type::Character),
                               FilterTarget::Server, parts));
  // Without a field there is no condition, and that counts as success with an empty text, not as
  // an error.
  EXPECT_EQ(*filter_condition("", "=", txt("a"), FilterTarget::Query, parts), "");
}

TEST(GridFilter, OperatorListsHeadersAndCommaLists) {
  // The nine operators for the other types plus the four that work only on texts: "%%", "_%", "%_"
  // and "$".
  EXPECT_EQ(filter_operators().size(), 13u);
  const auto numeric = filter_operators_for(false);
  EXPECT_EQ(numeric,
            (std::vector<std::string>{"=", "<", ">", "#", "!\u00d8", "=\u00d8", "<=", ">=", "=="}));
  EXPECT_EQ(filter_operators_for(true), filter_operators());

  EXPECT_EQ(filter_header_first("%%", "DENUMIRE"), "DENUMIRE =");
  EXPECT_EQ(filter_header_first("<=", "cant"), "cant <=");
  // Trailing blanks are dropped, then every inner blank becomes its own "%": the two blanks in
  // "apa  min " give "%%" between the words.
  EXPECT_EQ(filter_header_value("%%", "apa  min "), "%apa%%min%");
  EXPECT_EQ(filter_header_value("_%", "apa"), "apa%");
  EXPECT_EQ(filter_header_value("%_", "apa"), "%apa");
  EXPECT_EQ(filter_header_value("=", " 12.50"), "12.50");

  // Case is ignored, but the name must stand between two commas. "cod" is not found in "cod,denu"
  // because no comma precedes it, and "de" is not found because it is only part of a name.
  EXPECT_TRUE(isin("Denu", ",cod,denu,"));
  EXPECT_TRUE(isin("cod", ",cod,denu,"));
  EXPECT_FALSE(isin("cod", "cod,denu"));
  EXPECT_FALSE(isin("denu", "cod,denu"));
  EXPECT_FALSE(isin("de", ",cod,denu,"));
  // isin_list adds the outer commas only where they are lacking, so all four spellings become a
  // list isin can search.
  for (const char* written : {"cod,denu", "cod,denu,", ",cod,denu", ",cod,denu,"}) {
    EXPECT_EQ(isin_list(written), ",cod,denu,") << written;
    EXPECT_TRUE(isin("cod", isin_list(written))) << written;
  }
  // An empty list stays empty and does not turn into bare commas.
  EXPECT_EQ(isin_list(""), "");
}

}  // namespace
}  // namespace grid
