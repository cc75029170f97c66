/*
 * Turns the static table definitions into the structure that holds under one profile. The readers
 * walk a definition's list in order, drop the entries whose When fails in holds, and fill in what
 * depends on the firm: widths in field lists, macros in tags. Failures travel two ways: a bad
 * width placeholder throws rt::Exception out of cstru, while an unknown key macro comes back as an
 * error result from tags_of.
 */
#include "data/sql/data_model/table_def.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace sql {

bool holds(When when, const Profile& p) {
  switch (when) {
    case When::always:
      return true;
    case When::server:
      return p.server;
    case When::local:
      return !p.server;
    case When::variant_ia:
      return rt::ascii_iequal(p.variant, "ia");
    case When::variant_ik:
      return rt::ascii_iequal(p.variant, "ik");
    case When::tranuser:
      return p.tranuser;
    case When::mobilscan:
      return p.mobilscan;
    case When::datacreat:
      return p.datacreat;
    case When::ecodart:
      return p.ecodart;
    case When::codbarsdb:
      return p.codbarsdb;
    case When::surubdb:
      return p.surubdb;
    case When::fifo:
      // An unset issue order counts as FIFO. Any other text than these two meets neither fifo nor
      // lifo, so entries under both conditions are left out.
      return p.dges.empty() || rt::ascii_iequal(p.dges, "FIFO");
    case When::lifo:
      return rt::ascii_iequal(p.dges, "LIFO");
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new one has no case.
  return false;
}

bool present(const TableDef& table, const Profile& profile) { return holds(table.when, profile); }

namespace {

// Replaces every `{word}` of the field-list text by the width the profile gives it.
std::string widths(std::string_view items, const Profile& p) {
  std::string out;
  out.reserve(items.size());
  size_t i = 0;
  while (i < items.size()) {
    if (items[i] != '{') {
      out += items[i++];
      continue;
    }
    const size_t close = items.find('}', i);
    if (close == std::string_view::npos) {
      throw rt::Exception(rt::err::kSyntax, fmt::format("field list: unclosed {{ in {}", items));
    }
    // The check for a missing brace must come first, or this length would be computed from npos.
    // For `{lotwi}` at i = 0, close is 6 and the word is the 5 characters from 1.
    const std::string_view word = items.substr(i + 1, close - i - 1);
    if (word == "prun") {
      // Width and decimals together, so `N({prun})` becomes `N(14.4)`.
      out += p.bravon ? "18.8" : "14.4";
    } else if (word == "lotwi") {
      out += std::to_string(p.lotwi);
    } else if (word == "kind") {
      out += p.server ? "2" : "3";
    } else {
      throw rt::Exception(rt::err::kSyntax,
                          fmt::format("field list: unknown width placeholder {{{}}}", word));
    }
    i = close + 1;
  }
  return out;
}

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string cstru(const TableDef& table, const Profile& profile) {
  std::string out;
  for (const FieldGroup& g : table.fields) {
    if (!holds(g.when, profile)) continue;
    // Tested on the text so far, not on the group's index, so a skipped first group leaves no
    // leading comma.
    if (!out.empty()) out += ", ";
    out += widths(g.items, profile);
  }
  return out;
}

// Macro text is appended without being scanned again, so an `&` inside a value stays as it is. In
// `&tk+no` the name ends at `+`, giving `tk`.
rt::Result<std::string> expand_macros(std::string_view text, const MacroLookup& macros,
                                      std::string_view what) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && name_char(text[end])) ++end;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    // Calling an empty std::function would throw, so a missing lookup is treated like an unknown
    // macro.
    const std::string value = macros ? macros(name) : std::string();
    if (value.empty()) {
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("{}: key macro &{} is not known", what, name));
    }
    out += value;
    i = end;
  }
  return out;
}

rt::Result<std::vector<Tag>> tags_of(const TableDef& table, const Profile& profile,
                                     const MacroLookup& macros) {
  std::vector<Tag> out;
  for (const TagDef& t : table.tags) {
    // Tested before expansion, so an unknown macro in a tag that does not apply is no error.
    if (!holds(t.when, profile)) continue;
    const std::string what = fmt::format("table {}, tag {}", table.name, t.name);
    auto name = expand_macros(t.name, macros, what);
    if (!name) return name.error();
    auto expr = expand_macros(t.expr, macros, what);
    if (!expr) return expr.error();
    // The FOR condition is copied as written; macros are replaced only in the name and the key
    // expression.
    out.push_back(Tag{*std::move(name), *std::move(expr), std::string(t.for_cond), t.primary,
                      t.descending, t.unique});
  }
  return out;
}

std::vector<ColumnDef> columns_of(const TableDef& table, const Profile& profile) {
  std::vector<ColumnDef> out;
  for (const ColumnDef& c : table.columns) {
    // The copies still hold string views into the definition's text, which must outlive them.
    if (holds(c.when, profile)) out.push_back(c);
  }
  return out;
}

const TableDef* find_table(const std::vector<TableDef>& tables, std::string_view name) {
  for (const TableDef& t : tables) {
    // The pointer refers into the caller's vector and is valid only while that vector lives
    // unchanged; the first match wins.
    if (rt::ascii_iequal(t.name, name)) return &t;
  }
  return nullptr;
}

}  // namespace sql
