#include "runtime/odbc/parameters.h"

#include <fmt/format.h>

namespace rt::odbc {
namespace {

bool name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }

Error syntax(std::string_view what, size_t pos, std::string_view sql) {
  return Error(err::kSyntax, fmt::format("{} at position {} of \"{}\"", what, pos + 1, sql));
}

}  // namespace

Result<ParsedStatement> parse_parameters(std::string_view sql) {
  ParsedStatement out;
  out.text.reserve(sql.size());
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      // The server's quoting: a doubled quote or (outside back quotes) a backslash escapes.
      size_t start = i;
      out.text += c;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = sql[i];
        if (d == '\\' && c != '`' && i + 1 < n) {
          out.text.append(sql.substr(i, 2));
          i += 2;
          continue;
        }
        out.text += d;
        ++i;
        if (d == c) {
          if (i < n && sql[i] == c) {
            out.text += c;
            ++i;
            continue;
          }
          closed = true;
          break;
        }
      }
      if (!closed) return syntax("Unterminated quoted text", start, sql);
      continue;
    }
    if (c == '#' ||
        (c == '-' && i + 2 < n && sql[i + 1] == '-' && (sql[i + 2] == ' ' || sql[i + 2] == '\t'))) {
      size_t e = sql.find('\n', i);
      if (e == std::string_view::npos) e = n;
      out.text.append(sql.substr(i, e - i));
      i = e;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t e = sql.find("*/", i + 2);
      if (e == std::string_view::npos) return syntax("Unterminated comment", i, sql);
      out.text.append(sql.substr(i, e + 2 - i));
      i = e + 2;
      continue;
    }
    if (c == '?') {
      size_t b = i + 1;
      if (b >= n || !name_start(sql[b])) return syntax("Parameter without a name", i, sql);
      size_t e = b;
      while (e < n && name_char(sql[e])) ++e;
      // "m.name" and "o.prop": one qualifier, then the name.
      if (e + 1 < n && sql[e] == '.' && name_start(sql[e + 1])) {
        e += 1;
        while (e < n && name_char(sql[e])) ++e;
      }
      out.names.emplace_back(sql.substr(b, e - b));
      out.text += '?';
      i = e;
      continue;
    }
    out.text += c;
    ++i;
  }
  return out;
}

}  // namespace rt::odbc
