// Blanks at the ends of texts: field values come padded with blanks (0x20, never tabs), and
// names, numbers and list items are read without them. The views returned point into the
// text given.
#pragma once

#include <string_view>

namespace rt {

constexpr std::string_view trim_right_blanks(std::string_view s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

constexpr std::string_view trim_blanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string_view() : trim_right_blanks(s.substr(b));
}

}  // namespace rt
