#include "lib/values/text_form.h"

#include "runtime/expr/object.h"

namespace lib {

const rt::Settings& app_settings() {
  static const rt::Settings s;
  return s;
}

std::string text_form(const rt::Value& v, const rt::Settings& s) {
  if (v.is_unknown()) return {};
  return v.display(s);
}

std::string descr_of(const rt::Value& v, const rt::Settings& s) {
  if (v.type() == rt::Type::Object && !v.is_null() && v.object()) {
    auto d = v.object()->get_property("descr");
    return d ? text_form(*d, s) : std::string();
  }
  return text_form(v, s);
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

}  // namespace lib
