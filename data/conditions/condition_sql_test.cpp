// Conditions over a client row read with declared names: their value on a row against the rows
// their WHERE clause selects in the local engine and on the test server, and the refusals.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/conditions/condition.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/statement.h"
#include "runtime/sql/engine.h"
#include "runtime/sql/memory_source.h"
#include "testing/mariadb.h"

namespace data {
namespace {

using rt::Value;

Value C(const char* s) { return Value::character(s); }
Value N(int n) { return Value::numeric(rt::Decimal(n)); }
Value D(int y, int m, int d) { return Value::date(*rt::Date::from_ymd(y, m, d)); }

// The order here is also the order of the values in each fixture row and of the columns in the
// server's CREATE TABLE. codi must stay first, since the tests read it as column 0; the names stay
// lower case because they become the keys of ConditionNames::fields.
const std::vector<rt::sql::Column> kColumns = {
    {"codi", rt::sql::ColumnType::of('N', 5)},   {"denu", rt::sql::ColumnType::of('C', 40)},
    {"codf", rt::sql::ColumnType::of('C', 20)},  {"massm", rt::sql::ColumnType::of('N', 1)},
    {"tplata", rt::sql::ColumnType::of('N', 3)}, {"acod", rt::sql::ColumnType::of('N', 3)},
    {"dtctr", rt::sql::ColumnType::of('D', 8)},
};

// The client rows: a prefix of a fiscal code (RO10 against RO1) and a code in small letters
// tell a text equality from the looser ones.
std::vector<std::vector<Value>> fixture() {
  return {
      {N(1), C("Alfa"), C("RO1"), N(8), N(0), N(0), D(2026, 1, 10)},
      {N(2), C("Beta"), C("RO2"), N(0), N(30), N(5), D(2025, 12, 1)},
      {N(3), C("Gama"), C(""), N(9), N(0), N(3), D(2026, 2, 1)},
      {N(4), C("Delta"), C("RO4"), N(7), N(15), N(0), D(2026, 3, 1)},
      {N(5), C("Epsilon"), C("ro1"), N(2), N(0), N(1), D(2024, 5, 5)},
      {N(6), C("Zeta"), C("RO10"), N(0), N(0), N(0), D(2026, 1, 1)},
  };
}

// The declared types come from kColumns, so the condition's type checks and the local table cannot
// drift apart. cli is the one alias a text may put before a field.
ConditionNames client_names() {
  ConditionNames names;
  for (const auto& c : kColumns) names.fields[c.name] = c.type.type;
  names.aliases = {"cli"};
  names.params = {{"pdata", 'D'}};
  return names;
}

FieldLookup params() {
  return [](std::string_view n) -> std::optional<Value> {
    if (n == "pdata") return D(2026, 1, 1);
    return std::nullopt;
  };
}

struct Case {
  const char* text;
  std::set<int> rows;  // codi of the rows it holds for
};

// Each set can be worked out from the fixture. In the third text acod is not 0 for 2, 3 and 5, and
// codf adds 1. In the fourth, 5 (ro1) and 6 (RO10) stay out, so equality must respect case and
// full length. In the fifth, not covers only the comparison after it, leaving codf equal to RO4
// and a date from 2026 on. In the sixth, 6 is dated exactly on pdata and fails the strict <.
const Case kCases[] = {
    {"cli.massm<8", {2, 4, 5, 6}},
    {"massm>=8 and tplata=0", {1, 3}},
    {"not (acod=0) or codf='RO1'", {1, 2, 3, 5}},
    {"codf = 'RO1' .or. cli->codf = ''", {1, 3}},
    {".not. codf # 'RO4' .and. dtctr >= {^2026-01-01}", {4}},
    {"dtctr < m.pdata or denu = \"Beta\"", {2, 5}},
    {"", {1, 2, 3, 4, 5, 6}},
};

// The table of the fixture, its texts padded to their widths as a record holds them.
std::shared_ptr<rt::sql::MemorySource> client_table() {
  auto table = std::make_shared<rt::sql::MemorySource>(kColumns);
  for (auto& row : fixture()) table->add_row(row);
  return table;
}

std::set<int> rows_holding(const Condition& c) {
  std::set<int> out;
  const auto table = client_table();
  for (int64_t row = 1; row <= table->row_count(); ++row) {
    auto r = c.test(
        [&](std::string_view name) -> std::optional<Value> {
          for (size_t i = 0; i < kColumns.size(); ++i)
            if (kColumns[i].name == name) return table->value(row, static_cast<int>(i));
          return std::nullopt;
        },
        params());
    EXPECT_TRUE(r) << c.text() << ": " << r.error().message;
    if (r && *r) out.insert(table->value(row, 0).as_int());
  }
  return out;
}

// Hands the same table to whatever name the statement asks for, so table must be set before the
// first run.
class Sources : public rt::sql::SourceProvider {
 public:
  rt::Result<std::shared_ptr<rt::sql::RowSource>> find(const rt::sql::TableRef&) override {
    return std::shared_ptr<rt::sql::RowSource>(table);
  }
  std::shared_ptr<rt::sql::MemorySource> table;
};

TEST(ConditionSql, ValueOnARowIsWhatTheLocalEngineSelects) {
  Sources sources;
  sources.table = client_table();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    auto cond = Condition::parse(c.text, client_names());
    ASSERT_TRUE(cond) << cond.error().message;
    EXPECT_EQ(rows_holding(*cond), c.rows);
    // The FROM clause gives cli the alias c, so the qualifier c must replace the cli that some
    // texts carry.
    auto where = cond->to_sql(sql::ServerKind::Native, params(), "c");
    ASSERT_TRUE(where) << where.error().message;
    // The clause is appended as it stands, so even the empty condition has to be written as an
    // expression that WHERE accepts.
    auto got = rt::sql::run("SELECT codi FROM cli c WHERE " + where->where, sources,
                            rt::sql::params_from(where->params), rt::Settings{});
    ASSERT_TRUE(got) << where->where << ": " << got.error().message;
    std::set<int> selected;
    for (const auto& r : got->rows) selected.insert(r[0].as_int());
    EXPECT_EQ(selected, c.rows) << where->where;
  }
}

TEST(ConditionSql, ValueOnARowIsWhatTheServerSelects) {
  tst::ScratchDatabase db;
  tst::OdbcLink link(db.connection_string());
  link.exec(
      "CREATE TABLE cli (codi DECIMAL(5,0), denu CHAR(40), codf CHAR(20), massm DECIMAL(1,0), "
      "tplata DECIMAL(3,0), acod DECIMAL(3,0), dtctr DATE)");
  // The values are pasted between quotes, which works because no fixture text holds a quote. With
  // no column list, their order has to match the CREATE TABLE.
  for (const auto& r : fixture()) {
    link.exec(fmt::format("INSERT INTO cli VALUES ({},'{}','{}',{},{},{},'{}')", r[0].as_int(),
                          r[1].text(), r[2].text(), r[3].as_int(), r[4].as_int(), r[5].as_int(),
                          r[6].date().dtos()));
  }
  auto connection = rt::odbc::Connection::open(db.connection_string());
  ASSERT_TRUE(connection) << connection.error().message;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    auto cond = Condition::parse(c.text, client_names());
    ASSERT_TRUE(cond) << cond.error().message;
    EXPECT_EQ(rows_holding(*cond), c.rows);
    // No qualifier is given, so cli.massm and cli->codf keep cli, which is the table's own name
    // here, and the other fields are written bare.
    auto where = cond->to_sql(sql::ServerKind::Mysql, params());
    ASSERT_TRUE(where) << where.error().message;
    auto st =
        rt::odbc::Statement::prepare(**connection, "SELECT codi FROM cli WHERE " + where->where);
    ASSERT_TRUE(st) << where->where << ": " << st.error().message;
    const auto& bound = where->params;
    // The statement asks for its parameters by name. bound refers into where->params, so where
    // must live until execute returns.
    auto done = (*st)->execute([&](std::string_view n) -> std::optional<Value> {
      auto it = bound.find(std::string(n));
      if (it == bound.end()) return std::nullopt;
      return it->second;
    });
    ASSERT_TRUE(done.is_ok()) << where->where << ": " << done.error().message;
    rt::odbc::ResultSet rs;
    ASSERT_TRUE((*st)->fetch_all(rs));
    std::set<int> selected;
    for (const auto& r : rs.rows) selected.insert(r[0].as_int());
    EXPECT_EQ(selected, c.rows) << where->where;
  }
}

TEST(ConditionSql, RefusedAtThePositionOfTheFault) {
  struct Refusal {
    const char* text;
    int position;  // 1-based
  };
  // Positions point at the token at fault: a function or unknown name at its first letter, a type
  // mismatch at its operator (7 in massm = '8'), a missing operand just past the end (7 in the six
  // characters massm<). m.massm is refused since m. reaches parameters only, and {^2026-02-30}
  // since that day does not exist.
  const Refusal refusals[] = {
      {"massm<8; delete", 8}, {"upper(denu)='X'", 1}, {"&x", 1},
      {"massm<", 7},          {"nosuch = 1", 1},      {"x.massm < 8", 1},
      {"massm = '8'", 7},     {"massm", 1},           {"m.massm = 1", 1},
      {"codf $ 'RO'", 6},     {"tplata > .T.", 8},    {"{^2026-02-30} = dtctr", 1},
  };
  for (const Refusal& r : refusals) {
    auto cond = Condition::parse(r.text, client_names());
    ASSERT_FALSE(cond) << r.text;
    // The colon after the number keeps an expected 1 from matching a reported 10 or 12.
    EXPECT_NE(cond.error().message.find(fmt::format("pozitia {}:", r.position)), std::string::npos)
        << r.text << ": " << cond.error().message;
    EXPECT_NE(cond.error().message.find(r.text), std::string::npos) << cond.error().message;
  }
}

TEST(ConditionSql, AFieldKeepsTheAliasItWasWrittenWith) {
  ConditionNames names;
  names.fields = {{"dema", 'C'}, {"lp", 'N'}};
  names.aliases = {"nm", "st"};
  // lp is both a field and a parameter: bare or after an alias it is the field, and only m.lp
  // reaches the parameter.
  names.params = {{"lp", 'N'}};
  auto cond = Condition::parse("nm.dema = 'x' and st->lp = m.lp and lp > 0", names);
  ASSERT_TRUE(cond) << cond.error().message;
  FieldLookup lp = [](std::string_view) -> std::optional<Value> { return N(3); };
  auto where = cond->to_sql(sql::ServerKind::Mysql, lp);
  ASSERT_TRUE(where) << where.error().message;
  // Numbers run in the order of the text: cnd_1 is 'x', cnd_2 the value of m.lp, cnd_3 the
  // constant 0. binary with rtrim on both sides gives the byte by byte comparison without trailing
  // blanks.
  EXPECT_EQ(
      where->where,
      "((binary rtrim(nm.dema) = binary rtrim(?cnd_1)) AND (st.lp = ?cnd_2) AND (lp > ?cnd_3))");
  // A qualifier given to to_sql names every field.
  where = cond->to_sql(sql::ServerKind::Mysql, lp, "t");
  ASSERT_TRUE(where);
  EXPECT_NE(where->where.find("t.dema"), std::string::npos) << where->where;
  EXPECT_NE(where->where.find("(t.lp = ?cnd_2)"), std::string::npos) << where->where;
}

TEST(ConditionSql, ValuesNeverEnterTheText) {
  auto cond = Condition::parse("denu = 'x'' or 1=1 --' or dtctr < m.pdata", client_names());
  ASSERT_FALSE(cond);  // a quote inside a text ends it: the rest is refused
  // Between double quotes the single quote is an ordinary character, so this reads as one text
  // constant and one date comparison.
  cond = Condition::parse("denu = \"x' or 1=1 --\" or dtctr < m.pdata", client_names());
  ASSERT_TRUE(cond) << cond.error().message;
  auto where = cond->to_sql(sql::ServerKind::Mysql, params());
  ASSERT_TRUE(where);
  EXPECT_EQ(where->where.find("1=1"), std::string::npos) << where->where;
  EXPECT_EQ(where->params.size(), 2u);
  // A parameter without a value is an error, not an empty text.
  EXPECT_FALSE(cond->to_sql(sql::ServerKind::Mysql, {}));
  // A condition read without declarations cannot be written out.
  EXPECT_FALSE(Condition::parse("artnr = 1")->to_sql(sql::ServerKind::Native));
}

}  // namespace
}  // namespace data
