#include "runtime/os/wildcard.h"

#include <utility>

#include "runtime/os/name_case.h"

namespace rt::os {

namespace {

std::pair<std::string_view, std::string_view> split_ext(std::string_view name, bool& has_dot) {
  const size_t dot = name.rfind('.');
  has_dot = dot != std::string_view::npos;
  if (!has_dot) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string apply_part(std::string_view pattern, std::string_view source) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i < source.size()) out.append(source.substr(i));
      break;
    }
    if (pattern[i] == '?') {
      if (i < source.size()) out.push_back(source[i]);
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

}  // namespace

bool has_wildcards(std::string_view name) {
  return name.find_first_of("?*") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern_text, std::string_view name_text) {
  if (pattern_text == "*.*") pattern_text = "*";
  const std::string pattern = fold_case(pattern_text);
  const std::string name = fold_case(name_text);
  // Iterative match with one backtrack point, the last `*` seen; `?` takes a whole character.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += char_length(name, n);
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      mark += char_length(name, mark);
      n = mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string apply_pattern(std::string_view pattern, std::string_view source) {
  if (pattern == "*" || pattern == "*.*") return std::string(source);
  bool pattern_dot = false, source_dot = false;
  auto [pname, pext] = split_ext(pattern, pattern_dot);
  auto [sname, sext] = split_ext(source, source_dot);
  std::string out = apply_part(pname, sname);
  if (pattern_dot) {
    const std::string ext = apply_part(pext, sext);
    if (!ext.empty()) out += "." + ext;
  }
  return out;
}

}  // namespace rt::os
