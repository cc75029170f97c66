// Connection strings as the driver manager reads them: KEY=value attributes separated by
// ';'. A value in braces may hold ';', '=' and blanks, and writes '}' as "}}". Keys compare
// without regard to case, and count only where an attribute can start (at the beginning of
// the text or after ';' or a blank), so "XPWD=" is not "PWD=".
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Where an attribute's value stands: [begin, end), braces included.
struct ValueSpan {
  size_t begin = 0;
  size_t end = 0;
};

// The value of the first attribute at or after `from` whose key is one of `keys` (given
// without the '='); nullopt when there is none. Works on any text, so that messages quoting
// a connection string can be searched too.
std::optional<ValueSpan> find_attribute(std::string_view text, size_t from,
                                        std::initializer_list<std::string_view> keys);

// A value written so that it reads back whole: braced when it holds characters that would
// end it.
std::string braced(std::string_view value);
// The value a written one stands for: braces taken off and "}}" read as '}'.
std::string unbraced(std::string_view value);

}  // namespace rt
