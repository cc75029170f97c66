/*
 * Reads a saved document from the SQL back end by kind, form and number. The header is fetched
 * first and its cells go into the state's variables by column name; only when it exists are the
 * lines fetched, each built in a scratch state and returned as a list. A single line can be read
 * again by the same key plus its `No`. Both paths share the key condition, the key values and the
 * row conversion.
 */
#include "transactions/document_writer/server_document_open.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/totals.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {
namespace {

// `binary` compares bytes, so case counts: a kind kept in capitals is not found by its
// small-letter form. The placeholders follow the order of key_of(), and a further condition
// continues at ?p3.
constexpr const char* kDocumentKey =
    " where binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2";

// The kind is lowered and trimmed, the form only trimmed, so "AA" and "aa" remain different forms.
std::vector<rt::Value> key_of(const Document& d) {
  return {rt::Value::character(rt::ascii_lower(lib::trimmed(d.fetr))),
          rt::Value::character(lib::trimmed(d.fldo)), rt::Value::numeric(d.nrdo)};
}

// A server's cell as the state's variable `now` takes it: a logical kept as a small number
// becomes a logical again, an integer a number.
rt::Value as_state(const rt::Value& now, const rt::Value& v) {
  // The type the variable has now decides: a 1 for a logical becomes true, while the same 1 for a
  // number stays a number.
  if (now.type() == rt::Type::Logical && v.is_number())
    return rt::Value::logical(!v.number().is_zero());
  if (v.type() == rt::Type::Integer) return rt::Value::numeric(v.as_int());
  return v;
}

// The cells of `row` into the state's variables of the same names, but for those `skip` names.
rt::Status into_state(State& state, const std::vector<rt::odbc::Column>& columns,
                      const std::vector<rt::Value>& row, std::string_view table,
                      std::initializer_list<std::string_view> skip) {
  for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    const std::string name = rt::ascii_lower(columns[i].name);
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    const std::optional<rt::Value> now = state.get(name);
    // A column without a state variable is passed over, and a NULL leaves the variable's present
    // value.
    if (!now || row[i].is_null()) continue;
    // Stops at the first cell that does not fit; cells before it are already set, which is why
    // into_line() keeps a copy to put back.
    if (auto st = state.set(name, as_state(*now, row[i])); !st) {
      return rt::Error(st.error().number,
                       fmt::format("{} field {}: {}", table, name, st.error().message));
    }
  }
  return {};
}

}  // namespace

rt::Status into_line(State& state, const std::vector<rt::odbc::Column>& columns,
                     const std::vector<rt::Value>& row) {
  const Line kept = state.line;
  // Starts from a blank line, so a NULL cell shows the default and not the value of the row read
  // before.
  state.line = Line{};
  if (auto st = into_state(state, columns, row, "line", {"fetr", "fldo", "nrdo"}); !st) {
    state.line = kept;
    return st;
  }
  // The key columns are kept out of the lookup by name; the kind alone is then put straight into
  // the line.
  for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    if (rt::ascii_lower(columns[i].name) == "fetr" && row[i].is_text())
      state.line.fetr = lib::trimmed(row[i].text());
  }
  return {};
}

rt::Result<std::vector<Line>> open_server_document(ServerLink& link, State& state) {
  std::vector<Line> lines;
  const std::vector<rt::Value> key = key_of(state.doc);
  auto header = server_exec(link, std::string("select * from `fisdoc`") + kDocumentKey, key);
  if (!header) return header.error();
  if (header->result_sets.empty() || header->result_sets[0].rows.empty()) {
    state.doc.first = true;
    return lines;
  }
  const rt::odbc::ResultSet& h = header->result_sets[0];
  // `no` is skipped as well because in the state it belongs to the line, and the line in entry
  // must not change.
  if (auto st = into_state(state, h.columns, h.rows[0], "fisdoc", {"fetr", "fldo", "nrdo", "no"});
      !st)
    return st.error();
  state.doc.first = false;
  const std::string table = lines_table(state.doc.fetr);
  // A table name cannot be a bound value, so it is joined into the text from lines_table(); the
  // key stays bound.
  auto rows =
      server_exec(link, "select * from `" + table + "`" + kDocumentKey + " order by `No`", key);
  if (!rows) return rows.error();
  // Read into a scratch state: the line in entry stays as typed.
  State scratch;
  for (const rt::odbc::ResultSet& set : rows->result_sets) {
    for (const std::vector<rt::Value>& row : set.rows) {
      if (auto st = into_line(scratch, set.columns, row); !st)
        return rt::Error(st.error().number, table + " " + st.error().message);
      lines.push_back(scratch.line);
    }
  }
  return lines;
}

rt::Result<std::optional<Line>> server_document_line(ServerLink& link, const State& state,
                                                     const rt::Decimal& no) {
  const std::string table = lines_table(state.doc.fetr);
  std::vector<rt::Value> values = key_of(state.doc);
  values.push_back(rt::Value::numeric(no));
  auto r =
      server_exec(link, "select * from `" + table + "`" + kDocumentKey + " and `No` = ?p3", values);
  if (!r) return r.error();
  // An empty optional means no such line in this document; a failed query has already returned as
  // an error.
  if (r->result_sets.empty() || r->result_sets[0].rows.empty()) return std::optional<Line>{};
  State scratch;
  const rt::odbc::ResultSet& set = r->result_sets[0];
  if (auto st = into_line(scratch, set.columns, set.rows[0]); !st)
    return rt::Error(st.error().number, table + " " + st.error().message);
  return std::optional<Line>{scratch.line};
}

}  // namespace trans
