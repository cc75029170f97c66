/*
 * Finds the name to show for a document's source, destination or stock place by choosing an alias
 * from the kind and, for some kinds, from the header's td. The functions only read current rows,
 * so the caller must have the tables positioned beforehand. field_of keeps a missing row apart
 * from a blank field, and header_td and xlopa depend on that difference; name_of drops it and
 * gives an empty text for both.
 */
#include "data/documents/place_names.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

// `field` of the current row of `alias`; none when the alias is not open or at its end.
rt::Result<std::optional<std::string>> field_of(rt::Session& s, std::string_view alias,
                                                std::string_view field) {
  rt::WorkArea* w = s.area(alias);
  if (!w || w->eof() || w->bof()) return std::optional<std::string>();
  auto v = w->value(field);
  if (!v) {
    // The error keeps its number and gains the alias and table, since the same field name is read
    // from several aliases.
    return rt::Error(v.error().number,
                     fmt::format("{} ({}): {}", alias, w->dbf(), v.error().message));
  }
  if (!v->is_text()) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{} ({}): field {} is not a text", alias, w->dbf(), field));
  }
  std::string t = v->text();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return std::optional<std::string>(std::move(t));
}

rt::Result<std::string> name_of(rt::Session& s, std::string_view alias, std::string_view field) {
  auto f = field_of(s, alias, field);
  if (!f) return f.error();
  return f->value_or(std::string());
}

// The header's td, trimmed and lower case; none without a header row.
rt::Result<std::optional<std::string>> header_td(rt::Session& s) {
  auto td = field_of(s, "fisdoc", "td");
  if (!td) return td.error();
  // No header row is passed on as no value and must not become a blank td, because by_td takes a
  // blank td as the sign to read the place alias.
  if (!*td) return td;
  return std::optional<std::string>(rt::ascii_lower(rt::trim_blanks(**td)));
}

// The name by the header's td: `letter` gives the partner alias, blank the place alias.
rt::Result<std::string> by_td(rt::Session& s, std::string_view letter, std::string_view partner,
                              std::string_view place) {
  auto td = header_td(s);
  if (!td) return td.error();
  if (!*td) return std::string();
  if (**td == letter) return name_of(s, partner, "denu");
  if ((*td)->empty()) return name_of(s, place, "lopa");
  return std::string();
}

}  // namespace

rt::Result<std::string> fdela(rt::Session& s, std::string_view kind) {
  const std::string k = rt::ascii_lower(rt::trim_blanks(kind));
  if (k == "re" || k == "rp") return name_of(s, "fur", "denu");
  if (k == "tsi" || k == "tri" || k == "tsb") return name_of(s, "lopas", "lopa");
  if (k == "ti") return by_td(s, "f", "fur", "lopaes");
  return std::string();
}

rt::Result<std::string> fla(rt::Session& s, std::string_view kind) {
  const std::string k = rt::ascii_lower(rt::trim_blanks(kind));
  if (k == "co") return name_of(s, "scoco", "denu");
  if (k == "va") return name_of(s, "cli", "denu");
  // tso, tro and tsk match as prefixes, so "tso1" is served too, while plain ts must match
  // exactly; otherwise tsi and tsb would get a destination here.
  if (k == "ts" || k.starts_with("tso") || k.starts_with("tro") || k.starts_with("tsk")) {
    return by_td(s, "c", "tdcli", "lopad");
  }
  if (k == "to") return by_td(s, "c", "cli", "lopaed");
  return std::string();
}

rt::Result<std::string> xlopa(rt::Session& s, std::string_view type, const rt::Decimal& code) {
  const std::string t = rt::ascii_lower(rt::trim_blanks(type));
  rt::Result<std::optional<std::string>> name = std::optional<std::string>();
  if (t == "s") name = field_of(s, "sfur", "denu");
  if (t == "f") name = field_of(s, "dfur", "denu");
  if (t == "c") name = field_of(s, "dcli", "denu");
  if (t.empty()) name = field_of(s, "lopa", "lopa");
  if (!name) return name.error();
  // A row that exists but has a blank name returns the empty text; the bracketed form is only for
  // a missing row or an unknown type. Type "c" with code 12 then gives "[C12]".
  if (*name) return std::move(**name);
  return fmt::format("[{}{}]", rt::ascii_upper(t), code.to_string(0));
}

}  // namespace data
