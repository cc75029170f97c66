#include "runtime/textio/line_splitter.h"

namespace rt::textio {

std::vector<std::string> split_line(std::string_view line, char separator, char quote,
                                    bool doubled_quotes) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> fields;
  size_t i = 0;
  const size_t n = line.size();
  // Where a closing quote may stand: before blanks that lead to a separator or the end.
  auto closes_at = [&](size_t q) {
    size_t k = q + 1;
    while (k < n && line[k] == ' ' && separator != ' ') ++k;
    return k == n || line[k] == separator ? k : std::string_view::npos;
  };
  while (true) {
    std::string field;
    size_t start = i;
    while (start < n && line[start] == ' ' && separator != ' ' && quote != 0) ++start;
    if (quote != 0 && start < n && line[start] == quote) {
      size_t k = start + 1;
      size_t end = std::string_view::npos;
      while (k < n) {
        if (line[k] == quote) {
          if (doubled_quotes && k + 1 < n && line[k + 1] == quote) {
            field.push_back(quote);
            k += 2;
            continue;
          }
          end = closes_at(k);
          if (end != std::string_view::npos) break;
        }
        field.push_back(line[k]);
        ++k;
      }
      fields.push_back(std::move(field));
      if (end == std::string_view::npos || end == n) return fields;
      i = end + 1;
    } else {
      const size_t sep = line.find(separator, i);
      fields.emplace_back(line.substr(i, sep == std::string_view::npos ? n - i : sep - i));
      if (sep == std::string_view::npos) return fields;
      i = sep + 1;
    }
  }
}

}  // namespace rt::textio
