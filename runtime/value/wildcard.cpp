#include "runtime/value/wildcard.h"

#include "runtime/value/ascii.h"

namespace rt {

bool wildcard_match(std::string_view text, std::string_view pattern, bool ignore_case) {
  const auto same = [ignore_case](char p, char t) {
    if (p == '?' || p == t) return true;
    return ignore_case && ascii_upper(p) == ascii_upper(t);
  };
  // Greedy match with one back-track point: the last `*` seen and where it started in text.
  size_t t = 0, p = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] != '*' && same(pattern[p], text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace rt
