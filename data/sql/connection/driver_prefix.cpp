/*
 * Scans the text from left to right, measures each run of adjacent bracketed groups and cuts long
 * enough runs out in place.
 */
#include "data/sql/connection/driver_prefix.h"

namespace sql {

std::string without_driver_prefix(std::string text) {
  size_t from = 0;
  for (size_t p; (p = text.find('[', from)) != std::string::npos;) {
    size_t q = p;
    int groups = 0;
    while (q < text.size() && text[q] == '[') {
      const size_t close = text.find(']', q);
      if (close == std::string::npos) break;
      q = close + 1;
      ++groups;
    }
    if (groups >= 2) {
      text.erase(p, q - p);
      // The remaining text has moved up to p, so the search resumes there.
      from = p;
    } else {
      from = p + 1;
    }
  }
  return text;
}

}  // namespace sql
