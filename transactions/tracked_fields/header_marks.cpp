/*
 * Reads and writes chosen fields of one stored document header, found by kind, series and number,
 * either in the local table or on the server. Which way is taken depends on whether a server is
 * set; both ways give the same kind of answer, with a missing header told apart from an error.
 * Reading fills an FDM through its RDM, and fgath goes the other way, picking the fields changed
 * in the window and passing them to the same writers that `write` uses. Field names are compared
 * in lower case throughout.
 */
#include "transactions/tracked_fields/header_marks.h"

#include <fmt/format.h>

#include "data/documents/keys.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/live_header.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

using lib::trimmed;

// Blank items are dropped and names lower-cased, the form in which fgath compares them.
std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    std::string item =
        trimmed(list.substr(at, comma == std::string_view::npos ? list.npos : comma - at));
    if (!item.empty()) out.push_back(rt::ascii_lower(item));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

std::vector<std::string> names_of(const FDM& set) {
  std::vector<std::string> out;
  for (const auto& [n, v] : set.mx()) out.push_back(n);
  return out;
}

std::string document_text(const std::string& fetr, const std::string& fldo,
                          const rt::Decimal& nrdo) {
  return fmt::format("{} {} {}", trimmed(fetr), trimmed(fldo), nrdo.to_string(0));
}

// The three placeholders follow the order of key_values. Statements that bind more values must
// number them from ?p3.
const std::string kWhere = "binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2";

std::vector<rt::Value> key_values(const std::string& fetr, const std::string& fldo,
                                  const rt::Decimal& nrdo) {
  return {rt::Value::character(trimmed(fetr)), rt::Value::character(trimmed(fldo)),
          rt::Value::numeric(nrdo)};
}

}  // namespace

// Both names go into the statement as bare text, so anything but a plain name is refused first.
// The known tables get a prefix, as in "fd.nrdo" for `nrdo` of fisdoc; fields of other tables stay
// bare.
rt::Result<std::string> fdm_mxi(std::string_view alias, std::string_view field) {
  if (!sql::is_plain_name(field))
    return rt::Error(rt::err::kSyntax, fmt::format("Camp invalid in lista: {}", field));
  if (!sql::is_plain_name(alias))
    return rt::Error(rt::err::kSyntax, fmt::format("Tabela invalida: {}", alias));
  const std::string a = rt::ascii_lower(alias);
  const std::string f = rt::ascii_lower(field);
  if (a == "fisdoc") return "fd." + f;
  if (a == "delegat") return "dl." + f;
  if (a == "agenti") return "ag." + f;
  return f;
}

HeaderMarks::HeaderMarks(rt::Session& session, std::string header_alias, std::string header_tag)
    : session_(session), alias_(std::move(header_alias)), tag_(std::move(header_tag)) {}

// The columns come from the structure catalogue when a server is set, else from the open table.
// Names are lower-cased in both cases so that callers can compare them with those of a set.
rt::Result<std::vector<FdmField>> HeaderMarks::table_fields() const {
  std::vector<FdmField> out;
  if (server_) {
    // The catalogue is asked with the upper-case table name.
    const sql::VZ_ACTSTRU* t = server_->catalogue.get(rt::ascii_upper(alias_));
    if (!t)
      return rt::Error(rt::err::kNoTableInUse,
                       fmt::format("{} is not in the structure catalogue", alias_));
    for (const lib::DB_FIELD& f : t->fields.fields()) {
      out.push_back({rt::ascii_lower(f.name), f.ftype, f.fwidth, f.fdecim});
    }
    return out;
  }
  rt::WorkArea* a = session_.area(alias_);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("The headers {} are not open", alias_));
  const rt::dbf::Table& t = a->table();
  for (size_t i = 0; i < t.field_count(); ++i) {
    const rt::dbf::Field& f = t.field(i);
    out.push_back({rt::ascii_lower(f.name), f.type, f.width, f.decimals});
  }
  return out;
}

// The result follows the order of the set, not of the table, and one unknown name fails the whole
// call.
rt::Result<std::vector<FdmField>> HeaderMarks::schema(const FDM& set) const {
  auto fields = table_fields();
  if (!fields) return fields.error();
  std::vector<FdmField> out;
  for (const std::string& n : names_of(set)) {
    auto it = std::find_if(fields->begin(), fields->end(),
                           [&](const FdmField& f) { return f.name == n; });
    if (it == fields->end())
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("Campul {} nu exista in {}", n, alias_));
    out.push_back(*it);
  }
  return out;
}

// An empty value of the matching type; types not listed, character and memo among them, give an
// empty text.
rt::Value HeaderMarks::blank(const FdmField& f) {
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return rt::Value::numeric(0);
    case 'D':
      return rt::Value::date(rt::Date{});
    case 'T':
      return rt::Value::datetime(rt::DateTime{});
    case 'L':
      return rt::Value::logical(false);
    default:
      return rt::Value::character("");
  }
}

rt::Result<FdmQuery> HeaderMarks::query(const FDM& set) const {
  auto table = sql::backquoted(alias_);
  if (!table) return table.error();
  std::string list;
  for (const std::string& n : names_of(set)) {
    auto e = fdm_mxi(alias_, n);
    if (!e) return e.error();
    list += (list.empty() ? "" : ", ") + *e;
  }
  // A set without fields still needs something to select, so the query then only tells whether the
  // row exists.
  if (list.empty()) list = "1";
  std::string where = kWhere;
  // The shared condition has no table prefix because the count and the update use no alias. Here
  // the table is named "fd", so each key column gets it: "binary fd.`fetr` = ?p0". Each key occurs
  // once, so finding the first is enough.
  for (const char* k : {"`fetr`", "`fldo`", "`nrdo`"}) {
    const size_t at = where.find(k);
    where.insert(at, "fd.");
  }
  return FdmQuery{"select " + list + " from " + *table + " fd where " + where,
                  key_values(set.fetr, set.fldo, set.nrdo)};
}

// An empty optional means that the header does not exist; an error means that the search or the
// read failed.
rt::Result<std::optional<HeaderMarks::Row>> HeaderMarks::row(
    const std::string& fetr, const std::string& fldo, const rt::Decimal& nrdo,
    const std::vector<std::string>& names) {
  return server_ ? row_server(fetr, fldo, nrdo, names) : row_local(fetr, fldo, nrdo, names);
}

rt::Result<std::optional<HeaderMarks::Row>> HeaderMarks::row_local(
    const std::string& fetr, const std::string& fldo, const rt::Decimal& nrdo,
    const std::vector<std::string>& names) {
  LiveHeader header(session_);
  auto found = header.seek(alias_, tag_, fetr, fldo, nrdo);
  if (!found) return found.error();
  if (!*found) return std::optional<Row>();
  rt::WorkArea* a = &header.area();
  Row out;
  // A single field that cannot be read fails the whole row, so a caller does not get a partial
  // one.
  for (const std::string& n : names) {
    auto v = a->value(n);
    if (!v) return v.error();
    out.emplace_back(n, *v);
  }
  return std::optional<Row>(std::move(out));
}

rt::Result<std::optional<HeaderMarks::Row>> HeaderMarks::row_server(
    const std::string& fetr, const std::string& fldo, const rt::Decimal& nrdo,
    const std::vector<std::string>& names) {
  // A temporary set carries the names into `query`, so that reading a row and the set's own query
  // share one way of building the statement.
  FDM set(fetr, fldo, nrdo, "tv");
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
  set.INI(list);
  auto q = query(set);
  if (!q) return q.error();
  auto r = server_exec(*server_, q->sql, q->values);
  if (!r) return r.error();
  for (const rt::odbc::ResultSet& rs : r->result_sets) {
    // The first result set decides: without rows in it, the document does not exist.
    if (rs.rows.empty()) return std::optional<Row>();
    Row out;
    // Columns are matched to names by position, which holds because `query` lists them in the
    // order of the set. The second bound guards against a row shorter than the list.
    for (size_t i = 0; i < names.size() && i < rs.rows[0].size(); ++i) {
      out.emplace_back(names[i], rs.rows[0][i]);
    }
    return std::optional<Row>(std::move(out));
  }
  return std::optional<Row>();
}

rt::Result<bool> HeaderMarks::read(FDM& set, const FDM::Reader& start) {
  auto got = row(set.fetr, set.fldo, set.nrdo, names_of(set));
  if (!got) return got.error();
  // The set is left as it was when the document is missing, so a caller must look at the answer
  // before using its values.
  if (!*got) return false;
  const Row& r = **got;
  set.RDM(
      [&r](std::string_view name) -> std::optional<rt::Value> {
        for (const auto& [n, v] : r) {
          if (n == name) return v;
        }
        return std::nullopt;
      },
      start);
  return true;
}

// Three answers are possible: an error, an empty optional for a missing header, and the value,
// which may itself be null.
rt::Result<std::optional<rt::Value>> HeaderMarks::stored(const std::string& fetr,
                                                         const std::string& fldo,
                                                         const rt::Decimal& nrdo,
                                                         std::string_view name) {
  auto got = row(fetr, fldo, nrdo, {rt::ascii_lower(name)});
  if (!got) return got.error();
  if (!*got || (*got)->empty()) return std::optional<rt::Value>();
  return std::optional<rt::Value>((*got)->front().second);
}

rt::Result<bool> HeaderMarks::fgath(FDMS& fdms, const std::string& fetr, const std::string& fldo,
                                    const rt::Decimal& nrdo, const FDM::Reader& variables) {
  // Nothing differs, so neither the columns nor the stored header is looked at. False here means
  // "nothing to write", not a failure.
  if (fdms.CHECK() == 0) return false;
  auto fields = table_fields();
  if (!fields) return fields.error();
  // Only what the window changed goes in: a field changed by another station alone keeps
  // that station's value.
  const std::vector<std::string> general = split(fdms.g_lst);
  Row values;
  for (const auto& f : fdms.ex()) {
    // Only fields named in `g_lst` belong to the header write.
    if (std::find(general.begin(), general.end(), f->name()) == general.end()) continue;
    // A control still equal to its `mv` value was not changed in the window. If `mv` is 5, the
    // control 5 and the stored value meanwhile 7, the 7 stays.
    if (same_value(f->control().value(), f->mv())) continue;
    auto field = std::find_if(fields->begin(), fields->end(),
                              [&](const FdmField& x) { return x.name == f->name(); });
    // A control without a column in the header table is passed over, not treated as an error.
    if (field == fields->end()) continue;
    // The window's variable takes precedence; the value of the control stands in when there is no
    // reader or the reader does not have the name.
    std::optional<rt::Value> v = variables ? variables(f->name()) : std::nullopt;
    values.emplace_back(f->name(), v.value_or(f->control().value()));
  }
  if (values.empty()) return false;
  auto written =
      server_ ? write_server(fetr, fldo, nrdo, values) : write_local(fetr, fldo, nrdo, values);
  if (!written) return written.error();
  // The writers answer false for a missing header. With changes waiting to be saved that becomes
  // an error, so they are not lost in silence.
  if (!*written)
    return rt::Error(rt::err::kEndOfFile,
                     fmt::format("Documentul {} nu mai exista", document_text(fetr, fldo, nrdo)));
  return true;
}

rt::Result<bool> HeaderMarks::write(const std::string& fetr, const std::string& fldo,
                                    const rt::Decimal& nrdo, const Row& values) {
  // With no values the answer is true at once, without checking that the document exists.
  if (values.empty()) return true;
  return server_ ? write_server(fetr, fldo, nrdo, values) : write_local(fetr, fldo, nrdo, values);
}

rt::Result<bool> HeaderMarks::write_local(const std::string& fetr, const std::string& fldo,
                                          const rt::Decimal& nrdo, const Row& values) {
  LiveHeader header(session_);
  auto found = header.seek(alias_, tag_, fetr, fldo, nrdo);
  if (!found) return found.error();
  if (!*found) return false;
  rt::WorkArea* a = &header.area();
  // The lock is taken on the record just found and before the replace; if it cannot be had,
  // nothing is written.
  RecordLock lock(*a, a->recno());
  if (auto st = lock.take(); !st) return st.error();
  // The values go in with one replace, not field by field.
  rt::NameValues nv;
  for (const auto& [n, v] : values) nv.emplace_back(n, v);
  if (auto st = a->replace(nv); !st) return st.error();
  return true;
}

rt::Result<bool> HeaderMarks::write_server(const std::string& fetr, const std::string& fldo,
                                           const rt::Decimal& nrdo, const Row& values) {
  auto table = sql::backquoted(alias_);
  if (!table) return table.error();
  std::vector<rt::Value> bound = key_values(fetr, fldo, nrdo);
  // Asked before the update so that a missing header can be answered with false. A count that
  // cannot be read stays 0 and gives the same answer.
  auto n = server_exec(*server_, "select count(*) from " + *table + " where " + kWhere, bound);
  if (!n) return n.error();
  long long count = 0;
  if (auto v = first_value(*n); v) (void)v->whole_number(count);
  if (count == 0) return false;
  std::string set;
  for (const auto& [name, v] : values) {
    auto col = sql::backquoted(name);
    if (!col) return col.error();
    // The number is taken before the value is added, so it is the index that value will have. The
    // keys hold 0 to 2, so `vali` and `nota` give "`vali` = ?p3, `nota` = ?p4".
    set += fmt::format("{}{} = ?p{}", set.empty() ? "" : ", ", *col, bound.size());
    bound.push_back(v);
  }
  // The condition stands last in the text but still refers to the first three bound values, since
  // placeholders go by number.
  auto r = server_exec(*server_, "update " + *table + " set " + set + " where " + kWhere, bound);
  if (!r) return r.error();
  // True is answered only after the commit succeeds; a failed commit is returned as an error
  // although the update itself ran.
  auto c = server_exec(*server_, "commit", {});
  if (!c) return c.error();
  return true;
}

}  // namespace trans
