// rt::os wildcards of file names, as the platform's commands and ADIR read them: `?` is one
// character, `*` any run, compared without regard to case (fold_case); `*.*` is every name, also
// one without an extension. A destination pattern (COPY FILE vz0.* TO vz.*) builds a target
// name from each source name, the name part and the extension each on its own.
#pragma once

#include <string>
#include <string_view>

namespace rt::os {

bool has_wildcards(std::string_view name);
bool wildcard_match(std::string_view pattern, std::string_view name);

// The target of `source` under `pattern`: in each part (before and after the last dot) a `*`
// takes the rest of the source's part, a `?` its character at that place (nothing when the
// source is shorter), any other character stands for itself.
std::string apply_pattern(std::string_view pattern, std::string_view source);

}  // namespace rt::os
