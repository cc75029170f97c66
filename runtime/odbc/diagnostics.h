// The driver's diagnostics of a failed ODBC call, turned into rt::Error the way AERROR
// reports connectivity errors: number err::kOdbc, a message that says what was being done
// and carries the driver's text (its "[vendor][driver][server]" prefix kept, so callers may
// strip it), and a detail from which odbc_info() reads back the SQL state and the server's
// native error code. Every text passes through mask_secrets first.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::odbc {

struct Diagnostic {
  std::string sql_state;  // five characters, "08S01"
  int native = 0;         // the server's error number (1062 duplicate key, 2013 lost link)
  std::string text;       // the driver's message
};

// All diagnostic records of a handle.
std::vector<Diagnostic> read_diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle);

// True when the records say the link to the server is gone (SQL states 08xxx, or the
// client errors "server has gone away" / "lost connection").
bool link_lost(const std::vector<Diagnostic>& diags);

// An rt::Error of number err::kOdbc (or `number`) whose message is
// "<what>: <driver text>" and whose detail encodes the first record.
Error make_error(std::string_view what, const std::vector<Diagnostic>& diags,
                 std::string_view password, int number = err::kOdbc);

// What AERROR shows for an ODBC error: the driver's text, SQL state and native code.
struct OdbcErrorInfo {
  std::string driver_text;
  std::string sql_state;
  int native = 0;
};
std::optional<OdbcErrorInfo> odbc_info(const Error& e);

}  // namespace rt::odbc
