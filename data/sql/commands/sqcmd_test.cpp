/*
 * Runs sqcmd, qcm and qcmdx end to end and checks what the caller can observe: the command
 * object's kind, tally and rezult, the cursor filled, the selected area, the messages shown and
 * the screen calls. SqcmdNative runs on a local stock table, MariaDbSqcmd on a scratch database
 * with a second link to look at the stored rows directly. Each fixture hands its session, scripted
 * messages, server object and recording screen to one SqcmdEnv, and that environment goes into the
 * calls under test. State therefore carries over between calls within a test, and several tests
 * clear it or reselect an area midway.
 */
#include "data/sql/commands/sqcmd.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "lib/collections/list_procs.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/session/test_tables.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Decimal;
using rt::Value;

// Keeps each browse and caption change in call order and joins the log texts. caption() returns
// the last text set, so code that saves the caption, changes it and puts it back leaves two
// entries in captions, the last one being the starting text.
class RecordingScreen : public SqcmdScreen {
 public:
  std::vector<std::string> browsed;  // "alias|title"
  std::vector<std::string> captions;
  std::string log;
  std::string caption_ = "Tarvel";
  void browse(rt::Session&, std::string_view alias, std::string_view title) override {
    browsed.push_back(std::string(alias) + "|" + std::string(title));
  }
  std::string caption() const override { return caption_; }
  void set_caption(std::string c) override {
    // Copied into the record first, because the move on the next line leaves c without a
    // dependable value.
    captions.push_back(c);
    caption_ = std::move(c);
  }
  void show(std::string_view text) override { log += text; }
};

// Text for failure messages. Null is tested before the type, so a null of any type prints as
// "null"; text is quoted to make blanks visible, and a type without a branch of its own prints as
// its type letter.
std::string show(const Value& v) {
  if (v.is_null()) return "null";
  if (v.is_text()) return "'" + v.text() + "'";
  if (v.is_number()) return v.number().to_string();
  if (v.type() == rt::Type::Logical) return v.logical() ? ".T." : ".F.";
  return std::string(1, static_cast<char>(v.type()));
}

// Texts of a cursor's rows: fields trimmed and joined by "|", rows by ";".
std::string rows_of(rt::Session& s, std::string_view alias) {
  // Problems come back as text in angle brackets instead of stopping the test, so the caller's
  // comparison fails and prints the reason. The walk moves the cursor's record pointer and leaves
  // it at the end.
  rt::WorkArea* a = s.area(alias);
  if (!a) return "<no " + std::string(alias) + ">";
  std::string out;
  if (!a->go_top()) return "<go top>";
  const auto fields = a->afields();
  while (!a->eof()) {
    if (!out.empty()) out += ";";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) out += "|";
      auto v = a->value(fields[i].name);
      if (!v) return "<" + v.error().message + ">";
      if (v->is_null()) {
        out += "null";
      } else if (v->is_text()) {
        // Trailing blanks are dropped so that expected texts need not depend on the width of a
        // character field.
        std::string t = v->text();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        out += t;
      } else if (v->is_number()) {
        out += v->number().to_string();
      } else if (v->type() == rt::Type::Logical) {
        out += v->logical() ? ".T." : ".F.";
      } else if (v->type() == rt::Type::Date) {
        const rt::Date d = v->date();
        // An empty date adds nothing between its bars, which keeps it apart from a null, written
        // as "null".
        if (!d.is_empty()) out += fmt::format("{:04}-{:02}-{:02}", d.year(), d.month(), d.day());
      } else {
        out += "?";
      }
    }
    if (!a->skip()) return "<skip>";
  }
  return out;
}

// Local tables in native mode: the stock table open as `stock`, another area selected.
class SqcmdNative : public tst::TempDirTest {
 protected:
  // Quantities 10, 20 and 5 make the filter qty >= 10 keep two of the three rows. Area 5 is
  // selected last, so a test can tell whether a command gave the caller's area back.
  void SetUp() override {
    rt::test::make_stock(file("stock.dbf"), {{1, "cui", 10}, {2, "surub", 20}, {3, "piulita", 5}});
    ASSERT_TRUE(session_.use(file("stock.dbf"), rt::test::as("stock", 0)));
    ASSERT_TRUE(session_.select(5));
  }
  // Declaration order matters: sqs_ is built on handles_ and messages_, and env_ refers to
  // session_, messages_, sqs_ and screen_, so each must exist before its user and outlive it.
  Handles handles_;
  lib::ScriptedMessages messages_;
  SQS sqs_{handles_, messages_, {"", ""}, false, ServerKind::Native};
  rt::Session session_;
  RecordingScreen screen_;
  SqcmdEnv env_{session_, messages_, &sqs_, {}, &screen_};
};

TEST_F(SqcmdNative, ASelectFillsTheNamedCursorAndTheCallersAreaIsSelectedAgain) {
  struct Row {
    const char* options;
    const char* cursor;
    bool stays_selected;
  };
  // Covers where the cursor name may stand: absent, which gives sqlresult; in brackets, where Fur1
  // becomes fur1; after /selrez, which also leaves the cursor selected; and inside the wait text
  // between the comment marks.
  const Row rows[] = {
      {"", "sqlresult", false},
      {"[Fur1]", "fur1", false},
      {"/selrez[fur1]", "fur1", true},
      {"/*adding [updated]...*/", "updated", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.options);
    // Selected anew for each row, because the /selrez case leaves the cursor's own area selected.
    ASSERT_TRUE(session_.select(5));
    SqcmdResult out =
        sqcmd(env_, "select id, name from stock where qty >= 10 order by id", r.options);
    EXPECT_EQ(out.command->kind, SqcmdCommand::Kind::Native);
    EXPECT_TRUE(out.command->ok());
    EXPECT_EQ(out.command->tally, 2);
    EXPECT_EQ(out.command->cname, r.cursor);
    EXPECT_EQ(rows_of(session_, r.cursor), "1|cui;2|surub");
    if (r.stays_selected) {
      EXPECT_EQ(session_.selected(), session_.area(r.cursor)->number());
    } else {
      EXPECT_EQ(session_.selected(), 5);
    }
  }
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SqcmdNative, AnExpressionIsEvaluatedOnTheCommandObject) {
  struct Row {
    const char* options;
    Value expected;
  };
  // The select returns all three stock rows, so .tally is 3. Elements of acinfo count from 1: the
  // first is the cursor name in upper case, the second the row count, and both bracket styles
  // reach them.
  const Row rows[] = {
      {"<.tally>", Value::numeric(Decimal(3))},
      {"<.rezult>", Value::numeric(Decimal(1))},
      {"<.acinfo[2]>", Value::numeric(Decimal(3))},
      {"[x]<.acinfo(1)>", Value::character("X")},
      {"<.tally = 3 .and. .rezult = 1>", Value::logical(true)},
      {"<str(.tally, 2)>", Value::character(" 3")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.options);
    SqcmdResult out = sqcmd(env_, "select * from stock", r.options);
    EXPECT_TRUE(out.value.identical(r.expected)) << show(out.value);
  }
  EXPECT_FALSE(session_.used("2")) << "the expression's brackets name no cursor";
  // A property the command object does not have raises an exception instead of giving a null
  // value.
  EXPECT_THROW(sqcmd(env_, "select * from stock", "<.nosuch>"), rt::Exception);
}

TEST_F(SqcmdNative, AStatementWithoutAResultChangesTheTableAndMakesNoCursor) {
  SqcmdResult out = sqcmd(env_, "update stock set qty = 0 where id = 2", "<.tally>");
  // One row has id 2, so the update counts 1.
  EXPECT_TRUE(out.value.identical(Value::numeric(Decimal(1))));
  // Has to be checked before the next select, which names no cursor and so creates sqlresult
  // itself.
  EXPECT_FALSE(session_.used("sqlresult"));
  sqcmd(env_, "select qty from stock where id = 2", "");
  EXPECT_EQ(rows_of(session_, "sqlresult"), "0.00");
}

// Local failures surface as exceptions, unlike failures on the server, which the MariaDbSqcmd
// tests find in a message box and a negative rezult.
TEST_F(SqcmdNative, AFailingLocalStatementReachesTheErrorHandler) {
  EXPECT_THROW(sqcmd(env_, "select nosuch from stock", ""), rt::Exception);
  EXPECT_THROW(sqcmd(env_, "select * from nosuchtable", ""), rt::Exception);
}

TEST_F(SqcmdNative, BrowseIsTitledWithTheTime) {
  SqcmdResult out = sqcmd(env_, "select * from stock", SqcmdOptions::browse_only());
  ASSERT_EQ(screen_.browsed.size(), 1u);
  EXPECT_EQ(screen_.browsed[0], "sqlresult|" + out.command->time.to_string());
  sqcmd(env_, "select * from stock", "/dobrow[b]");
  ASSERT_EQ(screen_.browsed.size(), 2u);
  // Only the alias is compared, since this call's result, and with it the run time in the title,
  // is not kept.
  EXPECT_TRUE(screen_.browsed[1].starts_with("b|"));
}

TEST_F(SqcmdNative, QcmShowsTheWaitTextAndLogsTheRun) {
  // The text between the comment marks becomes the caption with its blanks intact, and the old
  // caption follows once the statement is done. The log entry is that text, the run time and the
  // row count, here #3.
  SqcmdResult out = qcm(env_, "select * from stock", "/* act lpk -d-*/log");
  EXPECT_EQ(screen_.captions, (std::vector<std::string>{" act lpk -d-", "Tarvel"}));
  EXPECT_EQ(screen_.log, " act lpk -d-->\t-< " + out.command->time.to_string() + " sec #3\r\n");
  // Emptied so that the check below sees the second run alone.
  screen_.captions.clear();
  qcm(env_, "select * from stock", "[x]");
  EXPECT_TRUE(screen_.captions.empty()) << "no wait text, no caption";
  EXPECT_EQ(messages_.screen().mouse_pointer(), 0) << "the wait pointer is put back";
}

TEST_F(SqcmdNative, ScriptRunsEveryStatementBeforeTheLastDelimiter) {
  struct Row {
    const char* script;
    const char* options;
    const char* per_statement;
    Value value;
    int members;
  };
  // What follows the last delimiter is not run: the first script has one delimiter, runs one
  // statement and counts 3 rows, while the second ends in a delimiter, runs both and sums 3 + 1 =
  // 4. A semicolon inside quotes does not split, /deli= changes the delimiter, and the last case
  // gives each statement its own options, split at semicolons as well.
  const Row rows[] = {
      {"select * from stock;select * from stock where id = 1", "<.tally>", "",
       Value::numeric(Decimal(3)), 1},
      {"select * from stock;select * from stock where id = 1;", "<.tally>", "",
       Value::numeric(Decimal(4)), 2},
      {"select * from stock$$select * from stock where id = 1$$", "/deli=$$ <.count>", "",
       Value::numeric(Decimal(2)), 2},
      {"select * from stock where name = 'a;b';", "<.tally>", "", Value::numeric(Decimal(0)), 1},
      {"select * from stock;select * from stock where id < 3;", "<.rezult>", "[a];[b]",
       Value::numeric(Decimal(1)), 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.script);
    auto out = qcmdx(env_, r.script, r.options, r.per_statement);
    ASSERT_TRUE(out) << out.error().message;
    EXPECT_TRUE(out->value.identical(r.value)) << show(out->value);
    EXPECT_EQ(out->list->count(), r.members);
  }
  // Relies on the last case above, whose second statement filled cursor b with the ids below 3.
  EXPECT_EQ(rows_of(session_, "b"), "1|cui|10.00;2|surub|20.00");
  // A quote that never closes makes the script come back as an error result, not as an exception.
  EXPECT_FALSE(qcmdx(env_, "select 'x;", ""));
}

TEST_F(SqcmdNative, ScriptWaitTextShowsDuringTheLastStatementOnly) {
  auto out = qcmdx(env_, "select * from stock;select * from stock;", "/* x */<.tally>");
  ASSERT_TRUE(out);
  // Two statements run but there is a single pair of captions, so the wait text was shown once.
  EXPECT_EQ(screen_.captions, (std::vector<std::string>{" x ", "Tarvel"}));
  // Each of the two selects returns 3 rows and the list adds them up.
  EXPECT_TRUE(out->value.identical(Value::numeric(Decimal(6))));
  // The entry is 26 characters long: 5 for the number and its blank, 19 for the statement and 2
  // for the line end.
  EXPECT_EQ(out->list->log.substr(0, 26), "[1.] select * from stock\r\n");
}

TEST(Sqcmd, WithoutAServerObjectNothingIsSent) {
  lib::ScriptedMessages messages;
  rt::Session session;
  // The server object is left unset; the command must then warn, report not ok and leave rezult
  // null.
  SqcmdEnv env{session, messages};
  SqcmdResult out = sqcmd(env, "select 1", "<.rezult>");
  EXPECT_TRUE(out.value.is_null());
  EXPECT_FALSE(out.command->ok());
  EXPECT_EQ(messages.texts("warn"), (std::vector<std::string>{"Eroare de conectare!.."}));
}

// The test server.
class MariaDbSqcmd : public ::testing::Test {
 protected:
  // Makes vars_ the place where a ?name parameter in a statement finds its value.
  void SetUp() override { session_.set_outer(&vars_); }
  // Opens a link of its own for each call, so setup and checks do not pass through the code under
  // test.
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  std::vector<std::vector<std::string>> server_rows(const std::string& sql) {
    return tst::OdbcLink(db_.connection_string()).rows(sql);
  }

  // Declared first because sqs_ takes its connection string, and so destroyed last, after handles_
  // has closed the links to it.
  tst::ScratchDatabase db_;
  Handles handles_;
  lib::ScriptedMessages messages_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  RecordingScreen screen_;
  SqcmdEnv env_{session_, messages_, &sqs_, {}, &screen_};
};

TEST_F(MariaDbSqcmd, AUserValueWithQuotesBackslashAndSemicolonIsStoredAsText) {
  server("create table t (id int, v varchar(60))");
  // Quotes, a backslash, a semicolon and a comment mark would each alter the statement if the
  // value were pasted in raw. It goes in once as a parameter and once as an escaped literal, and
  // both must read back unchanged.
  const std::string value = "it's \"quoted\" \\ back; drop table t; -- end";
  vars_.vars["val"] = Value::character(value);
  EXPECT_TRUE(sqcmd(env_, "insert into t (id, v) values (1, ?val)", "<.rezult>")
                  .value.identical(Value::numeric(Decimal(1))));
  // Written into the statement as a literal escaped for the server, it is the same text.
  EXPECT_TRUE(
      sqcmd(env_, "insert into t (id, v) values (2, " + lib::sql_quote(value) + ")", "<.rezult>")
          .value.identical(Value::numeric(Decimal(1))));
  EXPECT_EQ(server_rows("select v from t order by id"),
            (std::vector<std::vector<std::string>>{{value}, {value}}));
  SqcmdResult out = sqcmd(env_, "select v from t where id = 1", "[got]");
  EXPECT_EQ(out.command->tally, 1);
  // The value does not end in a blank, so the trimming in rows_of cannot hide a difference.
  EXPECT_EQ(rows_of(session_, "got"), value);
}

TEST_F(MariaDbSqcmd, TheServerGivesTheSameResultCursorAsTheLocalTables) {
  server("create table stock (id int, name varchar(10), qty decimal(8,2))");
  server("insert into stock values (1, 'cui', 10), (2, 'surub', 20), (3, 'piulita', 5)");
  const char* select = "select id, name from stock where qty >= 10 order by id";
  SqcmdResult remote = sqcmd(env_, select, "[fur1]");
  const std::string on_server = rows_of(session_, "fur1");
  EXPECT_EQ(remote.command->tally, 2);

  tst::TempDir dir;
  rt::test::make_stock(dir.file("stock.dbf"),
                       {{1, "cui", 10}, {2, "surub", 20}, {3, "piulita", 5}});
  // A separate session, so the local fur1 does not replace the one filled from the server.
  rt::Session local;
  ASSERT_TRUE(local.use(dir.file("stock.dbf"), rt::test::as("stock", 0)));
  SQS native(handles_, messages_, {"", ""}, false, ServerKind::Native);
  SqcmdEnv env{local, messages_, &native};
  SqcmdResult here = sqcmd(env, select, "[fur1]");
  EXPECT_EQ(here.command->tally, remote.command->tally);
  EXPECT_EQ(rows_of(local, "fur1"), on_server);
  // Pins the actual rows; without it, two equal error texts from rows_of would pass the comparison
  // above.
  EXPECT_EQ(on_server, "1|cui;2|surub");
}

TEST_F(MariaDbSqcmd, ShowTablesGivesTheCountAsFound) {
  // With no matching table the count is 0, and it becomes 1 once the table exists.
  EXPECT_TRUE(sqcmd(env_, "show tables like 'art'", "<.tally>")
                  .value.identical(Value::numeric(Decimal(0))));
  server("create table art (id int)");
  EXPECT_TRUE(sqcmd(env_, "show tables like 'art'", "<.tally>")
                  .value.identical(Value::numeric(Decimal(1))));
}

TEST_F(MariaDbSqcmd, AFailureIsShownUnlessNoErrorsAndTheCallersAreaComesBack) {
  ASSERT_TRUE(session_.select(7));
  // Even with /selrez the failed command must leave area 7 selected, as there is no result cursor
  // to move to.
  SqcmdResult out = sqcmd(env_, "select * from nosuch", "/selrez");
  EXPECT_LT(out.command->rezult.number(), Decimal(0));
  EXPECT_EQ(out.command->tally, 0);
  const auto boxes = messages_.texts("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  // The fragment starts inside the quoted name because the server puts the database name before
  // the table's.
  EXPECT_NE(boxes[0].find("nosuch' doesn't exist"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].find("[ma-"), std::string::npos) << "no driver prefix: " << boxes[0];
  EXPECT_NE(boxes[0].find("select * from nosuch"), std::string::npos) << "names the statement";
  EXPECT_EQ(session_.selected(), 7);
  // Asks for element 3, the place where error_array puts the driver's text.
  EXPECT_TRUE(out.command->call_method("a_err", std::vector<Value>{Value::numeric(Decimal(3))})
                  ->text()
                  .find("doesn't exist") != std::string::npos);

  // Cleared so that the check below covers the silent run alone; /noerrors hides the box, yet
  // rezult is still negative.
  messages_.clear();
  EXPECT_LT(sqcmd(env_, "select * from nosuch", "/noerrors<.rezult>").value.number(), Decimal(0));
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MariaDbSqcmd, ASchemaFillsTheCursorWithTheSchemasTypes) {
  server("create table cl (ok int, d date, code varchar(20), amount decimal(10,2))");
  server("insert into cl values (1, '2026-01-02', 'A1', 12.5), (0, null, null, '3')");
  // Fields are filled by position and take the schema's names and types: ok becomes logical err,
  // and 12.5 in N(12,3) reads 12.500. The server's nulls arrive as an empty date and empty text,
  // not as nulls.
  SqcmdResult out = sqcmd(env_, "select ok, d, code, amount from cl order by ok desc",
                          "[Clients]{err L, sdata D, scodbar c(17), suma N(12,3)}");
  EXPECT_EQ(out.command->kind, SqcmdCommand::Kind::Schema);
  // A schema command reports success as a logical value, where a plain statement gives a number.
  EXPECT_TRUE(out.command->rezult.identical(Value::logical(true)));
  EXPECT_EQ(out.command->tally, 2);
  rt::WorkArea* a = session_.area("clients");
  ASSERT_NE(a, nullptr);
  const auto f = a->afields();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].type, 'L');
  EXPECT_EQ(f[2].width, 17);
  EXPECT_EQ(f[3].decimals, 3);
  EXPECT_EQ(rows_of(session_, "clients"), ".T.|2026-01-02|A1|12.500;.F.|||3.000");

  EXPECT_TRUE(sqcmd(env_, "select nosuch from cl", "[clients]{a l}<.rezult>")
                  .value.identical(Value::logical(false)));
  EXPECT_FALSE(session_.used("clients")) << "the old cursor is closed before the fill";
  EXPECT_EQ(messages_.texts("msgbox").size(), 1u) << "shown whatever the options";
}

TEST_F(MariaDbSqcmd, ASchemaWithAProviderRunsOnThatServerObject) {
  server("create table x (n int)");
  server("insert into x values (4)");
  SQS other(handles_, messages_, {db_.connection_string(), db_.name()});
  // The number in parentheses after the cursor name is passed here; 1 finds the second server
  // object and 2 finds none, which ends in the connection warning and no cursor.
  env_.server_object = [&](int n) { return n == 1 ? &other : nullptr; };
  SqcmdResult out = sqcmd(env_, "select n from x", "[x](1){n n(3)}<.tally>");
  EXPECT_TRUE(out.value.identical(Value::numeric(Decimal(1))));
  EXPECT_GT(other.sh(), 0) << "connected first";
  EXPECT_EQ(rows_of(session_, "x"), "4");
  sqcmd(env_, "select n from x", "[y](2){n n(3)}");
  EXPECT_FALSE(session_.used("y"));
  EXPECT_EQ(messages_.texts("warn"), (std::vector<std::string>{"Eroare de conectare!.."}));
}

TEST_F(MariaDbSqcmd, AScriptStopsAtTheFirstFailureUnlessForced) {
  server("create table t (id int)");
  const char* script =
      "insert into t values (1);insert into nosuch values (2);insert into t values (3);";
  auto stopped = qcmdx(env_, script, "/noerrors");
  ASSERT_TRUE(stopped);
  // The failed statement counts as a member, so the list holds 2 and the third insert never
  // reaches the table.
  EXPECT_EQ(stopped->list->count(), 2);
  EXPECT_LT(stopped->list->rezult.number(), Decimal(0));
  EXPECT_NE(stopped->list->log.find("[2.] insert into nosuch values (2)\r\n\t"), std::string::npos)
      << stopped->list->log;
  EXPECT_EQ(server_rows("select count(*) from t"), (std::vector<std::vector<std::string>>{{"1"}}));

  EXPECT_EQ(messages_.texts("msgbox").size(), 1u) << "only the last statement gets the options";
  messages_.clear();
  // Each statement now has its own /noerrors and the last argument forces the run on. All three
  // are attempted, the two good inserts give tally 2, and the table grows from 1 row to 3.
  auto forced = qcmdx(env_, script, "", "/noerrors;/noerrors;/noerrors", true);
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->list->count(), 3);
  EXPECT_EQ(forced->list->tally, 2);
  EXPECT_EQ(server_rows("select count(*) from t"), (std::vector<std::vector<std::string>>{{"3"}}));
  EXPECT_TRUE(messages_.texts("msgbox").empty());
}

}  // namespace
}  // namespace sql
