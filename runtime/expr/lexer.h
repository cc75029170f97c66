// The tokens of the expression language. Texts in "..", '..' or [..] ([ after a name or a
// closing bracket is a subscript instead); numbers with a point; {..} date literals kept raw
// for the parser; .T. .F. .Y. .N. .NULL. .AND. .OR. .NOT. and the bare words AND OR NOT; a
// point between two names is member access (alias.field, obj.prop), -> likewise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::expr {

enum class Tok {
  End,
  Number,
  String,
  DateLiteral,  // text between the braces
  Ident,        // lower case
  True,
  False,
  Null,
  Dot,
  Arrow,
  LParen,
  RParen,
  LBracket,
  RBracket,
  Comma,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Power,  // ^ or **
  Eq,     // =
  ExactEq,
  Ne,  // <> # !=
  Lt,
  Le,
  Gt,
  Ge,
  Dollar,
  Not,
  And,
  Or,
};

struct Token {
  Tok kind;
  int pos;           // 0-based offset in the text
  std::string text;  // Number: digits as written; String: contents; Ident: lower case
};

// An Error (err::kSyntax) names the text and the position of the bad character.
Result<std::vector<Token>> tokenize(std::string_view text);

// "Syntax error: <what> in expression "<text>" at position <pos + 1>" and the like: the one
// format every expression error uses.
std::string describe(std::string_view what, std::string_view text, int pos);

}  // namespace rt::expr
