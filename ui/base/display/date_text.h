// The text of a date in the boxes of the text-style screens (dd.mm.yyyy, blank for the empty
// date), and a box's text read back: the empty date for a blank box or "..", nullopt for a text
// that is not a date of the calendar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/date.h"

namespace ui {

std::string box_date_text(rt::Date d);
std::optional<rt::Date> box_date_of(std::string_view text);

}  // namespace ui
