// Splitting of a script of several server statements, as the script runner takes it.
//
// split_script: the delimiter is looked for outside text literals only ('...', "..." and
// `...`; in the first two a backslash escapes the next character, and a doubled quote stands
// for one), so a value holding the delimiter stays in its statement. The script is cut after
// its last delimiter: what follows it is dropped, and a script without a delimiter gives no
// statement. Statements keep their blanks and line ends; two adjacent delimiters give an
// empty statement. A literal left open is an error naming where it starts, rather than a
// silently dropped tail.
//
// split_options: the per-statement option texts, cut at every delimiter (they hold no
// literals), the piece after the last delimiter included.
//
// script_delimiter: the text after "/deli=" up to the next blank of the options, else ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace sql {

rt::Result<std::vector<std::string>> split_script(std::string_view script,
                                                  std::string_view delimiter = ";");
std::vector<std::string> split_options(std::string_view options, std::string_view delimiter);
std::string script_delimiter(std::string_view options);

}  // namespace sql
