/*
 * Turns an index tag expression into its FOR condition and a list of key columns, and writes that
 * list as server key text. The DB_INDEX constructor cuts off the FOR clause, takes off an outer
 * alltrim, splits at "+" and hands each part to column_of, which strips the calls it knows. The
 * helpers pass views into descr, and the text is copied only when a column or the condition is
 * stored.
 */
#include "lib/structures/index_description.h"

#include <charconv>
#include <optional>

#include "lib/structures/structure_description.h"
#include "runtime/value/ascii.h"

namespace lib {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the word "for" that opens the FOR clause starts, or npos.
size_t for_clause(std::string_view e) {
  // The limit leaves room for the blank that must follow the word, so a "for" at the very end
  // opens no clause.
  for (size_t i = 0; i + 3 < e.size(); ++i) {
    if (!rt::ascii_iequal(e.substr(i, 3), "for") || !is_blank(e[i + 3])) continue;
    if (i > 0 && name_char(e[i - 1])) continue;
    return i;
  }
  return std::string_view::npos;
}

// A part that is one call "name(args)" whose closing parenthesis ends the part.
struct Call {
  std::string fn;  // lower case
  std::string_view args;
};

std::optional<Call> whole_call(std::string_view part) {
  const size_t open = part.find('(');
  if (open == std::string_view::npos || part.empty() || part.back() != ')') return std::nullopt;
  int depth = 0;
  for (size_t i = open; i < part.size(); ++i) {
    if (part[i] == '(') ++depth;
    // In "allt(a)+allt(b)" the depth is back to 0 at the first ")", before the end, so the part is
    // not one whole call.
    if (part[i] == ')' && --depth == 0 && i + 1 != part.size()) return std::nullopt;
  }
  return Call{rt::ascii_lower(trim(part.substr(0, open))),
              part.substr(open + 1, part.size() - open - 2)};
}

// Whether `fn` names `full`, written in full or cut to at least four letters (str: three).
bool names(std::string_view fn, std::string_view full) {
  // "uppe" and "upper" match "upper", but "upp" and "uppercase" do not.
  const size_t least = full.size() < 4 ? full.size() : 4;
  return fn.size() >= least && fn.size() <= full.size() && full.substr(0, fn.size()) == fn;
}

// The pieces of `e` between the separators `sep` that stand outside parentheses, trimmed:
// the arguments of a call (",") or the parts of a key expression ("+").
std::vector<std::string_view> split_outside_parens(std::string_view e, char sep) {
  std::vector<std::string_view> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '(') ++depth;
    if (e[i] == ')') --depth;
    if (e[i] == sep && depth == 0) {
      out.push_back(trim(e.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(trim(e.substr(start)));
  return out;
}

DB_INDEX_FIELD column_of(std::string_view part) {
  char mark = 0;
  if (auto c = whole_call(part)) {
    if (names(c->fn, "upper")) {
      mark = 'C';
      part = trim(c->args);
    } else if (names(c->fn, "dtos")) {
      mark = 'D';
      part = trim(c->args);
    }
  }
  // Looks again because the unwrapped argument may itself be a call: uppe(left(nume,3)) gives nume
  // with mark C and width 3.
  if (auto c = whole_call(part)) {
    const auto args = split_outside_parens(c->args, ',');
    if (names(c->fn, "left") && args.size() == 2) {
      // Stays 0 when the second argument does not start with a number.
      int w = 0;
      const std::string_view n = args[1];
      std::from_chars(n.data(), n.data() + n.size(), w);
      return DB_INDEX_FIELD(std::string(args[0]), w, 'C');
    }
    if (names(c->fn, "str")) return DB_INDEX_FIELD(std::string(args[0]), 0, 'N');
  }
  return DB_INDEX_FIELD(std::string(part), 0, mark);
}

}  // namespace

// autoinc is worked out from the member name, since n has been moved from by then.
DB_INDEX_FIELD::DB_INDEX_FIELD(std::string n, int width, char m)
    : name(std::move(n)), w(width), mark(m), autoinc(is_autoinc_name(name)) {}

DB_INDEX::DB_INDEX(std::string n, std::string expression, bool primary)
    : name(std::move(n)), descr(std::move(expression)), pkey(primary) {
  std::string_view e = trim(descr);
  if (const size_t f = for_clause(e); f != std::string_view::npos) {
    // Skips "for" and the one blank that for_clause made sure of.
    for_ = std::string(trim(e.substr(f + 4)));
    e = trim(e.substr(0, f));
  }
  if (auto c = whole_call(e); c && names(c->fn, "alltrim")) e = trim(c->args);
  for (std::string_view part : split_outside_parens(e, '+')) {
    if (part.empty()) continue;
    DB_INDEX_FIELD col = column_of(part);
    // The first use of a name wins. Names are compared with their case, so "No" and "no" are two
    // columns.
    if (!find(col.name)) columns.push_back(std::move(col));
  }
}

const DB_INDEX_FIELD* DB_INDEX::find(std::string_view column) const {
  for (const auto& c : columns) {
    if (c.name == column) return &c;
  }
  return nullptr;
}

std::string DB_INDEX::descr_sql() const {
  std::string out = "(";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    out += columns[i].name;
    if (columns[i].mark == 'C' && columns[i].w > 0)
      out += "(" + std::to_string(columns[i].w) + ") ";
  }
  return out + ")";
}

}  // namespace lib
