#include "runtime/session/field_list.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

#include "runtime/value/ascii.h"

namespace rt {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

char type_letter(const std::string& word) {
  static const std::pair<const char*, char> kNames[] = {
      {"datetime", 'T'},  {"currency", 'Y'}, {"double", 'B'},  {"blob", 'W'},
      {"varbinary", 'Q'}, {"varchar", 'V'},  {"integer", 'I'}, {"int", 'I'},
  };
  for (const auto& [name, letter] : kNames)
    if (word == name) return letter;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  static const std::string kLetters = "CNFDTLMIYBGVQW";
  if (word.size() == 1) return kLetters.find(c) != std::string::npos ? c : 0;
  static const std::pair<const char*, char> kFull[] = {
      {"character", 'C'}, {"char", 'C'},    {"numeric", 'N'}, {"float", 'F'},
      {"date", 'D'},      {"logical", 'L'}, {"memo", 'M'},    {"general", 'G'},
  };
  for (const auto& [name, letter] : kFull)
    if (word == name) return letter;
  return 0;
}

}  // namespace

Result<std::vector<dbf::FieldSpec>> parse_field_list(std::string_view text) {
  std::vector<dbf::FieldSpec> out;
  auto fail = [&](std::string_view column, std::string_view why) {
    return Error(err::kSyntax,
                 fmt::format("Field list '{}': column '{}' {}", text, trim(column), why));
  };
  // Columns are separated by commas outside parentheses.
  std::vector<std::string_view> columns;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || (text[i] == ',' && depth == 0)) {
      columns.push_back(text.substr(start, i - start));
      start = i + 1;
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      --depth;
    }
  }
  for (std::string_view col : columns) {
    std::string_view rest = trim(col);
    if (rest.empty()) return fail(col, "is empty");
    size_t n = 0;
    while (n < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_'))
      ++n;
    dbf::FieldSpec spec;
    spec.name = ascii_lower(rest.substr(0, n));
    if (spec.name.empty() || spec.name.size() > 10) return fail(col, "has no valid name");
    rest = trim(rest.substr(n));
    n = 0;
    while (n < rest.size() && std::isalpha(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 0) return fail(col, "has no type");
    spec.type = type_letter(ascii_lower(rest.substr(0, n)));
    if (spec.type == 0) return fail(col, "has an unknown type");
    rest = trim(rest.substr(n));
    std::string_view size;
    if (!rest.empty() && rest.front() == '(') {
      const size_t close = rest.find(')');
      if (close == std::string_view::npos) return fail(col, "has an unclosed width");
      size = rest.substr(1, close - 1);
      rest = trim(rest.substr(close + 1));
    } else if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
      n = 0;
      while (n < rest.size() && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
      size = rest.substr(0, n);
      rest = trim(rest.substr(n));
    }
    if (!size.empty()) {
      const size_t comma = size.find(',');
      try {
        spec.width = std::stoi(std::string(trim(size.substr(0, comma))));
        if (comma != std::string_view::npos)
          spec.decimals = std::stoi(std::string(trim(size.substr(comma + 1))));
      } catch (const std::exception&) {
        return fail(col, "has a bad width");
      }
    }
    const std::string tail = ascii_lower(rest);
    if (tail == "null") {
      spec.nullable = true;
    } else if (tail == "not null" || tail.empty()) {
      spec.nullable = false;
    } else {
      return fail(col, fmt::format("has '{}' after its type", rest));
    }
    switch (spec.type) {
      case 'C':
      case 'V':
      case 'Q':
        if (spec.width < 1 || spec.width > 254) return fail(col, "needs a width of 1 to 254");
        break;
      case 'N':
      case 'F':
        if (spec.width < 1 || spec.width > 20 || spec.decimals < 0 ||
            (spec.decimals > 0 && spec.decimals >= spec.width))
          return fail(col, "needs a width of 1 to 20 and fewer decimals");
        break;
      default:
        // Fixed widths: what the text says ("M 10", "T 8") is not kept.
        spec.width = 0;
        spec.decimals = 0;
    }
    for (const auto& f : out)
      if (f.name == spec.name) return fail(col, "is named twice");
    out.push_back(std::move(spec));
  }
  return out;
}

}  // namespace rt
