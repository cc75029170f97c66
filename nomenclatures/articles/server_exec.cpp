/*
 * Runs a statement with its ?pN placeholders filled from a vector, and picks the first value out
 * of a result.
 */
#include "nomenclatures/articles/server_exec.h"

#include <string>

#include "runtime/value/blanks.h"

namespace nom {

rt::Result<rt::odbc::ExecResult> exec(sql::SQS& sqs, std::string_view statement,
                                      const Params& params) {
  rt::odbc::Connection* c = sqs.connection();
  // The connection is asked for again after doconnect, since c still holds the earlier null.
  if (!c && sqs.doconnect()) c = sqs.connection();
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "Eroare de conectare!..");
  return rt::odbc::sqlexec(*c, statement, [&params](std::string_view name) {
    // The name arrives as one letter and the index, so p3 reads params[3]; an index past the end
    // leaves v empty.
    const size_t i = static_cast<size_t>(std::stoul(std::string(name.substr(1))));
    std::optional<rt::Value> v;
    if (i < params.size()) {
      v = params[i];
      if (v->is_text() && !v->is_null())
        v = rt::Value::character(std::string(rt::trim_right_blanks(v->text())));
    }
    return v;
  });
}

std::optional<rt::Value> first(const rt::odbc::ExecResult& r) {
  if (r.result_sets.empty() || r.result_sets[0].rows.empty() || r.result_sets[0].rows[0].empty())
    return std::nullopt;
  return r.result_sets[0].rows[0][0];
}

}  // namespace nom
