// Macro substitution: the text pass the platform makes before a command or expression is
// compiled. `&name` is replaced by the text of the character variable `name`; `&name.` ends
// the name at the dot (the dot is consumed), so `&pre.x` with pre = "cli" gives "clix".
// Outside quotes an unknown or non-character variable is an error naming it and its position;
// inside quotes a `&` that names no character variable is left as written.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"

namespace rt {

Result<std::string> substitute_macros(std::string_view text, Resolver& resolver);

}  // namespace rt
