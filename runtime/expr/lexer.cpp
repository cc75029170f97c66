#include "runtime/expr/lexer.h"

#include <fmt/format.h>

#include <cctype>

#include "runtime/value/ascii.h"

namespace rt::expr {
namespace {

bool ident_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool ident_char(char c) { return ident_start(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

// .T. .F. .Y. .N. .NULL. .AND. .OR. .NOT. starting at i; length 0 when none.
int dotted_word(std::string_view text, size_t i, Tok& kind) {
  static constexpr struct {
    std::string_view word;
    Tok kind;
  } kWords[] = {{".null.", Tok::Null}, {".and.", Tok::And}, {".not.", Tok::Not},
                {".or.", Tok::Or},     {".t.", Tok::True},  {".f.", Tok::False},
                {".y.", Tok::True},    {".n.", Tok::False}};
  for (const auto& w : kWords) {
    if (text.size() - i >= w.word.size() && ascii_lower(text.substr(i, w.word.size())) == w.word) {
      kind = w.kind;
      return static_cast<int>(w.word.size());
    }
  }
  return 0;
}

}  // namespace

std::string describe(std::string_view what, std::string_view text, int pos) {
  return fmt::format("{} in expression \"{}\" at position {}", what, text, pos + 1);
}

Result<std::vector<Token>> tokenize(std::string_view text) {
  std::vector<Token> out;
  auto fail = [&](std::string_view what, size_t pos) {
    return Error(err::kSyntax,
                 describe(fmt::format("Syntax error: {}", what), text, static_cast<int>(pos)));
  };
  auto after_operand = [&] {
    if (out.empty()) return false;
    Tok k = out.back().kind;
    return k == Tok::Ident || k == Tok::RBracket || k == Tok::RParen;
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    int pos = static_cast<int>(i);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    auto push = [&](Tok k, size_t len, std::string t = {}) {
      out.push_back(Token{k, pos, std::move(t)});
      i += len;
    };
    if (digit(c) || (c == '.' && i + 1 < text.size() && digit(text[i + 1]))) {
      size_t j = i;
      while (j < text.size() && digit(text[j])) ++j;
      if (j < text.size() && text[j] == '.') {
        Tok dummy;
        if (j + 1 < text.size() && digit(text[j + 1])) {
          ++j;
          while (j < text.size() && digit(text[j])) ++j;
        } else if (dotted_word(text, j, dummy) == 0 &&
                   !(j + 1 < text.size() && ident_start(text[j + 1]))) {
          ++j;  // "1." is the number 1
        }
      }
      if (j < text.size() && ident_char(text[j])) return fail("bad number", i);
      push(Tok::Number, j - i, std::string(text.substr(i, j - i)));
      continue;
    }
    if (ident_start(c)) {
      size_t j = i;
      while (j < text.size() && ident_char(text[j])) ++j;
      std::string word = ascii_lower(text.substr(i, j - i));
      bool member = !out.empty() && (out.back().kind == Tok::Dot || out.back().kind == Tok::Arrow);
      if (!member && word == "and") {
        push(Tok::And, j - i);
      } else if (!member && word == "or") {
        push(Tok::Or, j - i);
      } else if (!member && word == "not") {
        push(Tok::Not, j - i);
      } else {
        push(Tok::Ident, j - i, std::move(word));
      }
      continue;
    }
    switch (c) {
      case '"':
      case '\'': {
        size_t end = text.find(c, i + 1);
        if (end == std::string_view::npos) return fail("unterminated text", i);
        push(Tok::String, end + 1 - i, std::string(text.substr(i + 1, end - i - 1)));
        continue;
      }
      case '[': {
        if (after_operand()) {
          push(Tok::LBracket, 1);
          continue;
        }
        size_t end = text.find(']', i + 1);
        if (end == std::string_view::npos) return fail("unterminated text", i);
        push(Tok::String, end + 1 - i, std::string(text.substr(i + 1, end - i - 1)));
        continue;
      }
      case '{': {
        size_t end = text.find('}', i + 1);
        if (end == std::string_view::npos) return fail("unterminated date", i);
        push(Tok::DateLiteral, end + 1 - i, std::string(text.substr(i + 1, end - i - 1)));
        continue;
      }
      case '.': {
        Tok kind;
        if (int n = dotted_word(text, i, kind)) {
          push(kind, n);
          continue;
        }
        if (after_operand() && i + 1 < text.size() && ident_start(text[i + 1])) {
          push(Tok::Dot, 1);
          continue;
        }
        return fail("unexpected '.'", i);
      }
      case '-':
        if (i + 1 < text.size() && text[i + 1] == '>') {
          push(Tok::Arrow, 2);
        } else {
          push(Tok::Minus, 1);
        }
        continue;
      case '*':
        if (i + 1 < text.size() && text[i + 1] == '*') {
          push(Tok::Power, 2);
        } else {
          push(Tok::Star, 1);
        }
        continue;
      case '=':
        if (i + 1 < text.size() && text[i + 1] == '=') {
          push(Tok::ExactEq, 2);
        } else {
          push(Tok::Eq, 1);
        }
        continue;
      case '<':
        if (i + 1 < text.size() && text[i + 1] == '>') {
          push(Tok::Ne, 2);
        } else if (i + 1 < text.size() && text[i + 1] == '=') {
          push(Tok::Le, 2);
        } else {
          push(Tok::Lt, 1);
        }
        continue;
      case '>':
        if (i + 1 < text.size() && text[i + 1] == '=') {
          push(Tok::Ge, 2);
        } else {
          push(Tok::Gt, 1);
        }
        continue;
      case '!':
        if (i + 1 < text.size() && text[i + 1] == '=') {
          push(Tok::Ne, 2);
        } else {
          push(Tok::Not, 1);
        }
        continue;
      case '#':
        push(Tok::Ne, 1);
        continue;
      case '+':
        push(Tok::Plus, 1);
        continue;
      case '/':
        push(Tok::Slash, 1);
        continue;
      case '%':
        push(Tok::Percent, 1);
        continue;
      case '^':
        push(Tok::Power, 1);
        continue;
      case '$':
        push(Tok::Dollar, 1);
        continue;
      case '(':
        push(Tok::LParen, 1);
        continue;
      case ')':
        push(Tok::RParen, 1);
        continue;
      case ']':
        push(Tok::RBracket, 1);
        continue;
      case ',':
        push(Tok::Comma, 1);
        continue;
      default:
        return fail(fmt::format("unexpected character '{}'", c), i);
    }
  }
  out.push_back(Token{Tok::End, static_cast<int>(text.size()), {}});
  return out;
}

}  // namespace rt::expr
