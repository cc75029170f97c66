/*
 * Decides which control sources are protected, when a level masks them, and which level a double
 * click leads to.
 */
#include "ui/base/forms/protected_fields.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ui {
namespace {

std::string normalised(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  std::string out =
      b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Runs after trimming and lowercasing, so " M.Prun" and "prun" compare equal.
  if (out.starts_with("m.")) out.erase(0, 2);
  return out;
}

}  // namespace

bool is_protected_source(std::string_view control_source, std::string_view hfieldlist) {
  std::string cs = normalised(control_source);
  // A list such as ",prun," has empty elements at both ends, which an empty source would otherwise
  // match.
  if (cs.empty()) return false;
  size_t pos = 0;
  while (pos <= hfieldlist.size()) {
    size_t comma = hfieldlist.find(',', pos);
    std::string_view element = hfieldlist.substr(
        pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (normalised(element) == cs) return true;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return false;
}

bool fields_masked(std::optional<int> ulevel, int hfieldslevel) {
  return !ulevel || *ulevel > hfieldslevel;
}

std::optional<int> toggle_protected(std::optional<int> ulevel, int hfieldslevel,
                                    std::optional<int> user, const RevealQuestions& ask) {
  if (fields_masked(ulevel, hfieldslevel)) {
    if (!ask.password_granted()) return ulevel;
    // The password never lifts the level above the limit: with limit 3, user 2 gets 2, while user
    // 5 or an unknown user gets 3.
    return user ? std::min(*user, hfieldslevel) : hfieldslevel;
  }
  if (user && *user <= hfieldslevel) {
    // One above the limit is the lowest level that masks, 4 for a limit of 3; declining keeps the
    // fields visible.
    return ask.confirm_hide() ? std::optional<int>(hfieldslevel + 1) : ulevel;
  }
  // Revealed by the password for a user who may not see them: hidden again without asking.
  return user;
}

}  // namespace ui
