// Name patterns of SAVE TO ... ALL LIKE / ALL EXCEPT: `*` stands for any run of characters
// (none included), `?` for exactly one; letters compare without regard to case (variable
// names are ASCII). A selection is ALL, ALL LIKE pattern or ALL EXCEPT pattern.
#pragma once

#include <string>
#include <string_view>

namespace rt::mem {

bool name_matches(std::string_view name, std::string_view pattern);

struct Selection {
  enum class Kind { All, Like, Except };
  Kind kind = Kind::All;
  std::string pattern;

  static Selection all() { return {}; }
  static Selection like(std::string p) { return {Kind::Like, std::move(p)}; }
  static Selection except(std::string p) { return {Kind::Except, std::move(p)}; }

  bool selects(std::string_view name) const {
    switch (kind) {
      case Kind::Like:
        return name_matches(name, pattern);
      case Kind::Except:
        return !name_matches(name, pattern);
      case Kind::All:
        break;
    }
    return true;
  }
};

}  // namespace rt::mem
