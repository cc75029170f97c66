#include "runtime/odbc/pass_through.h"

namespace rt::odbc {

Result<ExecResult> sqlexec(Connection& connection, std::string_view sql,
                           const ParameterLookup& lookup, StatementOptions options) {
  options.direct = true;  // run once: nothing to gain from preparing
  auto st = Statement::prepare(connection, sql, std::move(options));
  if (!st) return st.error();
  Statement& s = **st;
  if (Status e = s.execute(lookup); !e) return e.error();
  ExecResult out;
  while (true) {
    if (s.has_rows()) {
      ResultSet rs;
      rs.columns = s.columns();
      if (auto got = s.fetch_all(rs); !got) return got.error();
      out.result_sets.push_back(std::move(rs));
    } else if (s.affected_rows() > 0) {
      out.affected_rows += s.affected_rows();
    }
    auto more = s.next_result();
    if (!more) return more.error();
    if (!*more) break;
  }
  return out;
}

}  // namespace rt::odbc
