#include "runtime/value/connect_string.h"

#include <cctype>

#include "runtime/value/ascii.h"

namespace rt {

namespace {

// One past the end of the value that starts at `b`.
size_t value_end(std::string_view text, size_t b) {
  size_t e = b;
  if (e < text.size() && text[e] == '{') {
    for (++e; e < text.size(); ++e) {
      if (text[e] != '}') continue;
      if (e + 1 < text.size() && text[e + 1] == '}') {
        ++e;
        continue;
      }
      return e + 1;
    }
    return e;
  }
  while (e < text.size() && text[e] != ';') ++e;
  return e;
}

}  // namespace

std::optional<ValueSpan> find_attribute(std::string_view text, size_t from,
                                        std::initializer_list<std::string_view> keys) {
  for (size_t i = from; i < text.size(); ++i) {
    if (i > 0 && text[i - 1] != ';' && !std::isspace(static_cast<unsigned char>(text[i - 1])))
      continue;
    for (std::string_view key : keys) {
      const size_t b = i + key.size() + 1;
      if (b > text.size() || text[b - 1] != '=' || !ascii_iequal(text.substr(i, key.size()), key))
        continue;
      return ValueSpan{b, value_end(text, b)};
    }
  }
  return std::nullopt;
}

std::string braced(std::string_view value) {
  if (value.find_first_of(";{}= ") == std::string_view::npos) return std::string(value);
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

std::string unbraced(std::string_view value) {
  if (value.size() < 2 || value.front() != '{' || value.back() != '}') return std::string(value);
  std::string out;
  value = value.substr(1, value.size() - 2);
  for (size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '}' && i + 1 < value.size() && value[i + 1] == '}') ++i;
  }
  return out;
}

}  // namespace rt
