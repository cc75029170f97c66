#include "ui/result/typed_filter.h"

#include "runtime/value/blanks.h"

namespace ui {

bool apply_typed_filter(rt::WorkArea& area, std::string_view condition, lib::Messages& messages) {
  const std::string cond(rt::trim_blanks(condition));
  const std::string previous = area.filter();
  rt::Status s = area.set_filter(cond);
  // Every row is tried, so a condition that fails on some row is refused here rather than
  // while the user scrolls.
  if (s) {
    auto rows = area.visible_records();
    if (!rows) s = rows.status();
  }
  if (!s) {
    (void)area.set_filter(previous);
    messages.ww(-1, std::string(kBadFilter) + s.error().message);
  }
  (void)area.go_top();
  return static_cast<bool>(s);
}

}  // namespace ui
