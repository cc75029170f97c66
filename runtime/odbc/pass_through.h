// SQLEXEC: runs a statement text on a connection once, with its ?name parameters bound from
// the lookup, and brings back every result set whole (the platform names them alias,
// alias1, alias2, ...) and the number of rows the other statements of the text changed.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/odbc/connection.h"
#include "runtime/odbc/parameters.h"
#include "runtime/odbc/result_set.h"
#include "runtime/odbc/statement.h"

namespace rt::odbc {

struct ExecResult {
  std::vector<ResultSet> result_sets;
  long long affected_rows = 0;  // summed over the results that were not result sets
};

Result<ExecResult> sqlexec(Connection& connection, std::string_view sql,
                           const ParameterLookup& lookup = {}, StatementOptions options = {});

}  // namespace rt::odbc
