// SQLEXEC into cursors: runs a statement text on a connection once, its ?name parameters
// bound from what they name in the session (variables through the session's outer resolver,
// fields, object properties), and puts every result set into a cursor of the session: the
// first under `alias` (default "sqlresult"), the next ones under alias1, alias2, ...
//
// Returns the platform's answer: 1 when done, -1 on an error, which is then the session's
// error list for AERROR (ODBC errors keep the driver's text, SQL state and server number).
// The count array gets one row per result cursor (alias and rows) and, when the text changed
// rows rather than returning them, one row with an empty alias and the rows it affected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/odbc/connection.h"
#include "runtime/odbc/statement.h"
#include "runtime/session/session.h"

namespace rt::remote {

struct ResultCount {
  std::string alias;  // upper case, as ALIAS() gives it; empty for changed rows
  long long rows = 0;
};

int sqlexec(Session& session, odbc::Connection& connection, std::string_view sql,
            std::string_view alias = "sqlresult", std::vector<ResultCount>* counts = nullptr,
            odbc::StatementOptions options = {});

}  // namespace rt::remote
