#include "runtime/expr/text_merge.h"

#include "runtime/expr/expression.h"

namespace rt {
namespace {

Error too_long() { return Error(err::kStringTooLong, "String is too long to fit"); }

}  // namespace

Result<std::string> textmerge(std::string_view text, Resolver& resolver, const Settings& settings) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find("<<", i);
    size_t close = open == std::string_view::npos ? open : text.find(">>", open + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    auto v = evaluate(text.substr(open + 2, close - open - 2), resolver, settings);
    if (!v) return v.error();
    out += v->is_text() && !v->is_null() ? v->text() : v->display(settings);
    if (out.size() > kMaxTextLength) return too_long();
    i = close + 2;
  }
  out.append(text.substr(i));
  if (out.size() > kMaxTextLength) return too_long();
  return out;
}

}  // namespace rt
