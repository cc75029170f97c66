#include "runtime/sql/lexer.h"

#include <fmt/format.h>

#include <cctype>

namespace rt::sql {
namespace {

bool is_word_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool is_word_char(char c) {
  return is_word_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Error syntax(std::string_view statement, size_t pos, std::string_view what) {
  return Error(err::kSyntax, fmt::format("SQL syntax error at position {}: {} in \"{}\"", pos + 1,
                                         what, statement));
}

}  // namespace

Result<std::vector<Token>> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
      // A trailing ';' (and the platform's line continuation) carry no meaning here.
      ++i;
      continue;
    }
    const size_t start = i;
    if (is_word_start(c)) {
      while (i < n && is_word_char(s[i])) ++i;
      out.push_back({TokenKind::Word, std::string(s.substr(start, i - start)), start});
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i < n && s[i] == '.' &&
          !(i + 1 < n && std::isalpha(static_cast<unsigned char>(s[i + 1])))) {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      out.push_back({TokenKind::Number, std::string(s.substr(start, i - start)), start});
      continue;
    }
    if (c == '\'' || c == '"' || c == '[') {
      // '[' opens a text only where a value may stand; after a name it is an array index,
      // which SQL statements of the application do not use.
      const char close = c == '[' ? ']' : c;
      const size_t end = s.find(close, i + 1);
      if (end == std::string_view::npos) return syntax(s, start, "unterminated text");
      out.push_back({TokenKind::Text, std::string(s.substr(i + 1, end - i - 1)), start});
      i = end + 1;
      continue;
    }
    if (c == '?') {
      ++i;
      size_t ws = i;
      while (i < n && (is_word_char(s[i]) || s[i] == '.')) ++i;
      std::string name = lower(s.substr(ws, i - ws));
      if (name.rfind("m.", 0) == 0) name.erase(0, 2);
      if (name.empty() || name.find('.') != std::string::npos)
        return syntax(s, start, "parameter name expected after '?'");
      out.push_back({TokenKind::Param, std::move(name), start});
      continue;
    }
    if (c == '{') {
      const size_t end = s.find('}', i + 1);
      if (end == std::string_view::npos) return syntax(s, start, "unterminated date");
      std::string inside(s.substr(i + 1, end - i - 1));
      size_t a = inside.find_first_not_of(" ");
      inside = a == std::string::npos ? std::string() : inside.substr(a);
      while (!inside.empty() && inside.back() == ' ') inside.pop_back();
      if (inside == "//" || inside == "/:" || inside == "--" || inside == "..") inside.clear();
      out.push_back({TokenKind::Date, std::move(inside), start});
      i = end + 1;
      continue;
    }
    if (c == '.') {
      const size_t end = s.find('.', i + 1);
      if (end != std::string_view::npos && end > i + 1) {
        const std::string word = lower(s.substr(i + 1, end - i - 1));
        Token t{TokenKind::Logical, {}, start};
        if (word == "t" || word == "y") {
          t.text = "T";
        } else if (word == "f" || word == "n") {
          t.text = "F";
        } else if (word == "null") {
          t.kind = TokenKind::Null;
        } else if (word == "and" || word == "or" || word == "not") {
          t.kind = TokenKind::Word;
          t.text = word;
        } else {
          t.kind = TokenKind::End;
        }
        if (t.kind != TokenKind::End) {
          out.push_back(std::move(t));
          i = end + 1;
          continue;
        }
      }
      out.push_back({TokenKind::Symbol, ".", start});
      ++i;
      continue;
    }
    static constexpr std::string_view kTwo[] = {"==", "<>", "!=", "<=", ">=", "->", "**", "||"};
    bool two = false;
    for (std::string_view t : kTwo) {
      if (s.substr(i, 2) == t) {
        out.push_back({TokenKind::Symbol, std::string(t), start});
        i += 2;
        two = true;
        break;
      }
    }
    if (two) continue;
    static constexpr std::string_view kOne = "=<>#!$+-*/%^(),";
    if (kOne.find(c) != std::string_view::npos) {
      out.push_back({TokenKind::Symbol, std::string(1, c), start});
      ++i;
      continue;
    }
    return syntax(s, start, fmt::format("unexpected character '{}'", c));
  }
  out.push_back({TokenKind::End, {}, n});
  return out;
}

}  // namespace rt::sql
