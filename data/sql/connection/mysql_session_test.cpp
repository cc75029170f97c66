/*
 * Exercises the MYSQL session object, first without a reachable server and then against a scratch
 * MariaDB database. The plain tests cover the mapping of server types to field descriptions, a
 * connection that fails and the rewriting of statements. The fixture tests create their tables or
 * views over a separate link before they open the session, because its properties are checked
 * right after construction. The last one also follows when the table catalogue is read again.
 */
#include "data/sql/connection/mysql_session.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

TEST(QuerySession, ServerTypesMapToFieldDescriptions) {
  const struct {
    const char* type;
    long long length;
    int precision, scale;
    const char* want;
  } cases[] = {
      {"date", 0, 0, 0, "D(8.0)"},         {"datetime", 0, 0, 0, "T(8.0)"},
      {"timestamp", 0, 0, 0, "T(8.0)"},    {"time", 0, 0, 0, "T(8.0)"},
      {"char", 10, 0, 0, "C(10.0)"},       {"varchar", 60, 0, 0, "C(60.0)"},
      {"tinytext", 255, 0, 0, "C(255.0)"}, {"enum", 1, 0, 0, "C(1.0)"},
      {"text", 65535, 0, 0, "M(4.0)"},     {"mediumtext", 1 << 24, 0, 0, "M(4.0)"},
      {"decimal", 0, 14, 4, "N(14.4)"},    {"double", 0, 22, 0, "N(22.0)"},
      {"tinyint", 0, 3, 0, "L(1.0)"},      {"bit", 0, 1, 0, "L(1.0)"},
      {"int", 0, 10, 0, "I(4.0)"},         {"bigint", 0, 19, 0, "I(4.0)"},
      {"smallint", 0, 5, 0, "I(4.0)"},     {"DECIMAL", 0, 7, 0, "N(7.0)"},
  };
  // Type letter, width and decimals are checked as one string: decimal with precision 14 and scale
  // 4 must give N(14.4), while int, bigint and smallint all give I(4.0) whatever their precision.
  // The row in capitals pins that the type name is matched in any case.
  for (const auto& c : cases) {
    const CatalogType t = catalog_type(c.type, c.length, c.precision, c.scale);
    EXPECT_EQ(descr(std::string(1, t.type), t.width, t.decimals), c.want) << c.type;
  }
}

TEST(QuerySession, AFailedConnectionIsShownUntilAKeyAndLeavesNoLink) {
  lib::ScriptedMessages m;
  MYSQL q(m, "DSN=nosuch_firma;UID=ion;PWD=s3cret");
  EXPECT_FALSE(q.connected());
  // The string has no DATABASE key; the name is still expected to be filled, here firma for the
  // DSN nosuch_firma.
  EXPECT_EQ(q.db(), "firma");
  EXPECT_EQ(q.pinfo(), "{nosuch_firma}");
  const auto ww = m.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_EQ(ww.back(), std::string("Nu s-a conectat la server") + std::string(lib::kPressAKey));
  EXPECT_FALSE(q.get_tables());
}

TEST(QuerySession, RewritesWithItsOwnRules) {
  EXPECT_EQ(MYSQL::tomysql("sele dist allt(a) from t wher b#'#'"),
            "SELECT DISTINCT trim(a) from t WHERE b<>'#'");
}

// Each test gets a fresh fixture. The sessions are locals of the tests, so they are gone before
// the messages and the database they use.
class MariaDbQuerySession : public ::testing::Test {
 protected:
  tst::ScratchDatabase db_;
  lib::ScriptedMessages messages_;
};

TEST_F(MariaDbQuerySession, ConnectionProbesKindVersionDatabaseAndHost) {
  tst::OdbcLink link(db_.connection_string());
  link.exec("CREATE VIEW myip AS SELECT '10.0.0.7' AS ip");
  MYSQL q(messages_, db_.connection_string());
  ASSERT_TRUE(q.connected());
  EXPECT_EQ(q.stype(), "mysql");
  EXPECT_NE(q.sver().find("MariaDB"), std::string::npos) << q.sver();
  EXPECT_EQ(q.db(), db_.name());
  EXPECT_EQ(q.myip(), "10.0.0.7");
}

TEST_F(MariaDbQuerySession, WithoutTheHostViewTheHostStaysEmpty) {
  MYSQL q(messages_, db_.connection_string());
  ASSERT_TRUE(q.connected());
  EXPECT_EQ(q.myip(), "");
}

TEST_F(MariaDbQuerySession, CatalogueListsFieldsOfTheChosenTablesInColumnOrder) {
  tst::OdbcLink link(db_.connection_string());
  link.exec(
      "CREATE TABLE Fisdoc (Fetr CHAR(3), nrdo DECIMAL(7,0), dat DATE, ora DATETIME, "
      "obs TEXT, ok TINYINT(1), id INT, val DOUBLE)");
  link.exec("CREATE TABLE other (a INT)");
  MYSQL q(messages_, db_.connection_string());
  ASSERT_TRUE(q.connected());
  // The table is created as Fisdoc, asked for as FISDOC and found under the key fisdoc, so the
  // choice must ignore case. The table other exists too and must stay out.
  ASSERT_TRUE(q.get_tables(false, std::vector<std::string>{"FISDOC"}));
  EXPECT_TRUE(q.gettables());
  ASSERT_EQ(q.tables().size(), 1u);
  const auto& fields = q.tables().at("fisdoc");
  std::vector<std::string> got;
  for (const auto& f : fields) got.push_back(f.name + " " + f.descr);
  EXPECT_EQ(got, (std::vector<std::string>{"fetr C(3.0)", "nrdo N(7.0)", "dat D(8.0)", "ora T(8.0)",
                                           "obs M(4.0)", "ok L(1.0)", "id I(4.0)", "val N(22.0)"}));

  // Read once unless forced.
  link.exec("CREATE TABLE fisdoc2 (b INT)");
  ASSERT_TRUE(q.get_tables());
  EXPECT_EQ(q.tables().size(), 1u);
  ASSERT_TRUE(q.get_tables(true));
  // The forced read names no tables, so the earlier choice no longer limits it: fisdoc, other and
  // fisdoc2.
  EXPECT_EQ(q.tables().size(), 3u);
}

}  // namespace
}  // namespace sql
