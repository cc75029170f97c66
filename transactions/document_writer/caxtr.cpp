/*
 * Loads a document from the server: its header row goes into the state by column name, and its
 * lines are read from a cursor filled through a view. The view's parameters are looked up by name
 * through the session, so every fill here runs with the state installed as the session's outer
 * resolver. The document's key must therefore be in the state before the adapter is built,
 * retargeted or refilled. Opening a document reads the header first, refills the cursor only when
 * a header exists, and then turns the rows into Line values.
 */
#include "transactions/document_writer/caxtr.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"

namespace trans {
namespace {

// The session's outer resolver is the state while the adapter fills, so that the view's
// parameters read the document's key.
class OuterIs {
 public:
  OuterIs(rt::Session& s, State& state) : s_(s), old_(s.outer()) {
    // When the state is already the session's outer resolver, linking it to old_ would make it its
    // own outer, and a name it does not know would be passed round without end.
    if (&state != old_) {
      state.set_outer(old_);
      s.set_outer(&state);
      changed_ = true;
    }
  }
  ~OuterIs() {
    if (changed_) s_.set_outer(old_);
  }
  OuterIs(const OuterIs&) = delete;
  OuterIs& operator=(const OuterIs&) = delete;

 private:
  rt::Session& s_;
  rt::Resolver* old_;
  bool changed_ = false;
};

rt::Status set_from_row(State& state, const std::vector<rt::odbc::Column>& columns,
                        const std::vector<rt::Value>& row, bool header, std::string_view what) {
  for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    const std::string name = rt::ascii_lower(columns[i].name);
    if (name == "fetr" || name == "fldo" || name == "nrdo" || name == "dflag") continue;
    if (!state.get(name)) continue;
    const rt::Value& v = row[i];
    // A null leaves the member as it was, so the caller clears the header first when another
    // document's values could still be there.
    if (v.is_null()) continue;
    rt::Value value = v;
    // Integers and timestamps from the server are brought to the state's own types first, since
    // set() refuses a value of another type.
    if (value.type() == rt::Type::Integer) value = rt::Value::numeric(value.as_int());
    if (value.type() == rt::Type::DateTime) value = rt::Value::date(value.date());
    if (auto st = state.set(name, value); !st.is_ok()) {
      // A header column of a type the state does not keep is left out; a line's is an error.
      if (header) continue;
      return rt::Error(st.error().number, fmt::format("{}: {}", what, st.error().message));
    }
  }
  return rt::Status::ok();
}

}  // namespace

CAXTR::CAXTR(sql::AdapterServices services, const rt::dbc::Catalogue& container, State& state,
             std::string vname, bool reind, const sql::Vztru* vztru, std::string connection)
    : session_(services.session), state_(state) {
  OuterIs outer(session_, state_);
  cax_ = std::make_unique<sql::CAX>(services, container,
                                    sql::CaxSetup{.connection = std::move(connection),
                                                  .alias = kAlias,
                                                  .vname = std::move(vname),
                                                  .reind = reind,
                                                  .nosel = true},
                                    vztru);
}

rt::Status CAXTR::status() const {
  if (cax_->rezult) return rt::Status::ok();
  return rt::Error(rt::err::kOdbc, fmt::format("the lines of view {} were not read: {}",
                                               cax_->vname, cax_->aerr()));
}

rt::Status CAXTR::retarget(std::string vname) {
  OuterIs outer(session_, state_);
  // The name is changed before the fill, so that the fill and an error from status() both refer to
  // the new view.
  cax_->vname = std::move(vname);
  cax_->afterinit();
  return status();
}

rt::Status CAXTR::refill() {
  OuterIs outer(session_, state_);
  cax_->afterinit();
  return status();
}

rt::Result<std::vector<Line>> CAXTR::lines() {
  if (auto st = status(); !st.is_ok()) return st.error();
  rt::WorkArea* w = session_.area(kAlias);
  if (!w) return rt::Error(rt::err::kAliasNotFound, "the line cursor trann is not open");
  std::vector<std::pair<size_t, std::string>> fields;
  // A separate State turns column names into line members, so the document in entry is not touched
  // while the rows are read.
  State scratch;
  for (size_t i = 0; i < w->fcount(); ++i) {
    const std::string name = rt::ascii_lower(w->field(i));
    if (name == "fldo" || name == "nrdo" || name == "dflag") continue;
    if (name == "fetr" || scratch.get(name)) fields.emplace_back(i, name);
  }
  std::vector<Line> out;
  const uint32_t n = w->reccount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (auto st = w->go(static_cast<int32_t>(r)); !st.is_ok()) return st.error();
    if (w->deleted()) continue;
    // Null columns are skipped below, so without this reset a row would keep the previous row's
    // values in them.
    scratch.line = Line{};
    for (const auto& [i, name] : fields) {
      auto v = w->value(i);
      if (!v) return v.error();
      if (v->is_null()) continue;
      if (name == "fetr") {
        scratch.line.fetr = lib::trimmed(v->text());
        continue;
      }
      rt::Value value = v->type() == rt::Type::Integer ? rt::Value::numeric(v->as_int()) : *v;
      if (auto st = scratch.set(name, value); !st.is_ok()) {
        return rt::Error(st.error().number, fmt::format("trann row {}: {}", r, st.error().message));
      }
    }
    out.push_back(scratch.line);
  }
  return out;
}

rt::Result<std::vector<Line>> open_document_on_server(sql::SQS& sqs, State& state, CAXTR& lines) {
  rt::odbc::Connection* c = sqs.connection();
  if (!c && sqs.doconnect()) c = sqs.connection();
  if (!c) return rt::Error(rt::err::kConnectionHandleInvalid, "no server connection");
  const std::vector<rt::Value> key = {
      rt::Value::character(rt::ascii_lower(lib::trimmed(state.doc.fetr))),
      rt::Value::character(lib::trimmed(state.doc.fldo)), rt::Value::numeric(state.doc.nrdo)};
  auto r = rt::odbc::sqlexec(
      *c, "select * from `fisdoc` where `fetr` = ?p0 and `fldo` = ?p1 and `nrdo` = ?p2 limit 1",
      [&key](std::string_view n) -> std::optional<rt::Value> {
        // The names are p0 to p2, so the digit after the p is the index into key: p1 gives 1, the
        // form.
        const size_t i = static_cast<size_t>(n[1] - '0');
        return i < key.size() ? std::optional<rt::Value>(key[i]) : std::nullopt;
      });
  if (!r) return r.error();
  if (r->result_sets.empty() || r->result_sets[0].rows.empty()) {
    // No header row is a normal result: success with no lines, and the cursor keeps its earlier
    // rows because it is not refilled.
    state.doc.first = true;
    return std::vector<Line>{};
  }
  const auto& rs = r->result_sets[0];
  if (auto st = set_from_row(state, rs.columns, rs.rows[0], true, "fisdoc"); !st.is_ok())
    return st.error();
  state.doc.first = false;
  if (auto st = lines.refill(); !st.is_ok()) return st.error();
  return lines.lines();
}

}  // namespace trans
