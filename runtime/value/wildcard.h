// Wildcard patterns as LIKE() and the SAVE TO ... LIKE / EXCEPT clauses read them: `*`
// stands for any run of characters (none included), `?` for exactly one, every other
// character for itself. The whole text must match the whole pattern. Without regard to
// case compares ASCII letters only (names and keywords); callers that need the firm's code
// page fold case themselves first.
#pragma once

#include <string_view>

namespace rt {

bool wildcard_match(std::string_view text, std::string_view pattern, bool ignore_case = false);

}  // namespace rt
