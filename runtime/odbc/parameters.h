// The ?name parameters of a pass-through statement. Markers "?name", "?m.name" and
// "?o.prop" found outside quoted text, back-quoted names and comments are replaced by a
// plain "?" and their names listed in order, so that their values are bound at execution
// and never pasted into the statement's text. The name is passed to the lookup as written
// ("m.name", "o.prop"): the caller's resolver knows what the prefixes mean.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace rt::odbc {

// Gives the value of a parameter name at execution; nullopt when there is no such name.
using ParameterLookup = std::function<std::optional<Value>(std::string_view name)>;

struct ParsedStatement {
  std::string text;                // the statement with each marker as "?"
  std::vector<std::string> names;  // one per "?", in order
};

// Fails (err::kSyntax, naming the position) on a "?" that has no name after it and on an
// unterminated quote or comment.
Result<ParsedStatement> parse_parameters(std::string_view sql);

}  // namespace rt::odbc
