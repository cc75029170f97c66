// The parser of the platform's SQL dialect: SELECT ... [INTO CURSOR|ARRAY|TABLE], INSERT,
// UPDATE and DELETE, with keywords cut to four letters or more (sele, wher, grou by, orde by,
// dist), cnt( and if(, texts in '', "" and [], ?name parameters, alias.field and alias->field.
// Clauses after FROM may come in any order, as the platform accepts them. A statement that
// does not parse gives err::kSyntax; the message quotes the statement and the position. So
// do a statement nested deeper than kMaxNesting (statement.h), a TOP beyond a long long (TOP
// n PERCENT beyond 100), and a CAST width or decimals the type cannot have (C and V 1 to 254,
// N and F 1 to 20 with fewer decimals, at most 18 decimals).
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/sql/statement.h"

namespace rt::sql {

Result<Statement> parse(std::string_view statement);

// True when word (any case) is the keyword itself or, from four letters on, a beginning of it.
bool keyword_matches(std::string_view word, std::string_view keyword);

}  // namespace rt::sql
