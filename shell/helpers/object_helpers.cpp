/*
 * Copies listed properties of an object into variables and supplies the fixed list of picture
 * paths. The copy runs in two passes, first collecting values and then handing them to the
 * caller's setter, so a bad name anywhere in the list leaves the variables untouched.
 */
#include "shell/helpers/object_helpers.h"

#include <fmt/format.h>

#include <utility>

#include "runtime/value/blanks.h"

namespace shell {
namespace {

// Accepts ASCII letters, digits and underscore, with no digit in first place; an empty text is not
// a name.
bool is_name(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

rt::Status a2m(const Properties& object, std::string_view names, const SetVariable& set) {
  std::vector<std::pair<std::string, rt::Value>> taken;
  size_t pos = 0;
  // The bound is inclusive so that an empty last entry is still visited; pos then becomes size + 1
  // and ends the loop.
  while (pos <= names.size()) {
    size_t comma = names.find(',', pos);
    if (comma == std::string_view::npos) comma = names.size();
    const std::string name(rt::trim_blanks(names.substr(pos, comma - pos)));
    pos = comma + 1;
    if (name.empty()) continue;
    const rt::Value* v = is_name(name) ? object.find(name) : nullptr;
    if (v == nullptr) {
      return rt::Error(kPropertyNotFound, fmt::format("a2m: proprietatea {} nu exista", name));
    }
    taken.emplace_back(name, *v);
  }
  // Reached only when the whole list was accepted. The setter gets each name as spelled in the
  // list, not in the object's lower case, and a name listed twice is set twice.
  for (auto& [name, value] : taken) set(name, std::move(value));
  return {};
}

const std::vector<std::string>& extfile() {
  static const std::vector<std::string> pictures = {
      "visual/grafic/extend_down.png",    "visual/grafic/extend_up.png",
      "visual/grafic/filedel.bmp",        "visual/grafic/config20.png",
      "visual/grafic/switch user 18.png", "visual/grafic/szemet 20x22.png",
      "visual/grafic/18/back1835b.png",   "visual/grafic/18/forward1835b.png",
      "q/visual/grafic/Graph.gif",        "q/visual/grafic/alert.black.png",
      "q/visual/grafic/close.bmp",        "q/visual/grafic/form4.bmp",
      "q/visual/grafic/form5.bmp",        "q/visual/grafic/go.bmp",
      "q/visual/grafic/open.bmp",         "q/visual/grafic/s_success.png",
      "q/visual/grafic/save_f2 18.png",   "q/visual/grafic/smiley_wtf.gif",
      "q/visual/grafic/users2 18x18.jpg",
  };
  return pictures;
}

}  // namespace shell
