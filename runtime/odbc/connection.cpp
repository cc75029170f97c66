#include "runtime/odbc/connection.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/odbc/diagnostics.h"
#include "runtime/value/ascii.h"
#include "runtime/value/connect_string.h"
#include "runtime/value/secrets.h"

namespace rt::odbc {
namespace {

// The driver's OPTION flag that lets a text hold several statements.
constexpr unsigned long long kMultiStatements = 1ull << 26;

// The connection string with the multi-statement bit set in its OPTION value (added when
// there is none).
std::string with_multi_statements(const std::string& cs) {
  if (const auto v = find_attribute(cs, 0, {"OPTION"})) {
    unsigned long long flags = 0;
    auto [p, ec] = std::from_chars(cs.data() + v->begin, cs.data() + v->end, flags);
    if (ec != std::errc() || p != cs.data() + v->end) return cs;  // not a number: left as given
    return cs.substr(0, v->begin) + std::to_string(flags | kMultiStatements) + cs.substr(v->end);
  }
  std::string out = cs;
  if (!out.empty() && out.back() != ';') out += ';';
  return out + "OPTION=" + std::to_string(kMultiStatements) + ";";
}

Error closed_error(std::string_view what) {
  return Error(err::kConnectionHandleInvalid,
               fmt::format("Connection handle is invalid: {} on a disconnected connection", what));
}

}  // namespace

Connection::Connection(Key, std::string connect_string, ConnectOptions options)
    : connect_string_(std::move(connect_string)),
      password_(password_of(connect_string_)),
      options_(options) {}

Connection::~Connection() {
  if (connected() && mode_ == TransactionMode::Manual) {
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
  }
  release();
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

Result<std::unique_ptr<Connection>> Connection::open(std::string connect_string,
                                                     ConnectOptions options) {
  auto c = std::make_unique<Connection>(Key(), std::move(connect_string), options);
  if (Status s = c->connect(); !s) return s.error();
  return c;
}

Result<std::unique_ptr<Connection>> Connection::open(const NamedConnection& definition,
                                                     ConnectOptions options) {
  std::string cs = definition.connect_string;
  if (cs.empty()) {
    if (definition.data_source.empty()) {
      return Error(err::kOdbc, fmt::format("Connection \"{}\" names neither a connection string "
                                           "nor a data source",
                                           definition.name));
    }
    cs = "DSN=" + braced(definition.data_source) + ";";
    if (!definition.user_id.empty()) cs += "UID=" + braced(definition.user_id) + ";";
    if (!definition.password.empty()) cs += "PWD=" + braced(definition.password) + ";";
    if (!definition.database.empty()) cs += "DATABASE=" + braced(definition.database) + ";";
  }
  auto c = open(std::move(cs), options);
  if (!c) {
    Error e = c.error();
    e.message = mask_secrets(fmt::format("Connection \"{}\": {}", definition.name, e.message),
                             definition.password);
    e.detail = mask_secrets(e.detail, definition.password);
    return e;
  }
  return c;
}

Status Connection::connect() {
  if (env_ == SQL_NULL_HENV) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
      env_ = SQL_NULL_HENV;
      return Error(err::kOdbc, "Cannot allocate the ODBC environment");
    }
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc))) {
    return make_error("Cannot allocate an ODBC connection", read_diagnostics(SQL_HANDLE_ENV, env_),
                      password_);
  }
  SQLSetConnectAttr(
      dbc, SQL_ATTR_LOGIN_TIMEOUT,
      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(options_.login_timeout_seconds)), 0);
  std::string cs =
      options_.multi_statements ? with_multi_statements(connect_string_) : connect_string_;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                  static_cast<SQLSMALLINT>(cs.size()), nullptr, 0, nullptr,
                                  SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    Error e = make_error(fmt::format("Cannot connect with \"{}\"", connect_string()),
                         read_diagnostics(SQL_HANDLE_DBC, dbc), password_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return e;
  }
  dbc_ = dbc;
  lost_ = false;
  ++generation_;
  if (mode_ == TransactionMode::Manual) {
    rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc)) return error_of("Setting manual transactions", SQL_HANDLE_DBC, dbc_);
  }
  return Status::ok();
}

void Connection::release() {
  if (dbc_ == SQL_NULL_HDBC) return;
  SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  dbc_ = SQL_NULL_HDBC;
}

Status Connection::disconnect() {
  if (closed_) return closed_error("SQLDISCONNECT");
  Status result;
  if (connected() && mode_ == TransactionMode::Manual) result = rollback();
  release();
  closed_ = true;
  return result;
}

Status Connection::ensure_connected() {
  if (closed_) return closed_error("a call");
  if (connected()) return Status::ok();
  release();
  return connect();
}

std::string Connection::connect_string() const { return mask(connect_string_); }

std::string Connection::mask(std::string_view text) const { return mask_secrets(text, password_); }

Error Connection::error_of(std::string_view what, SQLSMALLINT handle_type, SQLHANDLE handle) {
  auto diags = read_diagnostics(handle_type, handle);
  if (link_lost(diags)) {
    lost_ = true;
    if (mode_ == TransactionMode::Manual) transaction_lost_ = true;
    return make_error(fmt::format("Connection to the server lost while {}", what), diags,
                      password_);
  }
  return make_error(what, diags, password_);
}

Status Connection::set_transactions(TransactionMode mode) {
  if (closed_) return closed_error("setting Transactions");
  if (mode == mode_) return Status::ok();
  if (Status s = ensure_connected(); !s) return s;
  if (mode == TransactionMode::Automatic) {
    // Leaving manual mode commits what is pending, as the driver does when autocommit
    // is switched back on.
    if (Status s = commit(); !s) return s;
  }
  SQLPOINTER v = reinterpret_cast<SQLPOINTER>(mode == TransactionMode::Manual ? SQL_AUTOCOMMIT_OFF
                                                                              : SQL_AUTOCOMMIT_ON);
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, v, 0))) {
    return error_of("setting Transactions", SQL_HANDLE_DBC, dbc_);
  }
  mode_ = mode;
  return Status::ok();
}

Status Connection::end_transaction(SQLSMALLINT completion, std::string_view what) {
  if (closed_) return closed_error(what);
  if (lost_) {
    return Error(
        err::kOdbc,
        fmt::format("{}: the connection to the server was lost; the transaction is gone", what));
  }
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, completion))) {
    return error_of(what, SQL_HANDLE_DBC, dbc_);
  }
  return Status::ok();
}

Status Connection::commit() {
  if (transaction_lost_) {
    return Error(err::kOdbc,
                 "SQLCOMMIT: the connection to the server was lost during the transaction and "
                 "its changes are gone; roll back and start it again");
  }
  return end_transaction(SQL_COMMIT, "SQLCOMMIT");
}

Status Connection::rollback() {
  if (transaction_lost_) {
    transaction_lost_ = false;
    if (!connected()) return Status::ok();
  }
  return end_transaction(SQL_ROLLBACK, "SQLROLLBACK");
}

Result<Value> Connection::get_prop(std::string_view name) const {
  if (ascii_iequal(name, "ConnectString")) return Value::character(connect_string());
  if (ascii_iequal(name, "ConnectBusy")) return Value::logical(busy_);
  if (ascii_iequal(name, "Transactions")) return Value::integer(static_cast<int32_t>(mode_));
  if (ascii_iequal(name, "ConnectTimeOut")) return Value::integer(options_.login_timeout_seconds);
  if (ascii_iequal(name, "QueryTimeOut")) return Value::integer(options_.query_timeout_seconds);
  return Error(err::kFunctionArgument,
               fmt::format("SQLGETPROP: unknown connection property \"{}\"", name));
}

Status Connection::set_prop(std::string_view name, const Value& value) {
  if (!value.is_number()) {
    return Error(err::kDataTypeMismatch,
                 fmt::format("SQLSETPROP: property \"{}\" takes a number", name));
  }
  int n = value.as_int();
  if (ascii_iequal(name, "Transactions")) {
    if (n != 1 && n != 2) {
      return Error(err::kFunctionArgument,
                   fmt::format("SQLSETPROP: Transactions is 1 or 2, not {}", n));
    }
    return set_transactions(static_cast<TransactionMode>(n));
  }
  if (n < 0) {
    return Error(err::kFunctionArgument,
                 fmt::format("SQLSETPROP: property \"{}\" cannot be negative", name));
  }
  if (ascii_iequal(name, "ConnectTimeOut")) {
    options_.login_timeout_seconds = n;
    return Status::ok();
  }
  if (ascii_iequal(name, "QueryTimeOut")) {
    options_.query_timeout_seconds = n;
    return Status::ok();
  }
  return Error(err::kFunctionArgument,
               fmt::format("SQLSETPROP: connection property \"{}\" cannot be set", name));
}

}  // namespace rt::odbc
