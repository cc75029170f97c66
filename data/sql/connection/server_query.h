// A query run on a server link with its whole result read: the small reads of the server
// objects (version variables, table lists, the station's host, the catalogue of columns).
//
// Promises: ?name parameters are bound through `lookup` (none without one); the statement
// is released when the call returns, also on an error, which is the driver's.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/statement.h"
#include "runtime/value/value.h"

namespace sql {

rt::Result<rt::odbc::ResultSet> server_query(rt::odbc::Connection& c, std::string_view text,
                                             const rt::odbc::ParameterLookup& lookup = {});

// A cell of a result as trimmed text; empty for NULL.
std::string cell_text(const rt::Value& v);

}  // namespace sql
