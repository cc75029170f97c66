/*
 * Turns a name into text fit for a statement, or refuses it. backquoted strips quotes already
 * there, checks the bare name and quotes it anew; checked_name gives the name back unquoted. Both
 * rest on is_qualified_name, which puts the parts between points through is_plain_name.
 */
#include "data/sql/statement_text/names.h"

#include <fmt/format.h>

namespace sql {

namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '-';
}

// `a`.`b` and `a` are taken without their backquotes.
std::string unquoted(std::string_view name) {
  std::string out;
  // Only a leading backquote starts the stripping; in a`b the quote stays and the name check then
  // refuses it.
  if (name.empty() || name.front() != '`') return std::string(name);
  for (char c : name)
    if (c != '`') out += c;
  return out;
}

}  // namespace

bool is_plain_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!name_char(c)) return false;
  return true;
}

bool is_qualified_name(std::string_view name) {
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    // On the last part dot is npos, and npos - start still reaches past the end, so substr takes
    // the rest. An empty part fails, as in "a..b" or "a.".
    if (!is_plain_name(name.substr(start, dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

rt::Result<std::string> backquoted(std::string_view name) {
  const std::string bare = unquoted(name);
  if (!is_qualified_name(bare))
    return rt::Error(rt::err::kSyntax, fmt::format("\"{}\" is not a table or column name", name));
  std::string out = "`";
  for (char c : bare) out += c == '.' ? std::string("`.`") : std::string(1, c);
  return out + "`";
}

rt::Result<std::string> checked_name(std::string_view name, std::string_view what) {
  if (!is_qualified_name(name))
    return rt::Error(rt::err::kSyntax, fmt::format("{} \"{}\" is not a name", what, name));
  return std::string(name);
}

}  // namespace sql
