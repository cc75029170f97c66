// The MariaDB server that scripts/test starts for the tests, and a throwaway database per
// test on it. The server's connection comes from the environment:
//   TARVEL_TEST_ODBC    an ODBC connection string without a database ("DRIVER={MariaDB
//                       Unicode};SERVER=127.0.0.1;PORT=...;UID=...;PWD=...;")
//   TARVEL_TEST_SOCKET  the server's unix socket; TARVEL_TEST_PORT its loopback port
// A test that needs the server fails when these are missing: it never skips.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace tst {

// The server's ODBC connection string, or an empty string when no server was started.
std::string mariadb_connection_string();

// A tiny ODBC connection for test set-up: runs statements, reads rows as text.
class OdbcLink {
 public:
  explicit OdbcLink(const std::string& connection_string);
  ~OdbcLink();
  OdbcLink(const OdbcLink&) = delete;
  OdbcLink& operator=(const OdbcLink&) = delete;

  SQLHDBC handle() const { return dbc_; }
  // Runs a statement; throws std::runtime_error with the driver's text on failure.
  void exec(const std::string& sql);
  // Runs a query and returns its rows, each column as text ("" for NULL).
  std::vector<std::vector<std::string>> rows(const std::string& sql);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
};

// The driver's diagnostics of a handle, one line per record.
std::string odbc_diagnostics(SQLSMALLINT type, SQLHANDLE handle);

// A database of its own on the test server, created empty and dropped when the object goes.
class ScratchDatabase {
 public:
  ScratchDatabase();  // fails the current test (and throws) without a server
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& name() const { return name_; }
  // The server's connection string with DATABASE= this database.
  std::string connection_string() const;

 private:
  std::string base_;
  std::string name_;
};

}  // namespace tst
