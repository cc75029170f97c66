#include "runtime/expr/macro.h"

#include <fmt/format.h>

#include <cctype>

#include "runtime/expr/lexer.h"
#include "runtime/value/ascii.h"

namespace rt {
namespace {

bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool name_char(char c) { return name_start(c) || std::isdigit(static_cast<unsigned char>(c)); }

}  // namespace

Result<std::string> substitute_macros(std::string_view text, Resolver& resolver) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    }
    if (c != '&' || i + 1 >= text.size() || !name_start(text[i + 1])) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && name_char(text[j])) ++j;
    const std::string name = ascii_lower(text.substr(i + 1, j - i - 1));
    size_t end = j < text.size() && text[j] == '.' ? j + 1 : j;
    auto slot = resolver.bind(NameRef{"", name, true});
    Result<Value> v = slot ? resolver.value(*slot) : Result<Value>(slot.error());
    if (!v || !v->is_text() || v->is_null()) {
      if (quote) {
        out.append(text.substr(i, j - i));
        i = j;
        continue;
      }
      std::string why = !v ? v.error().message : "the variable does not hold text";
      return Error(
          !v ? v.error().number : err::kDataTypeMismatch,
          expr::describe(fmt::format("Macro &{}: {}", name, why), text, static_cast<int>(i)));
    }
    out += v->text();
    i = end;
  }
  return out;
}

}  // namespace rt
