#include "testing/mariadb.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace tst {

std::string mariadb_connection_string() {
  const char* cs = std::getenv("TARVEL_TEST_ODBC");
  return cs ? cs : "";
}

std::string odbc_diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string out;
  SQLCHAR state[6];
  SQLCHAR text[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  for (SQLSMALLINT i = 1;
       SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i) {
    if (!out.empty()) out += '\n';
    out += reinterpret_cast<char*>(state);
    out += ": ";
    out += reinterpret_cast<char*>(text);
  }
  return out;
}

OdbcLink::OdbcLink(const std::string& connection_string) {
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
  SQLRETURN rc = SQLDriverConnect(dbc_, nullptr,
                                  reinterpret_cast<SQLCHAR*>(const_cast<char*>(connection_string.c_str())),
                                  SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    std::string why = odbc_diagnostics(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    throw std::runtime_error("cannot connect to the test server: " + why);
  }
}

OdbcLink::~OdbcLink() {
  SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void OdbcLink::exec(const std::string& sql) { rows(sql); }

std::vector<std::vector<std::string>> OdbcLink::rows(const std::string& sql) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st);
  SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    std::string why = odbc_diagnostics(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    throw std::runtime_error(sql + ": " + why);
  }
  std::vector<std::vector<std::string>> out;
  SQLSMALLINT cols = 0;
  SQLNumResultCols(st, &cols);
  while (cols > 0 && SQL_SUCCEEDED(SQLFetch(st))) {
    std::vector<std::string> row;
    for (SQLUSMALLINT c = 1; c <= cols; ++c) {
      std::string cell;
      char buf[4096];
      SQLLEN ind = 0;
      while (true) {
        rc = SQLGetData(st, c, SQL_C_CHAR, buf, sizeof buf, &ind);
        if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) break;
        size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf)) ? sizeof buf - 1
                                                                                      : static_cast<size_t>(ind);
        cell.append(buf, got);
        if (rc == SQL_SUCCESS) break;
      }
      row.push_back(std::move(cell));
    }
    out.push_back(std::move(row));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return out;
}

ScratchDatabase::ScratchDatabase() : base_(mariadb_connection_string()) {
  if (base_.empty()) {
    ADD_FAILURE() << "TARVEL_TEST_ODBC is not set: run the tests through scripts/test, which starts "
                     "the MariaDB test server";
    throw std::runtime_error("no test server");
  }
  static std::atomic<int> counter{0};
  name_ = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  OdbcLink link(base_);
  link.exec("CREATE DATABASE `" + name_ + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
}

ScratchDatabase::~ScratchDatabase() {
  try {
    OdbcLink link(base_);
    link.exec("DROP DATABASE IF EXISTS `" + name_ + "`");
  } catch (const std::exception&) {
    // the server went away; scripts/test removes its data folder anyway
  }
}

std::string ScratchDatabase::connection_string() const {
  std::string cs = base_;
  if (!cs.empty() && cs.back() != ';') cs += ';';
  return cs + "DATABASE=" + name_ + ";";
}

}  // namespace tst
