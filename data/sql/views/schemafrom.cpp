/*
 * Builds a schema text, "name type" items joined by commas, either from the columns of a grid or
 * from the fields of a stored view. The array form of schemafrom only unpacks its arrays and calls
 * the vector form, which treats each column by its source: a type given in brackets, a calculated
 * expression, or a field looked up in the catalogue. One column that cannot be resolved makes the
 * whole result empty, so callers never get a partial schema. schemafrom_view takes its types from
 * the container instead and reports bad names and unreadable containers as errors.
 */
#include "data/sql/views/schemafrom.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "data/sql/statement_text/catalogue_names.h"
#include "data/sql/statement_text/gali.h"
#include "data/sql/statement_text/names.h"
#include "runtime/dbc/container.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool calculated(std::string_view element) {
  const std::string e = trimmed(element);
  return e == "<>" || starts_with(e, "<[");
}

// An empty table name and dflows pass without being in the catalogue.
bool known_source(const Vztru& catalogue, std::string_view source) {
  const std::string table = trimmed(gali(trimmed(source)));
  return table.empty() || rt::ascii_iequal(table, "dflows") ||
         catalogue.get(rt::ascii_upper(table)) != nullptr;
}

// The type of `cast(<expr> as <type>)`: the text after "as " through the first ")" when the
// type has its own parentheses ("n(12,2)"), else up to the cast's closing one ("D").
std::optional<std::string> cast_type(std::string_view expr) {
  // Lower-casing ASCII keeps the length, so positions found in `lower` hold in `expr`, from which
  // the type is cut in its own case.
  const std::string lower = rt::ascii_lower(expr);
  const size_t cast = lower.find("cast(");
  if (cast == std::string::npos) return std::nullopt;
  const size_t as = lower.find("as ", cast);
  if (as == std::string::npos) return std::nullopt;
  const size_t from = as + 3;
  const size_t close = expr.find(')', from);
  const size_t open = expr.find('(', from);
  if (close == std::string::npos) return trimmed(expr.substr(from));
  if (open != std::string::npos && open < close)
    return trimmed(expr.substr(from, close + 1 - from));
  return trimmed(expr.substr(from, close - from));
}

// The catalogue's item of a field: by the table behind the alias, else by server alias.
std::optional<std::string> described(const Vztru& catalogue, std::string_view source,
                                     std::string_view field) {
  const std::string f = rt::ascii_upper(trimmed(field));
  if (!is_plain_name(f)) return std::nullopt;
  const std::string key = rt::ascii_upper(trimmed(gali(trimmed(source))));
  // Once the table is known its answer is final; the lookup by server alias serves only sources
  // whose table the catalogue does not have.
  if (catalogue.get(key) != nullptr) {
    if (auto d = catalogue.sch1(key, f)) return *d;
    return std::nullopt;
  }
  if (auto d = catalogue.sch1(rt::ascii_lower(trimmed(source)), f)) return *d;
  return std::nullopt;
}

// A stored view type cut as the schema wants it: from the letter before the first "(" to
// the first ")", or the last character when the text has no parentheses.
std::string stored_type(std::string_view type) {
  const size_t open = type.find('(');
  const size_t close = open == std::string_view::npos ? open : type.find(')', open);
  // For "C(10)" open is 1 and close 4, so five characters are taken from position 0.
  if (open != std::string_view::npos && open > 0 && close != std::string_view::npos)
    return std::string(type.substr(open - 1, close - open + 2));
  // `type` must not be empty, or size() - 1 would wrap round and substr throw; schemafrom_view
  // returns before calling with an empty type.
  return std::string(type.substr(type.size() - 1));
}

std::string text_at(const rt::Array& a, size_t row, size_t col) {
  // Rows and columns count from 1. The max lets column 1 through for an array that reports no
  // columns; a cell outside the array, like one that is not text, reads as empty.
  if (row > a.rows() || col > std::max<size_t>(a.cols(), 1)) return {};
  const rt::Value& v = a.two_dimensional() ? a.at(row, col) : a.at(row);
  return v.is_text() ? v.text() : std::string();
}

}  // namespace

std::string schemafrom(const Vztru& catalogue, const rt::Array& columns, const rt::Array& sources,
                       std::string_view grsource, std::string_view options) {
  std::vector<GridColumn> cols;
  for (size_t r = 1; r <= columns.rows(); ++r)
    cols.push_back({text_at(columns, r, 1), text_at(columns, r, 2), text_at(columns, r, 3)});
  std::vector<std::string> tables;
  // A two-dimensional list holds the table in its second column, a plain one in the element
  // itself.
  const size_t table_col = sources.two_dimensional() ? 2 : 1;
  for (size_t r = 1; r <= sources.rows(); ++r) tables.push_back(text_at(sources, r, table_col));
  GridSchemaOptions o;
  o.grsource = std::string(grsource);
  o.a3 = rt::ascii_lower(options).find("/a3") != std::string::npos;
  return schemafrom(catalogue, cols, tables, o);
}

std::string schemafrom(const Vztru& catalogue, const std::vector<GridColumn>& columns,
                       const std::vector<std::string>& sources, const GridSchemaOptions& options) {
  const bool any_calculated = std::any_of(columns.begin(), columns.end(), [](const auto& c) {
    return calculated(c.source) || calculated(c.expr) || calculated(c.name);
  });
  // One calculated column is enough to skip this check of the sources. Catalogue columns must
  // still be found one by one in the loop below.
  if (!any_calculated) {
    for (const std::string& s : sources) {
      if (!known_source(catalogue, s)) return {};
    }
  }
  std::string out;
  for (const GridColumn& c : columns) {
    std::string source = trimmed(c.source);
    if (source.empty()) source = trimmed(options.grsource);
    const std::string name = trimmed(c.name);
    std::string item;
    // This test has to come before the one for a plain "<", which would match as well. A source
    // "<[C(10)]" with the name "qty" has its "]" at 7, so five characters from 2 are taken and the
    // item is "qty C(10)".
    if (starts_with(source, "<[")) {
      const size_t close = source.find(']');
      if (close == std::string::npos) return {};
      item = name + " " + trimmed(std::string_view(source).substr(2, close - 2));
    } else if (starts_with(source, "<")) {
      if (auto type = cast_type(c.expr))
        item = name + " " + *type;
      else
        item = trimmed(c.expr) + " x(10)";
    } else {
      auto d = described(catalogue, source, c.expr);
      if (!d) return {};
      item = *d;
      // With /a3 a column named differently from its field keeps the type but takes its own name:
      // "artnr N(6)" under the name "art" becomes "art N(6)". A difference in case alone does not
      // count.
      if (options.a3 && !name.empty() && !rt::ascii_iequal(name, trimmed(c.expr))) {
        const size_t blank = item.find_first_of(" \t");
        item = name + (blank == std::string::npos ? "" : item.substr(blank));
      }
    }
    if (!out.empty()) out += ',';
    out += item;
  }
  return out;
}

rt::Result<std::string> schemafrom_view(std::string_view data_folder, std::string_view dbc,
                                        std::string_view view) {
  // Both names are checked before the path is put together, so a bad one ends as a syntax error
  // without any file being read.
  if (!is_plain_name(dbc)) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("schemafrom: container name \"{}\" is not a name", dbc));
  }
  if (!is_plain_name(view)) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("schemafrom: view name \"{}\" is not a name", view));
  }
  std::string path(data_folder);
  // An empty folder gets no slash, which would turn the relative path into one from the root.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += std::string(dbc) + ".dbc";
  auto cat = rt::dbc::read(path);
  if (!cat) return cat.error();
  const rt::dbc::ViewEntry* v = cat->view(view);
  // A view the container lacks gives an empty text, not an error.
  if (v == nullptr) return std::string();
  std::string out;
  for (const rt::dbc::ViewField& f : v->fields) {
    const std::string type = trimmed(f.data_type);
    // A single field without a type empties the whole result.
    if (type.empty()) return std::string();
    if (!out.empty()) out += ',';
    out += f.name + " " + stored_type(type);
  }
  return out;
}

}  // namespace sql
