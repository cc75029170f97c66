/*
 * Parses the option text part by part into a copy of the window's properties and hands the copy
 * back only when every part was accepted. Bracketed parts go straight to one of three list
 * members; the rest go through assign, which finds the name in kProperties, reads the value as a
 * constant and stores it if its type fits the member. The table is the only route from a name in
 * the text to a member, so a new option needs a row there.
 */
#include "lib/browse/browse_options.h"

#include <fmt/format.h>

#include <optional>
#include <variant>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/decimal.h"

namespace lib {

namespace {

using Member =
    std::variant<std::string BrowseProps::*, bool BrowseProps::*, int64_t BrowseProps::*>;

// Pairs an option name with a pointer to the member it sets; the pointer's type also decides which
// kind of literal is accepted.
struct Property {
  std::string_view name;
  Member member;
};

// The properties an option may set; nothing else of the window is reachable from the text.
constexpr Property kProperties[] = {
    {"fld_list", &BrowseProps::fld_list},
    {"valid_list", &BrowseProps::valid_list},
    {"hlght_list", &BrowseProps::hlght_list},
    {"spn_list", &BrowseProps::spn_list},
    {"hlght_color", &BrowseProps::hlght_color},
    {"valid_color", &BrowseProps::valid_color},
    {"mpoz", &BrowseProps::mpoz},
    {"mrow", &BrowseProps::mrow},
    {"mcol", &BrowseProps::mcol},
    {"fullwidth", &BrowseProps::fullwidth},
    {"userfont", &BrowseProps::userfont},
    {"dfc", &BrowseProps::dfc},
    {"dfb", &BrowseProps::dfb},
    {"dfi", &BrowseProps::dfi},
    {"title", &BrowseProps::title},
    {"nrg_readwh", &BrowseProps::nrg_readwh},
    {"nrg_dbc", &BrowseProps::nrg_dbc},
    {"row_hlght", &BrowseProps::row_hlght},
    {"row_hlghtcolor", &BrowseProps::row_hlghtcolor},
    {"upper_list", &BrowseProps::upper_list},
    {"shrink", &BrowseProps::shrink},
    {"doshrink_autofit", &BrowseProps::doshrink_autofit},
    {"centered", &BrowseProps::centered},
    {"inv_warning", &BrowseProps::inv_warning},
};

// Builds the error for every refusal, so that each message names the offending part.
rt::Error refused(int number, std::string_view what, std::string_view part) {
  return rt::Error(number, fmt::format("{} in optiunile ferestrei: {}", what, part));
}

// A literal value: a logical, a number or a quoted text.
using Literal = std::variant<std::string, bool, rt::Decimal>;

// rgb(r,g,b) of three whole numbers 0..255: the colour number, as the callers write colours.
std::optional<Literal> read_rgb(std::string_view t) {
  // The prefix and the final ")" together mean at least five characters, which keeps size - 5
  // below from wrapping.
  if (t.size() < 4 || !rt::ascii_iequal(t.substr(0, 4), "rgb(") || t.back() != ')') return {};
  std::string_view args = t.substr(4, t.size() - 5);
  int64_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The third argument takes all that is left, so in rgb(1,2,3,4) it is "3,4", which is no
    // number and is refused.
    const size_t comma = i < 2 ? args.find(',') : args.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view a = rt::trim_blanks(args.substr(0, comma));
    long long n = 0;
    auto d = rt::Decimal::parse(a);
    // Comparing the number with its whole value refuses fractions such as 1.5.
    if (a.empty() || !d || !d->try_int64(n) || *d != rt::Decimal(n) || n < 0 || n > 255) {
      return std::nullopt;
    }
    parts[i] = n;
    args = i < 2 ? args.substr(comma + 1) : std::string_view();
  }
  return Literal(rt::Decimal(browse_rgb(static_cast<int>(parts[0]), static_cast<int>(parts[1]),
                                        static_cast<int>(parts[2]))));
}

std::optional<Literal> read_literal(std::string_view t) {
  t = rt::trim_blanks(t);
  if (t.size() == 3 && t.front() == '.' && t.back() == '.') {
    const char c = rt::ascii_lower(t[1]);
    if (c == 't' || c == 'y') return Literal(true);
    if (c == 'f' || c == 'n') return Literal(false);
    return std::nullopt;
  }
  // Two characters are needed so that a lone quote is not taken as both the opening and the
  // closing one.
  if (t.size() >= 2) {
    const char open = t.front();
    const char close = open == '[' ? ']' : open;
    if ((open == '\'' || open == '"' || open == '[') && t.back() == close) {
      const std::string_view inner = t.substr(1, t.size() - 2);
      // A closing mark inside the text refuses it: this stops 'a'+'b' from passing as one string,
      // and means a doubled quote is no escape.
      if (inner.find(close) != std::string_view::npos) return std::nullopt;
      return Literal(std::string(inner));
    }
  }
  if (auto d = rt::Decimal::parse(t); d && !t.empty()) return Literal(*d);
  return read_rgb(t);
}

// The text of a "(...)"-style part, without its brackets.
std::optional<std::string> bracketed(std::string_view part, char close) {
  // The first closing mark ends the list, so a list cannot contain its own closing mark.
  const size_t end = part.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(part.substr(1, end - 1));
}

rt::Status assign(std::string_view part, BrowseProps& p) {
  // Only the first "=" separates name and value, so an expression text such as [a=b] may contain
  // more of them.
  const size_t eq = part.find('=');
  if (eq == std::string_view::npos) return refused(rt::err::kSyntax, "Optiune necunoscuta", part);
  std::string_view name = rt::trim_blanks(part.substr(0, eq));
  const bool dotted = !name.empty() && name.front() == '.';
  // One point is removed, so ".parent.visible" is looked up as "parent.visible" and matches no
  // row.
  if (dotted) name.remove_prefix(1);
  const Property* prop = nullptr;
  for (const Property& q : kProperties) {
    if (rt::ascii_iequal(q.name, name)) prop = &q;
  }
  // Without the point only the field list is a name of the window's scope.
  if (prop == nullptr || (!dotted && prop->name != "fld_list")) {
    return refused(kBrowsePropertyNotFound, "Proprietate necunoscuta", part);
  }
  const std::optional<Literal> value = read_literal(part.substr(eq + 1));
  if (!value) return refused(rt::err::kSyntax, "Valoare care nu e o constanta", part);
  // The lambda is instantiated for each of the three member types and stores the value only when
  // the literal holds the matching kind; otherwise it returns false and the member is untouched.
  const bool fits = std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(p.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (const auto* s = std::get_if<std::string>(&*value)) {
            p.*member = *s;
            return true;
          }
        } else if constexpr (std::is_same_v<T, bool>) {
          if (const auto* b = std::get_if<bool>(&*value)) {
            p.*member = *b;
            return true;
          }
        } else {
          if (const auto* d = std::get_if<rt::Decimal>(&*value)) {
            long long n = 0;
            // Refuses 10.5 as well as numbers beyond 64 bits, rather than storing a rounded value.
            if (!d->try_int64(n) || *d != rt::Decimal(n)) return false;
            p.*member = n;
            return true;
          }
        }
        return false;
      },
      prop->member);
  if (!fits) return refused(rt::err::kDataTypeMismatch, "Valoare de alt tip", part);
  return {};
}

}  // namespace

rt::Status apply_browse_options(std::string_view options, BrowseProps& props) {
  // All parts write to this copy, so a return from inside the loop leaves the caller's properties
  // alone.
  BrowseProps p = props;
  size_t from = 0;
  while (from <= options.size()) {
    // Bars are found before quotes are looked at, so a quoted text cannot contain one.
    size_t bar = options.find('|', from);
    if (bar == std::string_view::npos) bar = options.size();
    const std::string_view part = rt::trim_blanks(options.substr(from, bar - from));
    from = bar + 1;
    if (part.empty()) continue;
    const char first = part.front();
    if (first == '(' || first == '[' || first == '<') {
      const char close = first == '(' ? ')' : first == '[' ? ']' : '>';
      auto list = bracketed(part, close);
      if (!list) return refused(rt::err::kSyntax, "Lista neinchisa", part);
      (first == '(' ? p.fld_list : first == '[' ? p.leave_out : p.valid_list) = std::move(*list);
      continue;
    }
    if (rt::Status s = assign(part, p); !s) return s;
  }
  props = std::move(p);
  return {};
}

}  // namespace lib
