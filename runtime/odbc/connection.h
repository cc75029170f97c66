// rt::odbc::Connection: one link to the SQL server through unixODBC, as SQLSTRINGCONNECT
// and a named connection of the container make it. It owns its environment and connection
// handles (freed on destruction, which also rolls back an uncommitted manual transaction).
//
// Promises:
// - The password never leaves the object: connect_string() and every error text have it
//   masked (see secrets.h).
// - A lost link (server stopped, connection killed) is reported by the call that met it as
//   an err::kOdbc error whose text says the connection was lost; the next call through
//   ensure_connected() opens a new link with the same connection string and settings.
// - Not thread-safe: one connection serves one caller at a time (ConnectBusy is true while
//   a statement runs).
// Statements (statement.h) must not outlive their connection.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"

namespace rt::odbc {

struct ConnectOptions {
  int login_timeout_seconds = 15;         // ConnectTimeOut; 0 waits as long as the driver does
  int query_timeout_seconds = 0;          // QueryTimeOut; 0 is no limit
  CodePage code_page = CodePage::Cp1250;  // of the cursors; the server speaks UTF-8
  // Lets one statement text hold several statements (the driver's OPTION bit for it is
  // added to the connection string when connecting; ConnectString shows the text as given).
  bool multi_statements = true;
};

// A connection as the container defines it: either a full connection string, or a data
// source name with user and password.
struct NamedConnection {
  std::string name = {};
  std::string connect_string = {};  // used when not empty
  std::string data_source = {};     // DSN of odbc.ini
  std::string user_id = {};
  std::string password = {};
  std::string database = {};
};

enum class TransactionMode { Automatic = 1, Manual = 2 };

class Connection {
 public:
  static Result<std::unique_ptr<Connection>> open(std::string connect_string,
                                                  ConnectOptions options = {});
  static Result<std::unique_ptr<Connection>> open(const NamedConnection& definition,
                                                  ConnectOptions options = {});
  struct Key {  // only open() makes connections
   private:
    Key() = default;
    friend class Connection;
  };
  Connection(Key, std::string connect_string, ConnectOptions options);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // SQLDISCONNECT: rolls back an open manual transaction and closes the link. Later calls
  // fail with err::kConnectionHandleInvalid.
  Status disconnect();
  bool connected() const { return dbc_ != SQL_NULL_HDBC && !lost_; }
  bool disconnected() const { return closed_; }
  // Opens a new link after a lost one (no-op when the link is fine); refused after
  // disconnect().
  Status ensure_connected();

  // Properties (SQLGETPROP / SQLSETPROP names): "ConnectString" (masked), "ConnectBusy",
  // "Transactions" (1 automatic, 2 manual), "ConnectTimeOut", "QueryTimeOut".
  Result<Value> get_prop(std::string_view name) const;
  Status set_prop(std::string_view name, const Value& value);

  std::string connect_string() const;  // with the password masked
  bool busy() const { return busy_; }
  TransactionMode transactions() const { return mode_; }
  Status set_transactions(TransactionMode mode);
  // SQLCOMMIT / SQLROLLBACK of a manual transaction (harmless in automatic mode). When the
  // link was lost inside a manual transaction, its changes are gone: commit() then fails
  // until rollback() acknowledges the loss, so half a transaction is never committed.
  Status commit();
  Status rollback();

  CodePage code_page() const { return options_.code_page; }
  int query_timeout() const { return options_.query_timeout_seconds; }
  bool multi_statements() const { return options_.multi_statements; }

  // For statements of this module: the live handle, a number that changes whenever the
  // link is re-made (handles of an older link are gone), and reporting back.
  SQLHDBC handle() const { return dbc_; }
  unsigned generation() const { return generation_; }
  void set_busy(bool b) { busy_ = b; }
  // Builds the error of a failed call on a handle of this connection; when the diagnostics
  // say the link is gone, marks the connection lost and says so in the message.
  Error error_of(std::string_view what, SQLSMALLINT handle_type, SQLHANDLE handle);
  // Masks this connection's password in a text.
  std::string mask(std::string_view text) const;

 private:
  Status connect();
  void release();
  Status end_transaction(SQLSMALLINT completion, std::string_view what);

  std::string connect_string_;
  std::string password_;
  ConnectOptions options_;
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  TransactionMode mode_ = TransactionMode::Automatic;
  unsigned generation_ = 0;
  bool lost_ = false;
  bool transaction_lost_ = false;
  bool closed_ = false;
  bool busy_ = false;
};

}  // namespace rt::odbc
