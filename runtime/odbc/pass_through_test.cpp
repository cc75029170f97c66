// Pass-through on the test server: types both ways, bound parameters, several results,
// errors as AERROR shows them, manual transactions, paged fetch and re-running.
#include "runtime/odbc/pass_through.h"

#include <gtest/gtest.h>

#include <map>

#include "runtime/odbc/diagnostics.h"
#include "testing/mariadb.h"

namespace rt::odbc {
namespace {

using Vars = std::map<std::string, Value, std::less<>>;

ParameterLookup lookup(const Vars& vars) {
  return [&vars](std::string_view name) -> std::optional<Value> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

Decimal dec(std::string_view s) { return *Decimal::parse(s); }
Date ymd(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

class MariaDbPassThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
  }
  ExecResult run(std::string_view sql, const Vars& vars = {}, StatementOptions o = {}) {
    auto r = sqlexec(*conn_, sql, lookup(vars), std::move(o));
    if (!r) ADD_FAILURE() << sql << ": " << r.error().message;
    return r ? std::move(r).value() : ExecResult{};
  }
  std::vector<std::vector<std::string>> server_rows(const std::string& sql) {
    tst::OdbcLink link(db_.connection_string());
    return link.rows(sql);
  }

  tst::ScratchDatabase db_;
  std::unique_ptr<Connection> conn_;
};

// With several statements allowed on the link, the driver cut a CREATE TRIGGER text at the
// semicolons of its body; with a SELECT ... INTO in the body it even reported the text as run
// while the server made nothing. Whether run once or prepared, the trigger must be there.
TEST_F(MariaDbPassThrough, ATriggerWhoseBodySelectsIntoAVariableIsCreated) {
  run("create table t (a int)");
  run("create table f (a int)");
  run("create trigger t_ai after insert on t for each row begin declare n int default 0; "
      "select count(*) into n from f; insert into f values (n); end");
  auto st = Statement::prepare(*conn_,
                               "  CREATE\nTRIGGER t_bu before update on t for each row begin "
                               "declare n int default 0; select count(*) into n from f; end");
  ASSERT_TRUE(st) << st.error().message;
  ASSERT_TRUE((*st)->execute());
  EXPECT_EQ(server_rows("select trigger_name from information_schema.triggers where "
                        "trigger_schema = database() order by 1"),
            (std::vector<std::vector<std::string>>{{"t_ai"}, {"t_bu"}}));
  run("insert into t values (1)");
  EXPECT_EQ(server_rows("select a from f"), (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(MariaDbPassThrough, EachTypeRoundTripsExactly) {
  const std::string romanian = "\xE3\xE2\xEE\xBA\xFE \xC3\xC2\xCE\xAA\xDE";  // ăâîşţ ĂÂÎŞŢ in 1250
  const std::string long_text = std::string(70000, 'x') + "\xBA\xFE";
  const std::string blob("\x00\xFF\x01'\\;", 6);
  struct Case {
    std::string server_type;
    Value sent;
    Value read;  // what comes back into the cursor
    char type;
    int width;
    int decimals;
    std::vector<std::string> logical = {};
  } cases[] = {
      {"DECIMAL(14,4)", Value::numeric(dec("-1234567890.1234")),
       Value::numeric(dec("-1234567890.1234")), 'N', 16, 4},
      {"DECIMAL(14,4)", Value::numeric(dec("0.5")), Value::numeric(dec("0.5000")), 'N', 16, 4},
      {"DECIMAL(10,0)", Value::numeric(dec("-9999999999")), Value::numeric(dec("-9999999999")), 'N',
       11, 0},
      {"DECIMAL(14,4)", Value::null(Type::Numeric), Value::null(Type::Numeric), 'N', 16, 4},
      {"INT", Value::integer(-2147483647 - 1), Value::integer(-2147483647 - 1), 'I', 4, 0},
      {"INT UNSIGNED", Value::numeric(dec("4000000000")), Value::numeric(dec("4000000000")), 'N',
       11, 0},
      {"BIGINT", Value::numeric(dec("-9000000000000000000")),
       Value::numeric(dec("-9000000000000000000")), 'N', 20, 0},
      {"DOUBLE", Value::dbl(1.25), Value::dbl(1.25), 'B', 8, 0},
      {"VARCHAR(60)", Value::character(romanian), Value::character(romanian + std::string(49, ' ')),
       'C', 60, 0},
      {"CHAR(5)", Value::character("ab"), Value::character("ab   "), 'C', 5, 0},
      {"VARCHAR(300)", Value::memo("300 wide"), Value::memo("300 wide"), 'M', 4, 0},
      {"MEDIUMTEXT", Value::memo(long_text), Value::memo(long_text), 'M', 4, 0},
      {"DATE", Value::date(ymd(2026, 12, 31)), Value::date(ymd(2026, 12, 31)), 'D', 8, 0},
      {"DATE", Value::date(Date()), Value::date(Date()), 'D', 8, 0},
      {"DATETIME", Value::datetime(*DateTime::from_parts(2026, 12, 31, 23, 59, 58)),
       Value::datetime(*DateTime::from_parts(2026, 12, 31, 23, 59, 58)), 'T', 8, 0},
      {"DATETIME", Value::datetime(DateTime()), Value::datetime(DateTime()), 'T', 8, 0},
      {"TIMESTAMP NULL", Value::null(Type::DateTime), Value::null(Type::DateTime), 'T', 8, 0},
      {"BIT(1)", Value::logical(true), Value::logical(true), 'L', 1, 0},
      {"BIT(1)", Value::logical(false), Value::logical(false), 'L', 1, 0},
      {"TINYINT(1)", Value::logical(true), Value::logical(true), 'L', 1, 0, {"V"}},
      {"TINYINT(1)", Value::integer(1), Value::integer(1), 'I', 4, 0},
      {"BLOB", Value::binary(Type::Blob, blob), Value::binary(Type::Blob, blob), 'W', 4, 0},
      {"VARBINARY(8)", Value::binary(Type::Varbinary, blob), Value::binary(Type::Varbinary, blob),
       'Q', 8, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server_type + " case " + std::to_string(n));
    std::string table = "rt" + std::to_string(n++);
    run("CREATE TABLE " + table + " (id INT PRIMARY KEY, v " + c.server_type + ")");
    run("INSERT INTO " + table + " VALUES (1, ?val)", {{"val", c.sent}});
    auto r = run("SELECT v FROM " + table, {}, {.logical_columns = c.logical});
    ASSERT_EQ(r.result_sets.size(), 1u);
    const ResultSet& rs = r.result_sets[0];
    ASSERT_EQ(rs.columns.size(), 1u);
    EXPECT_EQ(static_cast<char>(rs.columns[0].type), c.type);
    EXPECT_EQ(rs.columns[0].width, c.width);
    EXPECT_EQ(rs.columns[0].decimals, c.decimals);
    ASSERT_EQ(rs.rows.size(), 1u);
    const Value& got = rs.rows[0][0];
    EXPECT_EQ(got.is_null(), c.read.is_null());
    EXPECT_TRUE(got.identical(c.read)) << "type " << static_cast<char>(got.type());
    if (got.type() == Type::Numeric && !got.is_null()) {
      EXPECT_EQ(got.number().scale(), c.read.number().scale());
    }
  }
}

TEST_F(MariaDbPassThrough, CommaBelowLettersArriveAsTheCodePagesCedillaLetters) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE TABLE t (v VARCHAR(10))");
  link.exec("INSERT INTO t VALUES ('ș ț Ș Ț')");
  auto r = run("SELECT v, CHAR_LENGTH(v) FROM t");
  EXPECT_EQ(r.result_sets.at(0).rows.at(0).at(0).text(), "\xBA \xFE \xAA \xDE   ");

  run("UPDATE t SET v = ?v", {{"v", Value::character("\xBA\xFE")}});
  EXPECT_EQ(server_rows("SELECT HEX(v) FROM t")[0][0], "C59FC5A3");  // ş ţ in UTF-8

  // The statement's own text is in the code page too: literals and names.
  auto named = run("SELECT 'a\xE3' AS `c\xE2mp` FROM t WHERE v = '\xBA\xFE'");
  ASSERT_EQ(named.result_sets.at(0).rows.size(), 1u);
  EXPECT_EQ(named.result_sets[0].columns[0].name, "c\xE2mp");
  EXPECT_EQ(named.result_sets[0].rows[0][0].text().substr(0, 2), "a\xE3");
}

TEST_F(MariaDbPassThrough, ParameterWithQuotesBackslashesAndSemicolonIsStoredAsText) {
  run("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(200))");
  run("CREATE TABLE other (id INT)");
  run("INSERT INTO other VALUES (1), (2)");
  const std::string nasty = "x'); DELETE FROM other; -- \\' \" `; \\\\ ?o.p";
  auto r = run("INSERT INTO t VALUES (1, ?m.v)", {{"m.v", Value::character(nasty)}});
  EXPECT_EQ(r.affected_rows, 1);
  auto rows = server_rows("SELECT v FROM t");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], nasty);
  EXPECT_EQ(server_rows("SELECT COUNT(*) FROM other")[0][0], "2");
  auto found = run("SELECT id FROM t WHERE v = ?m.v", {{"m.v", Value::character(nasty)}});
  EXPECT_EQ(found.result_sets.at(0).rows.size(), 1u);
}

TEST_F(MariaDbPassThrough, MissingParameterIsNamed) {
  auto r = sqlexec(*conn_, "SELECT ?m.nosuch", lookup({}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, err::kVariableNotFound);
  EXPECT_NE(r.error().message.find("m.nosuch"), std::string::npos) << r.error().message;
}

TEST_F(MariaDbPassThrough, SeveralResultsAndAffectedRowsComeBack) {
  run("CREATE TABLE t (id INT PRIMARY KEY, v INT)");
  auto ins = run("INSERT INTO t VALUES (1, 10), (2, 20), (3, 30)");
  EXPECT_EQ(ins.affected_rows, 3);
  EXPECT_TRUE(ins.result_sets.empty());
  auto upd = run("UPDATE t SET v = v + 1 WHERE id >= ?lo", {{"lo", Value::integer(2)}});
  EXPECT_EQ(upd.affected_rows, 2);

  run("CREATE PROCEDURE two() BEGIN SELECT id FROM t ORDER BY id; SELECT 'x' AS b, 2 AS c; END");
  auto texts = run("SELECT 1 AS a; SELECT 'x' AS b, 2 AS c; UPDATE t SET v = 0 WHERE id = 1");
  EXPECT_EQ(texts.result_sets.size(), 2u);
  EXPECT_EQ(texts.affected_rows, 1);
  auto two = run("CALL two()");
  ASSERT_EQ(two.result_sets.size(), 2u);
  EXPECT_EQ(two.result_sets[0].rows.size(), 3u);
  EXPECT_EQ(two.result_sets[1].columns.at(0).name, "b");
  EXPECT_EQ(two.result_sets[1].columns.at(1).name, "c");
}

TEST_F(MariaDbPassThrough, ServerErrorComesWithItsTextStateAndCode) {
  auto r = sqlexec(*conn_, "SELECT * FROM nosuch");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, err::kOdbc);
  EXPECT_NE(r.error().message.find("SELECT * FROM nosuch"), std::string::npos);
  auto info = odbc_info(r.error());
  ASSERT_TRUE(info) << r.error().detail;
  EXPECT_EQ(info->sql_state, "42S02");
  EXPECT_EQ(info->native, 1146);
  EXPECT_NE(info->driver_text.find("nosuch' doesn't exist"), std::string::npos);

  run("CREATE TABLE t (id INT PRIMARY KEY)");
  run("INSERT INTO t VALUES (1)");
  auto dup = sqlexec(*conn_, "INSERT INTO t VALUES (1)");
  ASSERT_FALSE(dup);
  EXPECT_EQ(odbc_info(dup.error())->native, 1062);
}

TEST_F(MariaDbPassThrough, RolledBackTransactionLeavesNothing) {
  run("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
  ASSERT_TRUE(conn_->set_transactions(TransactionMode::Manual));
  run("INSERT INTO t VALUES (1), (2)");
  run("UPDATE t SET id = 3 WHERE id = 2");
  EXPECT_EQ(server_rows("SELECT COUNT(*) FROM t")[0][0], "0");  // others do not see it yet
  ASSERT_TRUE(conn_->rollback());
  EXPECT_EQ(server_rows("SELECT COUNT(*) FROM t")[0][0], "0");

  run("INSERT INTO t VALUES (7)");
  ASSERT_TRUE(conn_->commit());
  EXPECT_EQ(server_rows("SELECT id FROM t")[0][0], "7");
}

TEST_F(MariaDbPassThrough, PreparedStatementFetchesInPagesAndRequeriesWithNewValues) {
  for (const char* memo : {"", ", REPEAT('m', 300) AS memo"}) {
    SCOPED_TRACE(memo);
    run("DROP TABLE IF EXISTS t");
    run("CREATE TABLE t (id INT PRIMARY KEY)");
    run("INSERT INTO t SELECT seq FROM seq_1_to_2500");
    auto st = Statement::prepare(
        *conn_, std::string("SELECT id") + memo + " FROM t WHERE id > ?m.lo ORDER BY id",
        {.fetch_block = 100});
    ASSERT_TRUE(st) << st.error().message;
    Vars vars{{"m.lo", Value::integer(0)}};
    ASSERT_TRUE((*st)->execute(lookup(vars)));
    ResultSet rs;
    for (size_t expect : {1000u, 1000u, 500u, 0u}) {
      auto got = (*st)->fetch(rs, 1000);
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(*got, expect);
    }
    ASSERT_EQ(rs.rows.size(), 2500u);
    EXPECT_EQ(rs.rows[1234][0].as_int(), 1235);
    EXPECT_TRUE((*st)->at_end());

    vars["m.lo"] = Value::integer(2490);
    ASSERT_TRUE((*st)->execute(lookup(vars)));
    ResultSet again;
    ASSERT_EQ(*(*st)->fetch_all(again), 10u);
    EXPECT_EQ(again.rows[0][0].as_int(), 2491);
  }
}

}  // namespace
}  // namespace rt::odbc
