/*
 * Runs a query in three steps, prepare, execute and fetch, and returns at the first one that
 * fails, so a caller gets either the whole result or an error; it also turns a result cell into
 * text.
 */
#include "data/sql/connection/server_query.h"

#include "runtime/value/blanks.h"

namespace sql {

rt::Result<rt::odbc::ResultSet> server_query(rt::odbc::Connection& c, std::string_view text,
                                             const rt::odbc::ParameterLookup& lookup) {
  auto st = rt::odbc::Statement::prepare(c, text);
  if (!st) return st.error();
  if (rt::Status s = (*st)->execute(lookup); !s) return s.error();
  rt::odbc::ResultSet rows;
  if (auto n = (*st)->fetch_all(rows); !n) return n.error();
  return rows;
}

std::string cell_text(const rt::Value& v) {
  return v.is_null() ? std::string() : std::string(rt::trim_blanks(v.text()));
}

}  // namespace sql
