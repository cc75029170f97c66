// Membership of a document kind in a set of kinds: the kind, without its leading and trailing
// blanks, equal to one of the set's exactly (case counts: a removed record's kind in capitals
// is in no set of lower-case kinds).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "lib/values/text_helpers.h"

namespace trans {

inline bool is_kind(std::string_view ft, std::initializer_list<const char*> kinds) {
  const std::string k = lib::trimmed(ft);
  for (const char* x : kinds) {
    if (k == x) return true;
  }
  return false;
}

}  // namespace trans
