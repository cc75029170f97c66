// ui::apply_typed_filter: a condition typed by the user becomes the filter of an alias, and only
// that: it is parsed and evaluated by the expression language on every row the alias shows.
// A text that does not parse, names an unknown field or is not logical on some row is refused
// with a message naming it, and the filter in force stays. The rows go to the top either way.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/work_area.h"

namespace ui {

inline constexpr std::string_view kBadFilter = "Conditie de filtrare incorecta: ";

// True when `condition` (trimmed; empty: no filter) is in force afterwards.
bool apply_typed_filter(rt::WorkArea& area, std::string_view condition, lib::Messages& messages);

}  // namespace ui
