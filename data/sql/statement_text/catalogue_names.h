// The name checks and small text helpers the structure catalogue builds its SQL and schema
// texts with. A catalogue name (table, server alias, column) is an identifier: a letter or
// "_" first, then letters, digits and "_", at most 64 characters; anything else is refused
// before it can reach a statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace sql {

bool is_identifier(std::string_view name);
// err::kSyntax naming `what` and the text when `name` is not an identifier.
rt::Status check_identifier(std::string_view name, std::string_view what);

// `text` with every `<qualifier>.` where the qualifier stands as a whole name (not preceded
// by a name character or a point), in any case, written `<replacement>.`; text inside quotes
// is left alone.
std::string replace_qualifier(std::string_view text, std::string_view qualifier,
                              std::string_view replacement);

// The words of a text separated by blanks or tabs.
std::vector<std::string> split_words(std::string_view text);
// The text without leading and trailing blanks, tabs and line breaks.
std::string trimmed(std::string_view text);

}  // namespace sql
