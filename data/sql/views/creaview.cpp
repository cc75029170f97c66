/*
 * Adds a remote view to a container file when no view of that name is there yet. The form that
 * takes a connection looks in the container first; if the view is missing, it runs the query once
 * for its columns and hands the completed spec to the form that takes only a path. That form
 * checks the names, turns columns and logical fields into typed view fields, and then creates the
 * container or puts the view into it.
 */
#include "data/sql/views/creaview.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "data/sql/statement_text/catalogue_names.h"
#include "data/sql/statement_text/names.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/statement.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

rt::Error not_a_name(std::string_view what, std::string_view view, std::string_view text) {
  return rt::Error(rt::err::kSyntax,
                   fmt::format("creaview {}: {} \"{}\" is not a name", view, what, text));
}

// The logical fields the spec names, checked.
rt::Result<std::vector<std::string>> logical_names(const ViewSpec& spec, const Vztru* catalogue,
                                                   bool& from_catalogue) {
  const std::string text = trimmed(spec.logicals);
  // The first character decides: "FISDOC" is looked up in the catalogue, "tampon,vali" is split as
  // a list. An empty text takes the list path and gives no names.
  from_catalogue = !text.empty() && text.front() >= 'A' && text.front() <= 'Z';
  std::vector<std::string> names;
  if (from_catalogue) {
    const VZ_ACTSTRU* table = catalogue ? catalogue->get(text) : nullptr;
    if (table == nullptr) {
      return rt::Error(
          rt::err::kFileNotFound,
          fmt::format("creaview {}: table {} is not in the structure catalogue", spec.view, text));
    }
    names = clogicals(*table);
  } else {
    size_t start = 0;
    // The bound includes the text's size, so a trailing comma needs no special case: for "a,"
    // start becomes 2, the empty piece is skipped and start moves to 3, which ends the loop.
    while (start <= text.size()) {
      size_t comma = text.find(',', start);
      if (comma == std::string::npos) comma = text.size();
      std::string name = trimmed(std::string_view(text).substr(start, comma - start));
      if (!name.empty()) names.push_back(std::move(name));
      start = comma + 1;
    }
  }
  for (const std::string& n : names) {
    if (!is_plain_name(n)) return not_a_name("logical field", spec.view, n);
  }
  return names;
}

rt::dbc::ViewField typed_field(std::string name, std::string type) {
  rt::dbc::ViewField f;
  f.name = std::move(name);
  f.data_type = std::move(type);
  return f;
}

// Ignores case, because the server may spell a column NRDO where the list has nrdo.
bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return rt::ascii_iequal(n, name); });
}

}  // namespace

std::string view_type_text(const rt::odbc::Column& column) {
  // Relies on the enumerator's value being the type letter itself, so a Numeric column of width 14
  // with 4 decimals gives N(14,4) and a Date gives D.
  const char letter = static_cast<char>(column.type);
  switch (column.type) {
    case rt::Type::Character:
    case rt::Type::Varchar:
    case rt::Type::Varbinary:
      return fmt::format("{}({})", letter, column.width);
    case rt::Type::Numeric:
    case rt::Type::Float:
      return fmt::format("{}({},{})", letter, column.width, column.decimals);
    default:
      return std::string(1, letter);
  }
}

std::vector<std::string> clogicals(const VZ_ACTSTRU& table) {
  std::vector<std::string> names;
  for (const lib::DB_FIELD& f : table.fields.fields()) {
    if (f.ftype == 'L') names.push_back(rt::ascii_lower(f.name));
  }
  return names;
}

rt::Result<bool> creaview(const std::string& dbc_path, const ViewSpec& spec,
                          const Vztru* catalogue) {
  const std::string view = trimmed(spec.view);
  const std::string connection = trimmed(spec.connection);
  // The names are checked before the container is looked at, so a faulty spec is an error here
  // even when the view exists already.
  if (!is_plain_name(view)) return not_a_name("view", view, spec.view);
  if (!is_plain_name(connection)) return not_a_name("connection", view, spec.connection);
  bool from_catalogue = false;
  auto logicals = logical_names(spec, catalogue, from_catalogue);
  if (!logicals) return logicals.error();

  std::vector<rt::dbc::ViewField> fields;
  if (spec.columns.empty()) {
    // With no columns known only the flags can be typed; an empty logical list then stores a view
    // without fields.
    for (const std::string& n : *logicals) fields.push_back(typed_field(n, "L"));
  } else {
    for (const rt::odbc::Column& c : spec.columns) {
      if (!is_plain_name(c.name)) return not_a_name("column", view, c.name);
      const bool logical = listed(*logicals, c.name);
      // A listed name becomes L whatever type the server reported for it.
      fields.push_back(typed_field(rt::ascii_lower(c.name), logical ? "L" : view_type_text(c)));
    }
    // The loop above goes over columns, not names, so a listed name that matches no column would
    // otherwise be dropped unnoticed.
    if (!from_catalogue) {
      for (const std::string& n : *logicals) {
        const bool found = std::any_of(spec.columns.begin(), spec.columns.end(),
                                       [&](const auto& c) { return rt::ascii_iequal(c.name, n); });
        if (!found) {
          return rt::Error(
              rt::err::kFieldNotFound,
              fmt::format("creaview {}: logical field {} is not a column of its query", view, n));
        }
      }
    }
  }

  rt::dbc::ViewEntry entry;
  entry.name = view;
  entry.sql = std::string(spec.sql);
  entry.remote = true;
  entry.connection = connection;
  entry.share_connection = true;
  entry.fields = std::move(fields);
  std::error_code ec;
  if (!std::filesystem::exists(dbc_path, ec)) {
    rt::dbc::Catalogue cat;
    cat.views.push_back(std::move(entry));
    if (rt::Status s = rt::dbc::create(dbc_path, cat); !s) return s.error();
    return true;
  }
  auto read = rt::dbc::read(dbc_path);
  if (!read) return read.error();
  if (read->view(view) != nullptr) return false;
  if (rt::Status s = rt::dbc::put_view(dbc_path, entry); !s) return s.error();
  return true;
}

rt::Result<std::vector<rt::odbc::Column>> query_columns(rt::odbc::Connection& connection,
                                                        std::string_view sql) {
  auto st = rt::odbc::Statement::prepare(connection, sql);
  if (!st) return st.error();
  const rt::odbc::ParameterLookup all_null = [](std::string_view) -> std::optional<rt::Value> {
    return rt::Value::null();
  };
  if (rt::Status s = (*st)->execute(all_null); !s) return s.error();
  std::vector<rt::odbc::Column> columns = (*st)->columns();
  (*st)->close_cursor();
  // An empty list must stop here: creaview reads empty columns as not known and would store the
  // logical fields alone.
  if (columns.empty()) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("creaview: the query gives no columns: {}", sql));
  }
  return columns;
}

rt::Result<bool> creaview(rt::odbc::Connection& connection, const std::string& dbc_path,
                          ViewSpec spec, const Vztru* catalogue) {
  if (spec.columns.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(dbc_path, ec)) {
      auto read = rt::dbc::read(dbc_path);
      if (!read) return read.error();
      // Returns before the spec's names are checked, unlike the path form, so an existing view
      // costs one read of the container.
      if (read->view(trimmed(spec.view)) != nullptr) return false;
    }
    auto columns = query_columns(connection, spec.sql);
    if (!columns) return columns.error();
    spec.columns = std::move(columns).value();
  }
  return creaview(dbc_path, spec, catalogue);
}

}  // namespace sql
