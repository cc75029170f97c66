/*
 * Tests the probes and structure makers at two levels. The ProbeStatement and TriggerStatement
 * tests compare generated text and refusals without a connection. The MariaDbServerProbes tests
 * run against a scratch database: they prepare tables and routines over a separate link, call the
 * function with `env_`, then read the server's catalogue or rows back over such a link.
 * `messages_` records what the user would see and supplies the answers to questions, so many tests
 * check both the effect and the silence or message that goes with it.
 */
#include "data/sql/commands/server_probes.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The database is "firma1" throughout, so each expected text shows whether the condition on it was
// written. The Func row with "/alldb" still has it, while the Procedure and Function rows with
// "/alldb" do not.
TEST(ProbeStatement, IsWrittenForTheKindModeAndDatabase) {
  struct Case {
    ProbeKind kind;
    const char* name;
    const char* mode;
    const char* expected;  // "" for no statement
  } cases[] = {
      {ProbeKind::Table, "u_", "sqs", "show tables like 'u_'"},
      {ProbeKind::Table, "fis%", "sqs", "show tables like 'fis%'"},
      {ProbeKind::Table, "fisdoc", "other", ""},
      {ProbeKind::Procedure, "enrdo", "mysql",
       "show procedure status where name='enrdo' and db='firma1'"},
      {ProbeKind::Procedure, "enrdo", "MySQL/alldb", "show procedure status where name='enrdo'"},
      {ProbeKind::Procedure, "enrdo", "sqs",
       "select routine_name from information_schema.routines where routine_type='PROCEDURE' and "
       "routine_name='enrdo' and routine_schema='firma1'"},
      {ProbeKind::Function, "fx", "sqs/alldb",
       "select routine_name from information_schema.routines where routine_type='FUNCTION' and "
       "routine_name='fx'"},
      {ProbeKind::Function, "fx", "mysql", "show function status where name='fx' and db='firma1'"},
      {ProbeKind::Func, "fx", "sqs/alldb", "show function status where name='fx' and db='firma1'"},
      {ProbeKind::Func, "fx", "ms", ""},
      {ProbeKind::Trigger, "trg_art", "sqs", "show triggers where `trigger`='trg_art'"},
  };
  for (const Case& c : cases) {
    auto s = probe_statement(c.kind, c.name, c.mode, "firma1");
    ASSERT_TRUE(s) << c.name << ": " << s.error().message;
    // A missing statement reads as "", the table's mark for a mode that asks for none.
    EXPECT_EQ(s->value_or(""), c.expected) << c.name << " " << c.mode;
  }
}

TEST(ProbeStatement, RefusesWhatIsNotAName) {
  // "%" is refused here because a procedure name is compared with "=", while the table probe below
  // accepts it as a pattern.
  for (const char* name : {"a'b", "x' or '1'='1", "t;drop", "a b", "%"}) {
    auto s = probe_statement(ProbeKind::Procedure, name, "mysql", "firma1");
    ASSERT_FALSE(s) << name;
    // The message must quote the refused text, so the user can see which name was meant.
    EXPECT_NE(s.error().message.find(name), std::string::npos) << s.error().message;
  }
  // An empty name is no name either.
  EXPECT_FALSE(probe_statement(ProbeKind::Trigger, "", "sqs", "firma1"));
  EXPECT_TRUE(probe_statement(ProbeKind::Table, "%", "sqs", "firma1")) << "a table pattern";
  EXPECT_FALSE(probe_statement(ProbeKind::Func, "fx", "sqs", "db'x"));
  EXPECT_TRUE(probe_statement(ProbeKind::Procedure, "p", "mysql/alldb", ""))
      << "no database needed across every database";
}

TEST(TriggerStatement, EndsTheBodyOnceAndChecksItsParts) {
  struct Case {
    const char* timing;
    const char* body;
    const char* expected;  // "" for a refusal
  } cases[] = {
      {"before insert", "set new.v = 5",
       "create trigger `trg` before insert on `art` for each row begin\r\nset new.v = 5; end;"},
      {"AFTER  update", "set @n = 1; \r\n",
       "create trigger `trg` after update on `art` for each row begin\r\nset @n = 1; end;"},
      {"before truncate", "set new.v = 5", ""},
      {"before insert on x; drop table art", "", ""},
  };
  for (const Case& c : cases) {
    // Refusals also turn into "". The last case fails on its word count, before its table or body
    // could matter; "before truncate" has two words but no known event.
    auto s = trigger_statement("trg", c.timing, "art", c.body);
    EXPECT_EQ(s ? *s : std::string(), c.expected) << c.timing;
  }
  // A back-quote in either name would end the quoting early, so both the trigger and the table
  // must be refused.
  EXPECT_FALSE(trigger_statement("t`x", "before insert", "art", "set new.v = 1"));
  EXPECT_FALSE(trigger_statement("trg", "before insert", "art`; drop", "set new.v = 1"));
}

// Member order matters: `sqs_` is built from the database, handles and messages, and `env_` refers
// to the session, messages and `sqs_`, so each must be declared after what it uses. Destruction
// runs in reverse, which keeps the scratch database until its users are gone.
class MariaDbServerProbes : public ::testing::Test {
 protected:
  void SetUp() override { session_.set_outer(&vars_); }
  // Uses a link of its own rather than `env_`, so preparing a test leaves no message and no
  // `sqlresult` cursor behind.
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  Rows server_rows(const std::string& sql) {
    return tst::OdbcLink(db_.connection_string()).rows(sql);
  }
  // Name and full type of each column in table order, so a comparison also shows where a new
  // column was placed.
  Rows columns(const std::string& table) {
    return server_rows(
        "select column_name, column_type from information_schema.columns where table_schema='" +
        db_.name() + "' and table_name='" + table + "' order by ordinal_position");
  }

  tst::ScratchDatabase db_;
  Handles handles_;
  lib::ScriptedMessages messages_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  SqcmdEnv env_{session_, messages_, &sqs_};
};

TEST_F(MariaDbServerProbes, ExiststableMatchesTheNameAsAPattern) {
  EXPECT_FALSE(existstable(env_, "u_"));
  server("create table ux (id int)");
  EXPECT_TRUE(existstable(env_, "ux"));
  EXPECT_TRUE(existstable(env_, "UX")) << "names are kept in lower case";
  EXPECT_TRUE(existstable(env_, "u_")) << "'_' stands for any one character";
  EXPECT_TRUE(existstable(env_, "u%"));
  // Without a wildcard the pattern must match the whole name, so "u" does not find "ux".
  EXPECT_FALSE(existstable(env_, "u"));
  EXPECT_FALSE(existstable(env_, "ux", "native")) << "a mode of no server";
  // Not finding a table is an ordinary answer and shows nothing, as does a mode of no server.
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MariaDbServerProbes, ANameThatIsNotOneSendsNothingAndIsShown) {
  // Selects an area other than the default, so the check at the end can tell whether the refused
  // calls moved the selection.
  ASSERT_TRUE(session_.select(5));
  server("create table t (id int)");
  EXPECT_FALSE(existstable(env_, "t' or 'a'='a"));
  EXPECT_FALSE(isprocedure(env_, "x' or '1'='1"));
  // "id" alone is a valid column to drop; it must survive because the second item spoils the list.
  EXPECT_FALSE(dropcolumns(env_, "t", "id, x`; drop table t"));
  EXPECT_EQ(messages_.texts("msgbox").size(), 3u);
  EXPECT_NE(messages_.texts("msgbox")[2].find("drop table t"), std::string::npos)
      << "names the refused text";
  EXPECT_EQ(columns("t"), (Rows{{"id", "int(11)"}}));
  EXPECT_FALSE(session_.used("sqlresult")) << "no statement ran";
  EXPECT_EQ(session_.selected(), 5);
}

TEST_F(MariaDbServerProbes, RoutinesAreFoundInTheDatabaseOrInAnyWithAlldb) {
  server("create procedure enrdo() begin select 1; end");
  server("create function fdub(x int) returns int deterministic return x * 2");
  // A second database beside the fixture's; its routines may be found only when the mode lifts the
  // database condition.
  tst::ScratchDatabase other;
  tst::OdbcLink(other.connection_string()).exec("create procedure elsewhere() begin end");
  tst::OdbcLink(other.connection_string())
      .exec("create function fother() returns int deterministic return 1");

  struct Case {
    // Default arguments do not apply through a function pointer, so every row has to give its
    // mode.
    bool (*probe)(SqcmdEnv&, std::string_view, std::string_view);
    const char* name;
    const char* mode;
    bool found;
  } cases[] = {
      {isprocedure, "enrdo", "mysql", true},
      {isprocedure, "enrdo", "sqs", true},
      {isprocedure, "fdub", "mysql", false},
      {isprocedure, "elsewhere", "mysql", false},
      {isprocedure, "elsewhere", "mysql/alldb", true},
      {isprocedure, "elsewhere", "sqs/alldb", true},
      {isprocedure, "enrdo", "mssql", false},
      {isfunction, "fdub", "mysql", true},
      {isfunction, "fdub", "sqs", true},
      {isfunction, "enrdo", "sqs", false},
      {isfunction, "fother", "sqs", false},
      {isfunction, "fother", "mysql/alldb", true},
      {isfunc, "fdub", "sqs", true},
      {isfunc, "fother", "sqs/alldb", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.probe(env_, c.name, c.mode), c.found) << c.name << " " << c.mode;
  }
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MariaDbServerProbes, CreaTrigMakesTheTriggerOnceUnlessForced) {
  server("create table art (id int, v int)");
  EXPECT_FALSE(istrigger(env_, "art_bi"));
  // The body ends with its own ";", so this also has the server accept the text after that one is
  // removed.
  EXPECT_TRUE(crea_trig(env_, "art_bi", "before insert", "art", "set new.v = 5;"));
  EXPECT_TRUE(istrigger(env_, "art_bi"));
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "trigger ART_BI created");
  EXPECT_DOUBLE_EQ(messages_.shown()[0].seconds, 0.8);

  // The refused body would set 6; row 1, inserted afterwards, gets 5, which proves that the first
  // trigger stayed.
  EXPECT_FALSE(crea_trig(env_, "art_bi", "before insert", "art", "set new.v = 6"))
      << "exists already";
  server("insert into art (id) values (1)");
  // With `forced` the trigger is replaced, so row 2 gets 7 while row 1 keeps its 5.
  EXPECT_TRUE(crea_trig(env_, "art_bi", "before insert", "art", "set new.v = 7", true));
  server("insert into art (id) values (2)");
  EXPECT_EQ(server_rows("select id, v from art order by id"), (Rows{{"1", "5"}, {"2", "7"}}));
}

TEST_F(MariaDbServerProbes, DropcolumnsAndClonefieldChangeTheTable) {
  server(
      "create table mg1tr (no int not null auto_increment primary key, dflag tinyint(1), "
      "ix varchar(12), suma decimal(14,4))");
  EXPECT_TRUE(dropcolumns(env_, "mg1tr", "dflag, ix"));
  EXPECT_EQ(columns("mg1tr"), (Rows{{"no", "int(11)"}, {"suma", "decimal(14,4)"}}));
  // The original is an auto_increment primary key; the copy takes only its type, as a table may
  // have just one such column.
  EXPECT_TRUE(clonefield(env_, "mg1tr", "no", "hn"));
  EXPECT_TRUE(clonefield(env_, "mg1tr", "suma"));
  EXPECT_EQ(columns("mg1tr"), (Rows{{"no", "int(11)"},
                                    {"suma", "decimal(14,4)"},
                                    {"hn", "int(11)"},
                                    {"suma_", "decimal(14,4)"}}));
  // Looking for a missing column succeeds with no rows, hence no message. Dropping one, below, is
  // an error from the server and is shown.
  EXPECT_FALSE(clonefield(env_, "mg1tr", "nosuch"));
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_FALSE(dropcolumns(env_, "mg1tr", "nosuch"));
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u) << "the server's refusal is shown";
}

TEST_F(MariaDbServerProbes, ChkfieldgAsksBeforeAddingAMissingColumn) {
  server("create table cli (codi int)");
  EXPECT_TRUE(chkfieldg(env_, "", "cli", "codi", "int"));
  EXPECT_TRUE(messages_.shown().empty()) << "an existing column asks nothing";

  // 1 declines the question and 2, further down, accepts it.
  messages_.answer(1);
  EXPECT_FALSE(chkfieldg(env_, db_.name(), "cli", "cui", "varchar(20)"));
  ASSERT_EQ(messages_.texts("nuda").size(), 1u);
  EXPECT_EQ(messages_.texts("nuda")[0],
            "Adaugati campul (cui) la tabela [" + db_.name() + ".cli] ?");
  EXPECT_EQ(messages_.shown().size(), 1u) << "declined without a message";

  messages_.answer(2);
  // Blanks and words after the type are allowed, so a whole column definition passes; the
  // catalogue's type column shows only "varchar(20)" of it.
  EXPECT_TRUE(chkfieldg(env_, db_.name(), "cli", "cui", "varchar(20) not null default 0"));
  EXPECT_EQ(columns("cli"), (Rows{{"codi", "int(11)"}, {"cui", "varchar(20)"}}));

  messages_.clear();
  messages_.answer(2);
  // "nosuchtype" is all letters and passes the local check, so the failure comes from the server
  // after the user agreed. The recorded text ends with the prompt for a key, which goes with the
  // -1 duration.
  EXPECT_FALSE(chkfieldg(env_, "", "cli", "x", "nosuchtype"));
  const auto ww = messages_.texts("ww");
  ASSERT_EQ(ww.size(), 1u);
  EXPECT_EQ(ww[0], "Actualizare structuri la tabela CLI nu s-a efectuat Apasati o tasta...");

  // The field is a name, not a pattern: "c_i" is not the column "cui".
  messages_.clear();
  messages_.answer(2);
  EXPECT_TRUE(chkfieldg(env_, "", "cli", "c_i", "int"));
  EXPECT_EQ(messages_.texts("nuda").size(), 1u) << "asked, as the column is missing";
  EXPECT_EQ(columns("cli"),
            (Rows{{"codi", "int(11)"}, {"cui", "varchar(20)"}, {"c_i", "int(11)"}}));
  // Restores the two columns that the final count expects.
  server("alter table cli drop column c_i");

  messages_.clear();
  // Each text fails for a different reason: a quote, a comma outside parentheses, and a ")" that
  // closes nothing. The third has as many "(" as ")", so a check of the total alone would let it
  // through.
  for (const char* type : {"int default '1'; drop table cli", "int, drop column codi",
                           "decimal(12,2)) , drop column codi, add (z int"}) {
    EXPECT_FALSE(chkfieldg(env_, "", "cli", "y", type)) << type;
  }
  EXPECT_TRUE(messages_.texts("nuda").empty()) << "a type that is not one asks nothing";
  EXPECT_EQ(columns("cli").size(), 2u);
}

}  // namespace
}  // namespace sql
