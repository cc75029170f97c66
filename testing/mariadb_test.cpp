// The stack works end to end: the MariaDB driver through unixODBC keeps Romanian text,
// exact decimals and date-times as they were written.
#include "testing/mariadb.h"

#include <gtest/gtest.h>

namespace tst {
namespace {

TEST(MariaDbStack, RomanianTextDecimalAndDatetimeRoundTripThroughOdbc) {
  ScratchDatabase db;
  OdbcLink link(db.connection_string());
  link.exec(
      "CREATE TABLE proba (id INT PRIMARY KEY, den VARCHAR(60), suma DECIMAL(14,4), "
      "moment DATETIME) CHARACTER SET utf8mb4");

  std::string den = "ă â î ș ț Ă Â Î Ș Ț";
  SQLHSTMT st = SQL_NULL_HSTMT;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link.handle(), &st)));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepare(
      st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("INSERT INTO proba VALUES (1, ?, ?, ?)")), SQL_NTS)));
  std::string suma = "-1234567890.1234";
  std::string moment = "2026-12-31 23:59:58";
  SQLLEN l1 = static_cast<SQLLEN>(den.size()), l2 = static_cast<SQLLEN>(suma.size()),
         l3 = static_cast<SQLLEN>(moment.size());
  SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 60, 0, den.data(), l1, &l1);
  SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 14, 4, suma.data(), l2, &l2);
  SQLBindParameter(st, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0, moment.data(), l3, &l3);
  SQLRETURN rc = SQLExecute(st);
  EXPECT_TRUE(SQL_SUCCEEDED(rc)) << odbc_diagnostics(SQL_HANDLE_STMT, st);
  SQLFreeHandle(SQL_HANDLE_STMT, st);

  auto rows = link.rows("SELECT den, suma, moment, CHAR_LENGTH(den) FROM proba");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], den);
  EXPECT_EQ(rows[0][1], suma);
  EXPECT_EQ(rows[0][2], moment);
  EXPECT_EQ(rows[0][3], "19");  // characters on the server, not bytes: stored as utf8mb4
}

}  // namespace
}  // namespace tst
