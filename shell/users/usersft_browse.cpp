/*
 * Builds the title, row filter and option text for browsing one user's document kinds, without
 * opening or showing anything. The name is trimmed and quoted before it enters the filter, and a
 * name that cannot be quoted ends the work with no result.
 */
#include "shell/users/usersft_browse.h"

#include <fmt/format.h>

namespace shell {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A character literal holding `text`, with a delimiter the text does not contain.
std::optional<std::string> literal(std::string_view text) {
  static constexpr std::pair<char, char> kDelimiters[] = {{'"', '"'}, {'\'', '\''}, {'[', ']'}};
  for (const auto& [open, close] : kDelimiters) {
    // Only the closing sign matters, as it would end the literal early: A"B becomes 'A"B' and
    // A"B'C becomes [A"B'C].
    if (text.find(close) == std::string_view::npos) {
      return std::string(1, open) + std::string(text) + close;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<UsersftBrowse> usersft_browse(const Editor& editor, std::string_view name,
                                            int shown_level) {
  const std::string_view user = trim(name);
  const std::optional<std::string> quoted = literal(user);
  if (!quoted) return std::nullopt;
  UsersftBrowse b;
  b.title = fmt::format("[{}]: tranzactii posibile", user);
  b.filter = fmt::format("alltrim(name) == {}", *quoted);
  b.options =
      "(cdetr,cdotr,ulevel,level,ok)|.hlght_list=',cdetr,cdotr,'|.fullwidth=.f.|.shrink=.t."
      "|.dfc='iif(ok,rgb(0,0,0),rgb(122,122,122))'";
  // Without this suffix `ok` is shown like the other columns but not listed as editable.
  if (may_edit_kind_ok(editor, shown_level)) b.options += "|<,ok,>";
  return b;
}

}  // namespace shell
