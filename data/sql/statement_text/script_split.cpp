/*
 * Cuts texts at a delimiter. split_script walks the script once and steps over quoted literals
 * whole, split_options cuts at plain matches, and script_delimiter reads from an options text
 * which delimiter to use.
 */
#include "data/sql/statement_text/script_split.h"

#include <fmt/format.h>

namespace sql {

rt::Result<std::vector<std::string>> split_script(std::string_view script,
                                                  std::string_view delimiter) {
  // An empty delimiter would match at each position without moving i, and the loop would not end.
  if (delimiter.empty()) delimiter = ";";
  std::vector<std::string> out;
  size_t start = 0;
  size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\'' || c == '"' || c == '`') {
      const size_t open = i;
      ++i;
      bool closed = false;
      while (i < script.size()) {
        if (script[i] == '\\' && c != '`') {
          // The escaped character is passed over with its backslash. A backslash at the very end
          // puts i beyond the script, which ends the loop with closed still false, so the error
          // returns before i is used again.
          i += 2;
          continue;
        }
        // A doubled quote needs no case of its own: 'it''s' closes after it and opens at once as a
        // second literal.
        if (script[i] == c) {
          closed = true;
          ++i;
          break;
        }
        ++i;
      }
      if (!closed) {
        return rt::Error(rt::err::kSyntax,
                         fmt::format("Script: the text literal opened with {} at position {} is "
                                     "not closed",
                                     c, open + 1));
      }
      continue;
    }
    if (script.substr(i).starts_with(delimiter)) {
      out.emplace_back(script.substr(start, i - start));
      i += delimiter.size();
      start = i;
      continue;
    }
    ++i;
  }
  return out;
}

std::vector<std::string> split_options(std::string_view options, std::string_view delimiter) {
  std::vector<std::string> out;
  if (delimiter.empty()) delimiter = ";";
  size_t start = 0;
  for (size_t at = options.find(delimiter); at != std::string_view::npos;
       at = options.find(delimiter, start)) {
    out.emplace_back(options.substr(start, at - start));
    start = at + delimiter.size();
  }
  out.emplace_back(options.substr(start));
  return out;
}

std::string script_delimiter(std::string_view options) {
  constexpr std::string_view kMarker = "/deli=";
  const size_t at = options.find(kMarker);
  if (at == std::string_view::npos) return ";";
  const size_t from = at + kMarker.size();
  const size_t blank = options.find(' ', from);
  // The value counts only when a space ends it: "/deli=$$ x" gives "$$", but "/deli=$$" gives ";".
  if (blank == std::string_view::npos || blank == from) return ";";
  return std::string(options.substr(from, blank - from));
}

}  // namespace sql
