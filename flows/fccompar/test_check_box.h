// For the tests of the offers' check: the one box the check shows.
#pragma once

#include <string>

#include "lib/messages/scripted_messages.h"

namespace flows::fccompar::test {

inline constexpr const char* kComparable = "ok.|Documente comparabile.";

// The one box shown as "title|text"; how many were shown when not exactly one.
inline std::string check_box(const lib::ScriptedMessages& messages) {
  const auto& shown = messages.shown();
  if (shown.size() != 1) return std::to_string(shown.size()) + " boxes shown";
  return shown[0].title + "|" + shown[0].text;
}

}  // namespace flows::fccompar::test
