/*
 * Converts dates to box text and back; empty text stands for the empty date, and nullopt is kept
 * for text that is no valid date.
 */
#include "ui/base/display/date_text.h"

#include <cstdio>

#include "lib/values/text_helpers.h"

namespace ui {

std::string box_date_text(rt::Date d) {
  if (d.is_empty()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year());
  return buf;
}

std::optional<rt::Date> box_date_of(std::string_view text) {
  const std::string t = lib::trimmed(text);
  if (t.empty() || t == "..") return rt::Date();
  int d = 0, m = 0, y = 0;
  char tail = 0;
  // The count must be exactly 3: "1.2.2024x" also fills tail, gives 4 and is refused.
  if (std::sscanf(t.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) != 3) return std::nullopt;
  auto date = rt::Date::from_ymd(y, m, d);
  if (!date) return std::nullopt;
  return *date;
}

}  // namespace ui
