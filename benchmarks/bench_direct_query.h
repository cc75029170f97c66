// For the benchmarks on the server: a statement sent directly, as the plainest way to read what
// the program reads: prepared, run with its values and every row fetched.
#pragma once

#include <cstdlib>
#include <string>

#include "runtime/base/error.h"
#include "runtime/odbc/statement.h"

namespace bench {

// The number of rows the statement gave.
inline size_t direct_query(rt::odbc::Connection& c, const std::string& sql,
                           const rt::odbc::ParameterLookup& lookup) {
  auto prepared = rt::odbc::Statement::prepare(c, sql);
  if (!prepared) throw rt::Exception(prepared.error());
  if (rt::Status s = (*prepared)->execute(lookup); !s) throw rt::Exception(s.error());
  rt::odbc::ResultSet r;
  if (!(*prepared)->fetch_all(r)) std::abort();
  return r.rows.size();
}

}  // namespace bench
