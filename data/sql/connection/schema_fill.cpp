/*
 * Runs a statement on a server connection and loads its first result set into a session cursor,
 * matching result columns to schema fields by position. Whether the cursor already open under the
 * alias can be reused is settled before the statement runs, but it is emptied only after the
 * statement has succeeded. The records are then built in memory, each value converted to its
 * field's type, and appended in one call. From the moment a cursor stands under the alias, every
 * failure goes through one helper that closes it.
 */
#include "data/sql/connection/schema_fill.h"

#include <fmt/format.h>

#include "runtime/dbf/structure.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/remote/parameter_lookup.h"
#include "runtime/session/field_list.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

// An empty optional means "leave the field blank" and comes only from a null for a field that
// takes none. A value that no case converts is returned unchanged, and Table::set() then accepts
// or refuses it.
std::optional<rt::Value> convert(const rt::Value& v, const rt::dbf::FieldSpec& f) {
  if (v.is_null()) return f.nullable ? std::optional<rt::Value>(v) : std::nullopt;
  switch (f.type) {
    case 'L':
      if (v.is_number()) return rt::Value::logical(v.number() != rt::Decimal(0));
      if (v.is_text()) {
        // Upper-casing first lets "t" and ".t." count as true; a text outside the four listed
        // gives false.
        const std::string t = rt::ascii_upper(v.text());
        return rt::Value::logical(t == "1" || t == "T" || t == "Y" || t == ".T.");
      }
      break;
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      if (v.is_text()) {
        // Text that does not parse as a number is stored as 0, not reported as an error.
        if (auto d = rt::Decimal::parse(v.text())) return rt::Value::numeric(*d);
        return rt::Value::numeric(rt::Decimal(0));
      }
      if (v.type() == rt::Type::Logical)
        return rt::Value::numeric(rt::Decimal(v.logical() ? 1 : 0));
      break;
    case 'C':
    case 'V':
    case 'M':
      if (v.is_number()) return rt::Value::character(v.number().to_string());
      break;
    default:
      break;
  }
  return v;
}

// The cursor under the alias can take the rows of `fields` as it is: a cursor of this session
// with no change pending and exactly those columns. The fill then empties it and writes the
// rows into it, keeping its file and the work area whoever shows it holds.
bool refillable(rt::Session& session, std::string_view alias,
                const std::vector<rt::dbf::FieldSpec>& fields) {
  rt::WorkArea* a = session.area(alias);
  // An order, a filter or a tag of its own belongs to the rows it was given: a new cursor.
  if (a == nullptr || !a->is_cursor() || a->has_changes() || !a->order().empty() ||
      !a->filter().empty() || !a->index_files().empty() || !a->relations().empty())
    return false;
  // The schema is built into a full structure so that its record size and field flags can be
  // compared too. A column changed from C(10) to C(12) is enough to need a new cursor.
  auto wanted = rt::dbf::Structure::make(fields, a->table().code_page());
  if (!wanted) return false;
  const auto& have = a->table().structure().fields;
  const auto& want = wanted->fields;
  if (have.size() != want.size() || a->table().structure().record_size != wanted->record_size)
    return false;
  for (size_t i = 0; i < have.size(); ++i) {
    if (!rt::ascii_iequal(have[i].name, want[i].name) || have[i].type != want[i].type ||
        have[i].width != want[i].width || have[i].decimals != want[i].decimals ||
        have[i].flags != want[i].flags)
      return false;
  }
  return true;
}

}  // namespace

rt::Result<size_t> schema_fill(rt::Session& session, rt::odbc::Connection& connection,
                               std::string_view alias, std::string_view statement,
                               std::string_view schema, bool in_place) {
  auto fields = rt::parse_field_list(schema);
  if (!fields) return fields.error();
  const bool refill = in_place && refillable(session, alias, *fields);
  if (!refill && session.used(alias)) (void)session.close(alias);
  const auto drop = [&](rt::Error e) {
    (void)session.close(alias);
    return e;
  };
  auto done = rt::odbc::sqlexec(connection, statement,
                                rt::remote::resolver_lookup(session, session.settings()));
  // Without a refill the alias was closed above and there is nothing to drop. With one, the old
  // cursor still holds the previous rows and must not pass for the new result.
  if (!done) return refill ? drop(done.error()) : done.error();
  rt::WorkArea* area = session.area(alias);
  if (refill) {
    if (rt::Status s = area->zap(); !s) return drop(s.error());
    if (rt::Status s = session.select(area->number()); !s) return drop(s.error());
  } else {
    auto made = session.create_cursor(alias, *fields);
    if (!made) return made.error();
    area = *made;
  }
  rt::WorkArea& a = *area;
  // A statement that returns no result set, such as an UPDATE, leaves the cursor open and empty.
  if (done->result_sets.empty()) return size_t{0};
  const auto& rs = done->result_sets.front();
  rt::dbf::Table& t = a.table();
  // The rows go into the cursor together: one write of them all.
  std::vector<rt::dbf::Record> records;
  records.reserve(rs.rows.size());
  for (size_t r = 0; r < rs.rows.size(); ++r) {
    rt::dbf::Record rec = t.blank();
    // The shorter side sets the limit: with three result columns and two fields the third column
    // is ignored, and with two columns and three fields the third field stays blank.
    for (size_t i = 0; i < rs.rows[r].size() && i < fields->size(); ++i) {
      const auto value = convert(rs.rows[r][i], (*fields)[i]);
      if (!value) continue;
      if (rt::Status s = t.set(rec, i, *value); !s) {
        return drop(rt::Error(s.error().number,
                              fmt::format("Row {} of the result for '{}', field {}: {}", r + 1,
                                          alias, (*fields)[i].name, s.error().message)));
      }
    }
    records.push_back(std::move(rec));
  }
  if (rt::Status s = t.append_all(records); !s) return drop(s.error());
  // The rows were written through the table, so the work area is placed on the first one only now.
  if (rt::Status s = a.go_top(); !s) return drop(s.error());
  return rs.rows.size();
}

}  // namespace sql
