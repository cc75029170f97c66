// SQLEXEC into session cursors on the test server: typed result cursors, several results,
// parameters that stay data, counts and errors for AERROR.
#include "runtime/remote/sqlexec.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/odbc/diagnostics.h"
#include "testing/mariadb.h"

namespace rt::remote {
namespace {

Decimal dec(std::string_view s) { return *Decimal::parse(s); }

class MariaDbRemoteSqlexec : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    session_.settings().multilocks = true;
    session_.set_outer(&vars_);
  }
  void server(const std::string& sql) { tst::OdbcLink(db_.connection_string()).exec(sql); }
  Value field(std::string_view alias, std::string_view name) {
    WorkArea* a = session_.area(alias);
    if (a == nullptr) return Value();
    auto v = a->value(name);
    return v ? *v : Value();
  }

  tst::ScratchDatabase db_;
  std::unique_ptr<odbc::Connection> conn_;
  test::MapResolver vars_;
  Session session_;
};

TEST_F(MariaDbRemoteSqlexec, AResultBecomesACursorWithTheMappedFields) {
  server(
      "CREATE TABLE t (id INT NOT NULL, price DECIMAL(14,4), name VARCHAR(20), note TEXT, "
      "d DATE, ts DATETIME, ok BIT(1), code CHAR(3))");
  server(
      "INSERT INTO t VALUES (1, 1234567890.1234, 'Ia\xC8\x99i \xC8\x9B"
      "ar\xC4\x83', 'lung', "
      "'2026-12-31', '2026-12-31 10:11:12', b'1', 'ab'), (2, NULL, '', NULL, NULL, NULL, b'0', "
      "NULL)");
  std::vector<ResultCount> counts;
  ASSERT_EQ(sqlexec(session_, *conn_, "select * from t order by id", "", &counts), 1)
      << (session_.errors().empty() ? "" : session_.errors()[0].message);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].alias, "SQLRESULT");
  EXPECT_EQ(counts[0].rows, 2);
  EXPECT_EQ(session_.alias(), "SQLRESULT");

  struct Want {
    const char* name;
    char type;
    int width;
    int decimals;
    bool nullable;
  } want[] = {{"ID", 'I', 4, 0, false},  {"PRICE", 'N', 16, 4, true}, {"NAME", 'C', 20, 0, true},
              {"NOTE", 'M', 4, 0, true}, {"D", 'D', 8, 0, true},      {"TS", 'T', 8, 0, true},
              {"OK", 'L', 1, 0, true},   {"CODE", 'C', 3, 0, true}};
  const auto fields = session_.current()->afields();
  ASSERT_EQ(fields.size(), std::size(want));
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(fields[i].name, want[i].name);
    EXPECT_EQ(fields[i].type, want[i].type);
    EXPECT_EQ(fields[i].width, want[i].width);
    EXPECT_EQ(fields[i].decimals, want[i].decimals);
    EXPECT_EQ(fields[i].nullable, want[i].nullable);
  }
  EXPECT_TRUE(field("sqlresult", "price").identical(Value::numeric(dec("1234567890.1234"))));
  // Comma-below s and t have no place in Windows-1250: they read as the cedilla letters.
  EXPECT_EQ(field("sqlresult", "name").text(),
            "Ia\xBAi \xFE"
            "ar\xE3" +
                std::string(11, ' '));
  EXPECT_EQ(field("sqlresult", "note").text(), "lung");
  EXPECT_TRUE(field("sqlresult", "ok").logical());
  ASSERT_TRUE(session_.current()->skip());
  EXPECT_TRUE(field("sqlresult", "price").is_null());
  EXPECT_TRUE(field("sqlresult", "code").is_null());
  EXPECT_FALSE(field("sqlresult", "ok").logical());
}

TEST_F(MariaDbRemoteSqlexec, ColumnNamesBecomeFieldNames) {
  ASSERT_EQ(sqlexec(session_, *conn_,
                    "select 1 as a, count(*), 2 as `1x`, 3 as a_very_long_name_1, "
                    "4 as a_very_long_name_2, 5 as A"),
            1);
  std::vector<std::string> names;
  for (const auto& f : session_.current()->afields()) names.push_back(f.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"A", "COUNT___", "_1X", "A_VERY_LON", "A_VERY_LO1", "A1"}));
}

TEST_F(MariaDbRemoteSqlexec, SeveralResultsGoToNumberedCursors) {
  server("CREATE TABLE t (id INT)");
  std::vector<ResultCount> counts;
  ASSERT_EQ(sqlexec(session_, *conn_,
                    "insert into t values (1), (2), (3); select id from t; "
                    "select 'x' as b union all select 'y'; select id from t where id > 5",
                    "rez", &counts),
            1);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0].alias, "REZ");
  EXPECT_EQ(counts[0].rows, 3);
  EXPECT_EQ(counts[1].alias, "REZ1");
  EXPECT_EQ(counts[1].rows, 2);
  EXPECT_EQ(counts[2].alias, "REZ2");
  EXPECT_EQ(counts[2].rows, 0);
  EXPECT_EQ(counts[3].alias, "");
  EXPECT_EQ(counts[3].rows, 3);
  EXPECT_EQ(field("rez1", "b").text(), "x");
  EXPECT_TRUE(session_.area("rez2")->eof());
}

TEST_F(MariaDbRemoteSqlexec, AStatementWithoutResultsCountsTheRowsItChanged) {
  server("CREATE TABLE t (id INT, q DECIMAL(14,4))");
  server("INSERT INTO t VALUES (1, 0), (2, 0), (3, 0)");
  vars_.vars["lim"] = Value::integer(2);
  std::vector<ResultCount> counts;
  ASSERT_EQ(sqlexec(session_, *conn_, "update t set q = 1.5 where id >= ?lim", "", &counts), 1);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].alias, "");
  EXPECT_EQ(counts[0].rows, 2);
  EXPECT_FALSE(session_.used("sqlresult"));
}

TEST_F(MariaDbRemoteSqlexec, ParametersAreDataWhateverTheyHold) {
  server("CREATE TABLE t (id INT, s VARCHAR(60))");
  server("INSERT INTO t VALUES (1, 'keep')");
  auto obj = std::make_shared<test::BagObject>();
  obj->props["nr"] = Value::integer(7);
  vars_.vars["o"] = Value::object(obj);
  const std::string nasty[] = {"it's", "a\\'b", "x'; drop table t; --", "\"q\"", "\\"};
  for (const std::string& text : nasty) {
    SCOPED_TRACE(text);
    vars_.vars["txt"] = Value::character(text);
    ASSERT_EQ(sqlexec(session_, *conn_, "insert into t values (?o.nr, ?m.txt)"), 1)
        << session_.errors()[0].message;
    ASSERT_EQ(sqlexec(session_, *conn_, "select s from t where s = ?txt and id = ?o.nr", "back"),
              1);
    ASSERT_FALSE(session_.current()->eof());
    EXPECT_EQ(field("back", "s").text(), text + std::string(60 - text.size(), ' '));
  }
  ASSERT_EQ(sqlexec(session_, *conn_, "select count(*) as n from t"), 1);
  EXPECT_EQ(field("sqlresult", "n").number().to_int64(), 6);
}

TEST_F(MariaDbRemoteSqlexec, ErrorsReturnMinusOneAndStayForAerror) {
  vars_.vars["x"] = Value::integer(1);
  struct Case {
    const char* sql;
    int number;
  } cases[] = {{"select * from no_such_table", err::kOdbc},
               {"select ?nobody", err::kVariableNotFound},
               {"select 'unterminated", err::kSyntax}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(sqlexec(session_, *conn_, c.sql), -1);
    ASSERT_FALSE(session_.errors().empty());
    EXPECT_EQ(session_.errors()[0].number, c.number);
  }
  ASSERT_EQ(sqlexec(session_, *conn_, "select * from no_such_table"), -1);
  auto info = odbc::odbc_info(session_.errors()[0]);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sql_state, "42S02");
  EXPECT_EQ(info->native, 1146);
  EXPECT_NE(session_.errors()[0].message.find("no_such_table"), std::string::npos);
}

}  // namespace
}  // namespace rt::remote
