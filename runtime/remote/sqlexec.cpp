#include "runtime/remote/sqlexec.h"

#include "runtime/odbc/pass_through.h"
#include "runtime/remote/parameter_lookup.h"
#include "runtime/remote/result_cursor.h"

namespace rt::remote {

int sqlexec(Session& session, odbc::Connection& connection, std::string_view sql,
            std::string_view alias, std::vector<ResultCount>* counts,
            odbc::StatementOptions options) {
  session.clear_errors();
  if (counts) counts->clear();
  const std::string base(alias.empty() ? std::string_view("sqlresult") : alias);
  auto done = odbc::sqlexec(connection, sql, resolver_lookup(session, session.settings()),
                            std::move(options));
  if (!done) {
    session.note_error(done.error());
    return -1;
  }
  for (size_t k = 0; k < done->result_sets.size(); ++k) {
    const odbc::ResultSet& rs = done->result_sets[k];
    const std::string name = k == 0 ? base : base + std::to_string(k);
    auto area = create_result_cursor(session, name, rs.columns);
    if (!area) return -1;
    if (auto added = append_rows(**area, rs); !added) {
      session.note_error(added.error());
      return -1;
    }
    if (Status s = (*area)->go_top(); !s) return -1;
    if (counts) counts->push_back({(*area)->alias(), static_cast<long long>(rs.rows.size())});
  }
  if (counts && (done->result_sets.empty() || done->affected_rows > 0))
    counts->push_back({"", done->affected_rows});
  return 1;
}

}  // namespace rt::remote
