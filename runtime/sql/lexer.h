// Tokens of the platform's SQL dialect: words (keywords are matched by the parser, cut to four
// letters or more), numbers, texts in '', "" or [], ?name and ?m.name parameters, dates
// {^yyyy-mm-dd [hh:mm:ss]}, .T. .F. .Y. .N. .NULL., the dotted .AND. .OR. .NOT. and the
// operators of the expression language. A text that cannot be cut into tokens gives
// err::kSyntax naming the statement and the 1-based position.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::sql {

enum class TokenKind {
  Word,     // a name or keyword, text as written
  Number,   // digits with an optional point
  Text,     // the text between the delimiters
  Param,    // the name after '?', "m." removed, lower case
  Date,     // the inside of {^...} or {}, trimmed; empty for the empty date
  Logical,  // "T" or "F"
  Null,     // .NULL.
  Symbol,   // operator or punctuation; .AND. .OR. .NOT. become AND OR NOT words
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  size_t pos = 0;  // 0-based offset in the statement
};

Result<std::vector<Token>> tokenize(std::string_view statement);

}  // namespace rt::sql
