// monthview: the modal month calendar a date box opens on a right click. It starts on the
// given date (today when that is empty) and gives the date the user double-clicked or the last
// one clicked; nullopt when it was dismissed without a choice, so that each caller decides what
// a dismissal means.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/date.h"

class QWidget;

namespace ui {

std::optional<rt::Date> monthview(const std::string& caption, rt::Date start,
                                  QWidget* parent = nullptr);

// The object name of the calendar window and of its calendar, for tests that drive it.
inline constexpr const char* kMonthviewName = "monthview";

}  // namespace ui
