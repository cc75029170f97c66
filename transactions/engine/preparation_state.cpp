/*
 * Reads and resets a document's preparation marks through SQL run by exec_, on mg3fd for kind "to"
 * and on mg1fd for other kinds. After a line, the marks are read first and at most one reset
 * follows from them. Replies are searched by column name, and an error from exec_ goes back to the
 * caller.
 */
#include "transactions/engine/preparation_state.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {

namespace {

bool hand_over(std::string_view fetr) { return rt::ascii_lower(lib::trimmed(fetr)) == "to"; }

// Returns one of two fixed names, which is why it can be joined into the SQL text; the document
// number travels as a parameter.
const char* state_table(std::string_view fetr) { return hand_over(fetr) ? "mg3fd" : "mg1fd"; }

// The value of column `name` in the first row of the first result set.
std::optional<rt::Value> column(const rt::odbc::ExecResult& r, std::string_view name) {
  for (const auto& set : r.result_sets) {
    if (set.rows.empty()) continue;
    for (size_t i = 0; i < set.columns.size(); ++i) {
      // Names match without regard to case, and the index check covers a row shorter than its
      // column list.
      if (rt::ascii_iequal(set.columns[i].name, name) && i < set.rows[0].size()) {
        return set.rows[0][i];
      }
    }
  }
  return std::nullopt;
}

// Null, blank text, "0" and numeric zero count as false; other text, even "00", counts as true.
bool truthy(const rt::Value& v) {
  if (v.is_null()) return false;
  if (v.type() == rt::Type::Logical) return v.logical();
  if (v.is_text()) return !lib::trimmed(v.text()).empty() && lib::trimmed(v.text()) != "0";
  return !v.number().is_zero();
}

}  // namespace

rt::Result<bool> PreparationState::MG1_RDMAGOK(std::string_view fetr, const rt::Decimal& nrdo,
                                               bool forced) {
  const std::string sql =
      hand_over(fetr) ? "CALL mg3_rdmagok(?p0, ?p1)" : "CALL mg1_rdmagok(?p0, ?p1)";
  auto r = exec_(sql, {rt::Value::numeric(nrdo), rt::Value::numeric(forced ? 1 : 0)});
  if (!r) return r.error();
  auto rezult = column(*r, "rezult");
  auto ok = column(*r, "ok");
  // A reply without the expected columns counts as "not ok", not as an error.
  if (!rezult || !ok || !rezult->is_text()) return false;
  // Only the start of rezult is compared, so "OK 12" passes too, provided the ok column is also
  // true.
  return rt::ascii_lower(lib::trimmed(rezult->text())).starts_with("ok") && truthy(*ok);
}

rt::Status PreparationState::MG1_CLRETU(std::string_view fetr, const rt::Decimal& nrdo) {
  auto r = exec_(std::string("UPDATE ") + state_table(fetr) +
                     " SET STATUS = '', MAGUSER = '', LOG = '' WHERE nrdo = ?p0",
                 {rt::Value::numeric(nrdo)});
  if (!r) return r.error();
  return rt::Status::ok();
}

rt::Status PreparationState::MG1_CLMAGOK(std::string_view fetr, const rt::Decimal& nrdo) {
  auto r = exec_(std::string("UPDATE ") + state_table(fetr) + " SET MAGOK = 0 WHERE nrdo = ?p0",
                 {rt::Value::numeric(nrdo)});
  if (!r) return r.error();
  return rt::Status::ok();
}

rt::Status PreparationState::after_line(const State& state) {
  const std::string k = rt::ascii_lower(lib::trimmed(state.doc.fetr));
  if (k != "va" && k != "to") return rt::Status::ok();
  auto r = exec_(std::string("SELECT STATUS, MAGOK FROM ") + state_table(k) + " WHERE nrdo = ?p0",
                 {rt::Value::numeric(state.doc.nrdo)});
  if (!r) return r.error();
  auto status = column(*r, "status");
  auto magok = column(*r, "magok");
  // No row for this document means there is nothing to reset.
  if (!status) return rt::Status::ok();
  // Status "r" is handled first and returns, so MAGOK is not looked at in that call.
  if (status->is_text() && rt::ascii_lower(lib::trimmed(status->text())) == "r") {
    return MG1_CLRETU(k, state.doc.nrdo);
  }
  if (magok && truthy(*magok)) return MG1_CLMAGOK(k, state.doc.nrdo);
  return rt::Status::ok();
}

}  // namespace trans
