/*
 * Runs alter_clauses on hand-written column lists, while ScriptedMessages supplies the queued
 * answers in order and records the questions shown. field and server build the two sides of a
 * comparison, and same is a wanted list that agrees with server apart from one type the test sets.
 * The cases go from matching lists through single differences to the answers that settle all
 * remaining fields, then to default quoting and a refused name. No connection is used, so
 * server_columns is not exercised.
 */
#include "data/sql/commands/alter_columns.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace sql {
namespace {

// Without the last two arguments the field is not null and has no default.
lib::DB_FIELD field(const char* name, char type, int w, int d, bool null = false,
                    std::optional<std::string> dvalue = std::nullopt) {
  lib::DB_FIELD f = lib::DB_FIELD::of(name, type, w, d);
  f.null = null;
  f.dvalue = dvalue;
  return f;
}

// The columns of table `art` on the server.
std::vector<ServerColumn> server() {
  // The values follow the member order of ServerColumn: name, full type, nullability, default,
  // bare type. Numeric defaults stand bare, while the text default of den already has its quotes.
  return {{"cod", "char(5)", false, std::nullopt, "char"},
          {"pret", "decimal(10,2)", false, "0.00", "decimal"},
          {"ok", "tinyint(1)", false, "0", "tinyint"},
          {"den", "varchar(20)", true, "'x'", "varchar"},
          {"data", "date", false, std::nullopt, "date"}};
}

std::vector<lib::DB_FIELD> same() {
  // COD in upper case shows that names match regardless of case. ok has no default here although
  // the server reports 0, which the rule for logical fields accepts.
  return {field("COD", 'C', 5, 0), field("pret", 'N', 10, 2, false, "0.00"), field("ok", 'L', 1, 0),
          field("den", 'C', 20, 0, true, "'x'"), field("data", 'D', 8, 0)};
}

TEST(AlterColumns, MatchingColumnsGiveNoClauseAndNoQuestion) {
  lib::ScriptedMessages m;
  std::string log;
  auto wanted = same();
  // Without the explicit type, den would be wanted as char(20) against varchar(20) on the server,
  // and a question would follow.
  wanted[3].sftype = "varchar";
  auto r = alter_clauses(wanted, server(), "art", m, log);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "");
  EXPECT_TRUE(m.shown().empty());
  EXPECT_EQ(log, "");
}

TEST(AlterColumns, EachDifferenceIsAskedAndGivesItsClause) {
  struct Row {
    lib::DB_FIELD wanted;
    const char* question;
    const char* title;
    const char* clause;
    const char* log;
  };
  // One entry each for a missing column, a width, a nullability and a default. The question for
  // nou starts with a blank because the server side is empty. For cod the question shows bare
  // types, yet the clause still carries "not null".
  const Row rows[] = {
      {field("nou", 'N', 6, 0), " => decimal(6,0) not null ?", "ART  add  nou",
       " add `nou` decimal(6,0) not null", "nou: not_exists => decimal(6,0) not null\r\n"},
      {field("cod", 'C', 8, 0), "char(5) => char(8) ?", "ART  change  cod",
       " change `cod` `cod` char(8) not null", "cod: char(5) => char(8)\r\n"},
      {field("pret", 'N', 10, 2, true, "0.00"),
       "decimal(10,2) default 0.00 not null => decimal(10,2) default 0.00 null ?",
       "ART  change  pret", " change `pret` `pret` decimal(10,2) default 0.00 null",
       "pret: decimal(10,2) default 0.00 not null => decimal(10,2) default 0.00 null\r\n"},
      {field("data", 'D', 8, 0, false, "'2000-01-01'"),
       "date not null => date default '2000-01-01' not null ?", "ART  change  data",
       " change `data` `data` date default '2000-01-01' not null",
       "data: date not null => date default '2000-01-01' not null\r\n"},
  };
  for (const Row& r : rows) {
    lib::ScriptedMessages m;
    // Accepting a clause brings a second question, so even a single field needs two answers.
    m.answer(lib::kNuda_Da);
    m.answer(lib::kNuda_Nu);  // schimba tot ?
    std::string log;
    auto got = alter_clauses({r.wanted}, server(), "art", m, log);
    ASSERT_TRUE(got) << r.clause;
    EXPECT_EQ(*got, r.clause);
    EXPECT_EQ(log, r.log);
    ASSERT_EQ(m.shown().size(), 2u) << r.clause;
    EXPECT_EQ(m.shown()[0].text, r.question);
    EXPECT_EQ(m.shown()[0].title, r.title);
    EXPECT_EQ(m.shown()[0].top, 10);
    EXPECT_EQ(m.shown()[1].text, "schimba tot ?");
  }
}

TEST(AlterColumns, ChangeAllStopsTheQuestionsAndGiveUpEndsTheComparison) {
  std::vector<lib::DB_FIELD> wanted = {field("a", 'C', 1, 0), field("b", 'C', 1, 0),
                                       field("c", 'C', 1, 0)};
  {
    lib::ScriptedMessages m;
    m.answer(lib::kNuda_Da);
    // With yes to the second question b and c are taken unasked, which gives three clauses from
    // two questions.
    m.answer(lib::kNuda_Da);  // schimba tot ?
    std::string log;
    auto r = alter_clauses(wanted, server(), "art", m, log);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, " add `a` char(1) not null, add `b` char(1) not null, add `c` char(1) not null");
    EXPECT_EQ(m.shown().size(), 2u);
  }
  {
    lib::ScriptedMessages m;
    m.answer(lib::kNuda_Nu);
    m.answer(lib::kNuda_Da);  // renunta tot ?
    std::string log;
    auto r = alter_clauses(wanted, server(), "art", m, log);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, " ") << "declined with nothing accepted";
    EXPECT_EQ(m.shown().size(), 2u) << "b and c are not compared";
    EXPECT_EQ(m.shown()[1].text, "renunta tot ?");
    EXPECT_EQ(m.shown()[1].title, "art");
    EXPECT_EQ(log, "a: not_exists => char(1) not null canceled\r\n");
  }
  {
    lib::ScriptedMessages m;
    // The answers run in pairs: a is declined and the comparison goes on, b is accepted but not
    // all the rest, c is declined and again it goes on. As b was accepted, the result is its
    // clause and not the single blank.
    for (int a :
         {lib::kNuda_Nu, lib::kNuda_Nu, lib::kNuda_Da, lib::kNuda_Nu, lib::kNuda_Nu, lib::kNuda_Nu})
      m.answer(a);
    std::string log;
    auto r = alter_clauses(wanted, server(), "art", m, log);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, " add `b` char(1) not null");
  }
}

TEST(AlterColumns, LogicalZeroAndQuotedDefaultsMatch) {
  lib::ScriptedMessages m;
  std::string log;
  // ok matches through the logical zero rule. For den the bare abc gains single quotes and the
  // wanted text loses its double quotes, so both become 'abc'. For t the upper-case first letter
  // keeps CURRENT_TIMESTAMP from being quoted.
  std::vector<ServerColumn> srv = {{"ok", "tinyint(1)", false, "0", "tinyint"},
                                   {"den", "char(3)", false, "abc", "char"},
                                   {"t", "datetime", false, "CURRENT_TIMESTAMP", "datetime"}};
  std::vector<lib::DB_FIELD> wanted = {field("ok", 'L', 1, 0),
                                       field("den", 'C', 3, 0, false, "\"'abc'\""),
                                       field("t", 'T', 8, 0, false, "CURRENT_TIMESTAMP")};
  auto r = alter_clauses(wanted, srv, "art", m, log);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "");
  EXPECT_TRUE(m.shown().empty());
}

TEST(AlterColumns, AFieldNameThatIsNotANameIsRefused) {
  lib::ScriptedMessages m;
  std::string log;
  // A backquote inside the name would close the quoted identifier early. The name check returns an
  // error, which alter_clauses passes on before it asks anything.
  EXPECT_FALSE(alter_clauses({field("x`,drop y", 'C', 1, 0)}, server(), "art", m, log));
}

}  // namespace
}  // namespace sql
