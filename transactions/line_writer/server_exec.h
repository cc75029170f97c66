// Statements of the engine's services on the SQL back end: one statement with its values bound
// by position (?p0, ?p1, ...), texts sent without their trailing blanks, over the link's
// connection (connected when it is not yet).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/value.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

rt::Result<rt::odbc::ExecResult> server_exec(ServerLink& link, const std::string& sql,
                                             const std::vector<rt::Value>& values);
// The first column of the first row of the first result set; nullopt when there is none.
std::optional<rt::Value> first_value(const rt::odbc::ExecResult& r);

}  // namespace trans
