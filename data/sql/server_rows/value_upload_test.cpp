/*
 * Checks the uploads of cursor rows at two levels: the text and batch arithmetic on plain values,
 * then whole uploads against a scratch MariaDB database. A Station joins one connection with its
 * own session and messages; tests fill the cursor `src`, upload it, and read the result back
 * through the same Station, because `u_` exists only on that connection. What other connections
 * see is read over a separate link. Cursors are flattened to one text so that a whole result
 * compares in a single expectation.
 */
#include "data/sql/server_rows/value_upload.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "lib/collections/list_procs.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/blanks.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

using rt::Decimal;
using rt::Value;
using Rows = std::vector<std::vector<std::string>>;

// The comma inside n(10,3) must not start a new entry, so the parenthesised parts have to go
// before the text is split. Blanks around a piece are ignored, and an empty schema gives an empty
// list.
TEST(Fldsfromschema, TakesTheFirstWordOfEachEntry) {
  struct Case {
    const char* schema;
    const char* fields;
  } cases[] = {
      {"err L, scodbar c(17), mcant n(10,3)", "err,scodbar,mcant"},
      {"like fismat", "like"},
      {"artnr c(8),pret n(14,4),pret1 n(14,4)", "artnr,pret,pret1"},
      {"  d D ,  ok L", "d,ok"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fldsfromschema(c.schema), c.fields) << c.schema;
}

// The text that vlst writes is the yardstick, so no lengths are spelled out here. The two must
// agree for each kind of value, since the batch threshold is counted in characters of the literal
// form while the values themselves travel as parameters.
TEST(LiteralLength, IsTheLengthOfTheValueInAValueList) {
  rt::test::MapResolver vars;
  vars.vars = {
      {"t", Value::character("it's a \\ test  ")},
      {"n", Value::null(rt::Type::Character)},
      {"d", Value::date(*rt::Date::from_ymd(2026, 3, 9))},
      {"e", Value::date(rt::Date())},
      {"dt", Value::datetime(rt::DateTime(*rt::Date::from_ymd(2026, 3, 9), 3600 * 1000))},
      {"q", Value::numeric(Decimal::from_units(-125050, 3))},
      {"i", Value::integer(42)},
      {"l", Value::logical(true)},
  };
  for (const auto& [name, v] : vars.vars) {
    auto text = lib::vlst(name, ",", vars);
    ASSERT_TRUE(text) << name;
    EXPECT_EQ(literal_length(v), text->size()) << name << ": " << *text;
  }
}

// The third row adds five characters, 98 + 5 = 103, and only then is 100 passed. Clearing goes
// back to 20 and not to zero, because the next statement starts with the same head. The last row
// gives 20 + 204 = 224, due at once although it stands alone.
TEST(UploadBatch, IsDueOnceItsTextPassesTheThreshold) {
  UploadBatch b(20, 100);
  const Value v = Value::integer(1);
  EXPECT_FALSE(b.add({v}, 30));  // 20 + " (" 30 ") " = 54
  EXPECT_FALSE(b.add({v}, 40));  // + ",(" 40 ") " = 98
  EXPECT_TRUE(b.add({v}, 1)) << "the row that passes the threshold stays in the batch";
  EXPECT_EQ(b.rows().size(), 3u);
  EXPECT_EQ(b.length(), 103u);
  b.clear();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.length(), 20u);
  EXPECT_TRUE(b.add({v}, 200)) << "one long row is a batch of its own";
}

// The rows an upload gives, -1 for an error.
long long rows_sent(const rt::Result<long long>& r) { return r ? *r : -1; }

// Texts of a cursor's rows: fields trimmed and joined by "|", rows by ";".
std::string rows_of(rt::Session& s, std::string_view alias) {
  // Failures come back as a text in angle brackets, so the comparison in the calling test fails
  // and shows the reason. The walk leaves the pointer of this cursor at its end.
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
        // Character fields are padded to their width, while the server's varchar values may not
        // be, so blanks are trimmed before texts are compared.
        out += std::string(rt::trim_blanks(v->text()));
      } else if (v->type() == rt::Type::Date && v->date().is_empty()) {
        // An empty date goes up as NULL. Writing both as "null" lets the source cursor and the
        // rows read back from the server give the same text.
        out += "null";
      } else if (v->type() == rt::Type::Date) {
        const rt::Date d = v->date();
        out += fmt::format("{:04}{:02}{:02}", d.year(), d.month(), d.day());
      } else if (v->type() == rt::Type::Logical) {
        // A logical is stored in a tinyint(1) column and may come back as a number; 1 and 0 make
        // both forms read alike.
        out += v->logical() ? "1" : "0";
      } else if (v->is_number()) {
        out += v->number().to_string();
      }
    }
    if (!a->skip(1)) return "<skip>";
  }
  return out;
}

// A station: its own connection, session and messages.
struct Station {
  // Members are built in the order they are declared, not in the order written here: handles and
  // messages must stand before sqs, which takes them, and env comes last because it is given the
  // session, the messages and the address of sqs.
  explicit Station(const tst::ScratchDatabase& db)
      : sqs(handles, messages, {db.connection_string(), db.name()}) {
    session.set_outer(&vars);
  }
  Handles handles;
  lib::ScriptedMessages messages;
  SQS sqs;
  rt::test::MapResolver vars;
  rt::Session session;
  SqcmdEnv env{session, messages, &sqs};

  // The rows of a query on this station's connection.
  std::string query(const std::string& sql) {
    if (!sqcmd(env, sql, "[back]").command->ok()) return "<failed>";
    return rows_of(session, "back");
  }
  // A cursor `src` (code C(6), v C(30)) with the rows given, selected.
  void source(const std::vector<std::pair<std::string, std::string>>& rows) {
    // A fatal assertion returns only from this method, and the test that called it carries on.
    ASSERT_TRUE(session.create_cursor("src", "code C(6), v C(30)"));
    for (const auto& [code, v] : rows) {
      ASSERT_TRUE(session.insert_into(
          "src", {{"code", Value::character(code)}, {"v", Value::character(v)}}));
    }
    ASSERT_TRUE(session.select(std::string_view("src")));
  }
};

// The database is declared before the station, so it exists when the station connects and outlives
// it at the end. Both helpers open a new connection for each call, which is why they see permanent
// tables but never a station's temporary `u_`.
class MariaDbValueUpload : public ::testing::Test {
 protected:
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  Rows server_rows(const std::string& sql) {
    return tst::OdbcLink(db_.connection_string()).rows(sql);
  }
  tst::ScratchDatabase db_;
  Station a_{db_};
};

TEST_F(MariaDbValueUpload, AThousandRowsArriveIntactInBatches) {
  rt::Session& s = a_.session;
  ASSERT_TRUE(s.create_cursor("src", "code C(6), name C(40), d D, q N(12,3), ok L"));
  // "ăîşţ" in the firm's code page.
  const std::string romanian = "\xE3\xEE\xBA\xFE";
  // Each row needs roughly fifty characters or more as literals, so a thousand of them pass the
  // 8000 threshold several times. Month stays within 1 to 12 and day within 1 to 28, so each
  // combination is a real date; row 500 alone has an empty one. The quantity is i * 1001
  // thousandths: 1.001 for the first row, 1001.000 for the last.
  for (int i = 1; i <= 1000; ++i) {
    const std::string name =
        i == 1 ? "O'Brien \\ " + romanian : fmt::format("art {} '{}' \\n {}", i, i % 7, romanian);
    ASSERT_TRUE(s.insert_into(
        "src", {{"code", Value::character(fmt::format("{:06}", i))},
                {"name", Value::character(name)},
                {"d", Value::date(i == 500 ? rt::Date()
                                           : *rt::Date::from_ymd(2026, 1 + i % 12, 1 + i % 28))},
                {"q", Value::numeric(Decimal::from_units(i * 1001, 3))},
                {"ok", Value::logical(i % 2 == 0)}}));
  }
  ASSERT_TRUE(s.select(std::string_view("src")));
  auto sent = senduvalg(a_.env,
                        "(code varchar(6), name varchar(60), d date, q decimal(12,3), ok "
                        "tinyint(1))",
                        "code,name,d,q,ok", "code,name,d,q,ok");
  ASSERT_TRUE(sent) << sent.error().message;
  EXPECT_EQ(*sent, 1000);
  EXPECT_TRUE(a_.messages.shown().empty()) << a_.messages.shown().front().text;
  EXPECT_TRUE(s.current()->eof()) << "the pointer stands at the end";
  EXPECT_EQ(s.current()->alias(), "SRC");

  // This walk moves the pointer of `src`, so the check that the upload left it at the end has to
  // come earlier. The codes are padded with zeros to six digits, so the server's order by code is
  // the order of insertion.
  const std::string expected = rows_of(s, "src");
  EXPECT_EQ(a_.query("select code, name, d, q, ok from u_ order by code"), expected);
  EXPECT_EQ(a_.query("select hex(rtrim(name)) from u_ where code = '000001'"),
            "4F27427269656E205C20C483C3AEC59FC5A3")
      << "the letters arrive as the server's own text";
  EXPECT_EQ(a_.query("select count(*) from u_ where d is null"), "1")
      << "an empty date arrives as NULL";
}

// The filter hides a3 and the condition drops b1, which leaves a1 and a2. Only the value list is
// split at "|"; the field list keeps its comma and may have blanks after it.
TEST_F(MariaDbValueUpload, TheConditionAndTheFilterPickTheRows) {
  a_.source({{"a1", "x"}, {"b1", "y"}, {"a2", "z"}, {"a3", "w"}});
  ASSERT_TRUE(a_.session.current()->set_filter("code <> 'a3'"));
  auto sent = senduvalg(a_.env, "(c varchar(6), v varchar(30))", "c, v", "code|alltrim(v) + '!'",
                        "left(code, 1) = 'a'", "|");
  ASSERT_TRUE(sent) << sent.error().message;
  EXPECT_EQ(*sent, 2);
  EXPECT_EQ(a_.query("select c, v from u_ order by c"), "a1|x!;a2|z!");

  // The upload reads the selected cursor, so this call counts on the query above having left `src`
  // selected. With no row to send, `u_` is still made anew and the two earlier rows are gone.
  EXPECT_EQ(rows_sent(senduvalg(a_.env, "(c varchar(6))", "c", "code", "code = 'none'")), 0);
  EXPECT_EQ(a_.query("select count(*) from u_"), "0") << "made anew, empty";
  EXPECT_TRUE(a_.messages.shown().empty());
}

TEST_F(MariaDbValueUpload, AWorkTableLikeARealTableFeedsAJoinedUpdate) {
  server("create table fismat (artnr varchar(8) primary key, scodbar varchar(17))");
  server("insert into fismat values ('A1', ''), ('A2', ''), ('A3', 'keep')");
  a_.source({{"A1", "5940001"}, {"A2", "5940002"}});
  ASSERT_EQ(rows_sent(senduvalg(a_.env, "like fismat", "artnr,scodbar", "code,alltrim(v)")), 2);
  // The join has to run on the connection that made the upload. A3 has no partner in `u_`, so its
  // code stays as it was.
  EXPECT_TRUE(sqcmd(a_.env,
                    "update fismat f join u_ u on u.artnr = f.artnr set f.scodbar = "
                    "u.scodbar")
                  .command->ok());
  EXPECT_EQ(server_rows("select rtrim(artnr), scodbar from fismat order by 1"),
            (Rows{{"A1", "5940001"}, {"A2", "5940002"}, {"A3", "keep"}}));
}

TEST_F(MariaDbValueUpload, TwoStationsKeepTheirRowsApart) {
  server("create table u_ (c varchar(6))");
  server("insert into u_ values ('perm')");
  Station b(db_);
  a_.source({{"a1", ""}, {"a2", ""}, {"a3", ""}});
  b.source({{"b1", ""}, {"b2", ""}});
  ASSERT_EQ(rows_sent(senduvalg(a_.env, "(c varchar(6))", "c", "code")), 3);
  ASSERT_EQ(rows_sent(senduvalg(b.env, "(c varchar(6))", "c", "code")), 2);
  EXPECT_EQ(a_.query("select c from u_ order by c"), "a1;a2;a3");
  EXPECT_EQ(b.query("select c from u_ order by c"), "b1;b2");
  // A second upload from the same station replaces its three rows instead of adding to them.
  ASSERT_EQ(rows_sent(senduvalg(a_.env, "(c varchar(6))", "c", "code", "code = 'a2'")), 1);
  EXPECT_EQ(a_.query("select c from u_"), "a2");
  EXPECT_EQ(b.query("select c from u_ order by c"), "b1;b2") << "the other upload is untouched";
  EXPECT_EQ(server_rows("select c from u_"), (Rows{{"perm"}}))
      << "a permanent table of that name is left alone";
}

// A row takes about 998 characters: 990 of text, its quotes, the id and the punctuation. With a
// head of 26, seven rows stay near 7012 and the eighth reaches about 8010, so the batches are rows
// 1 to 8, 9 to 16, 17 to 24 and 25 to 30. Row 12 repeats id 1 from the first batch, so the second
// is refused.
TEST_F(MariaDbValueUpload, ARefusedBatchIsShownAndTheOthersArrive) {
  // Rows of about a thousand characters: a batch holds eight of them.
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back({std::to_string(i == 12 ? 1 : i), ""});
  ASSERT_TRUE(a_.session.create_cursor("src", "code C(6), v M"));
  for (const auto& [code, v] : rows) {
    ASSERT_TRUE(a_.session.insert_into(
        "src", {{"code", Value::character(code)}, {"v", Value::memo(std::string(990, 'x'))}}));
  }
  ASSERT_TRUE(a_.session.select(std::string_view("src")));
  auto sent = senduvalg(a_.env, "(id int primary key, v text)", "id,v", "val(code),v");
  ASSERT_TRUE(sent) << sent.error().message;
  EXPECT_EQ(*sent, 30) << "the rows of the refused batch count too";
  EXPECT_EQ(a_.messages.texts("msgbox").size(), 1u);
  EXPECT_EQ(a_.query("select count(*) from u_ where id <= 8"), "8") << "the first batch";
  EXPECT_EQ(a_.query("select count(*) from u_ where id = 30"), "1") << "the last batch";
  // Row 12 was sent with id 1, so it is the missing 11 that proves a refusal drops the whole batch
  // and not just the offending row.
  EXPECT_EQ(a_.query("select count(*) from u_ where id = 12 or id = 11"), "0")
      << "the batch with the duplicate key";
}

// The first row brings the length to 39 and the second adds 7966, which makes 8005. The batch
// therefore falls due on the very last row, is sent and cleared within the scan, and the send
// after the scan must find it empty.
TEST_F(MariaDbValueUpload, ALastRowThatPassesTheThresholdIsSentOnce) {
  ASSERT_TRUE(a_.session.create_cursor("src", "v M"));
  ASSERT_TRUE(a_.session.insert_into("src", {{"v", Value::memo(std::string(10, 'a'))}}));
  // The head "inse into u_ (v) values" (23) + " ('a..') " (16) + ",('b..') " passes 8000.
  ASSERT_TRUE(a_.session.insert_into("src", {{"v", Value::memo(std::string(7960, 'b'))}}));
  ASSERT_TRUE(a_.session.select(std::string_view("src")));
  EXPECT_EQ(rows_sent(senduvalg(a_.env, "(v text)", "v", "v")), 2);
  EXPECT_TRUE(a_.messages.shown().empty()) << "no empty batch follows";
  EXPECT_EQ(a_.query("select length(v) from u_ order by 1"), "10;7960");
}

TEST_F(MariaDbValueUpload, SendivalInsertsOrReplacesInTheNamedTable) {
  server("create table codbars (artnr varchar(8) primary key, scodbar varchar(17), sd date)");
  server("insert into codbars values ('A1', 'old', null)");
  rt::Session& s = a_.session;
  ASSERT_TRUE(s.create_cursor("src", "artnr C(8), scodbar C(17), d D"));
  ASSERT_TRUE(s.insert_into("src", {{"artnr", Value::character("A1")},
                                    {"scodbar", Value::character("594")},
                                    {"d", Value::date(*rt::Date::from_ymd(2026, 2, 3))}}));
  ASSERT_TRUE(s.insert_into("src", {{"artnr", Value::character("B2")},
                                    {"scodbar", Value::character("it's")},
                                    {"d", Value::date(*rt::Date::from_ymd(2026, 12, 31))}}));
  ASSERT_TRUE(s.select(std::string_view("src")));
  const rt::DateOrder order = s.settings().date_order;

  // Values are left out, so the field names serve as expressions. A1 is already in the table, so
  // the single batch holding both rows is refused; B2 does not arrive either, though both rows are
  // counted.
  EXPECT_EQ(rows_sent(sendival(a_.env, "codbars", "artnr,scodbar")), 2);
  EXPECT_EQ(a_.messages.texts("msgbox").size(), 1u) << "the duplicate key is refused";
  a_.messages.clear();
  // Here dtoc turns the date into text before it is bound, so the server can read it only if the
  // scan runs with the year-month-day format. Replacing overwrites A1 and brings B2 in for the
  // first time.
  EXPECT_EQ(rows_sent(sendival(a_.env, "codbars", "artnr,scodbar,sd", "artnr,scodbar,dtoc(d)",
                               ".t.", true)),
            2);
  EXPECT_TRUE(a_.messages.shown().empty());
  EXPECT_EQ(server_rows("select rtrim(artnr), rtrim(scodbar), sd from codbars order by 1"),
            (Rows{{"A1", "594", "2026-02-03"}, {"B2", "it's", "2026-12-31"}}))
      << "a date as text reads as a server date";
  EXPECT_EQ(s.settings().date_order, order) << "the date format comes back";
}

// The schemas fail on text after the closing parenthesis, a semicolon, a comment mark or a
// back-quote; the other cases have a bad column name, two values for one column, or an expression
// that breaks off.
TEST_F(MariaDbValueUpload, WhatIsNotANameOrASchemaSendsNothing) {
  a_.source({{"a1", "x"}});
  struct Case {
    const char* schema;
    const char* fields;
    const char* values;
  } cases[] = {
      {"(c varchar(6)) select 1 from (dual)", "c", "code"},
      {"(c varchar(6)); drop table x", "c", "code"},
      {"(c varchar(6) -- )", "c", "code"},
      {"like x`; drop", "c", "code"},
      {"(c varchar(6))", "c`) values (1); drop table x; --", "code"},
      {"(c varchar(6))", "c", "code, v"},
      {"(c varchar(6))", "c", "code +"},
  };
  for (const Case& c : cases) {
    auto sent = senduvalg(a_.env, c.schema, c.fields, c.values);
    EXPECT_FALSE(sent) << c.schema << " " << c.fields << " " << c.values;
  }
  EXPECT_FALSE(sendival(a_.env, "t`; drop table x", "c", "code"));
  EXPECT_TRUE(a_.messages.shown().empty());
  // The last cases have a good schema and bad values, so a missing `u_` shows that the names and
  // expressions are checked before the table is created.
  EXPECT_LT(sqcmd(a_.env, "select * from u_", "/noerrors").command->rezult.number(), Decimal(0))
      << "no work table was made";
}

}  // namespace
}  // namespace sql
