// The server's rows a document window keeps in cursors of the session on a firm on the SQL
// server: the nomenclatures its lookups list, and the header and lines of the document the print
// cursor reads. Each cursor takes the tags the structure catalogue gives its table (so that the
// seeks, orders and relations of the local tables work on it) and its flags as logical fields.
// Values reach the server only as bound parameters.
#pragma once

#include <string>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"

namespace ui_tr {

// `table`'s rows (those of `where`, a condition with ?p0, ?p1 ... for `values`; empty: all)
// in a cursor `alias`, replacing one of that alias; the selected area is kept.
rt::Status open_server_cursor(rt::Session& session, rt::odbc::Connection& connection,
                              const sql::Vztru& catalogue, const std::string& table,
                              const std::string& alias, const std::string& where = {},
                              const std::vector<rt::Value>& values = {});

}  // namespace ui_tr
