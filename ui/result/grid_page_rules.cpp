/*
 * Turns refresh seconds into milliseconds, or nullopt unless both flags hold.
 */
#include "ui/result/grid_page_rules.h"

namespace ui {

std::optional<int> GridPageRules::refresh_interval(int seconds, bool issqs, bool ich) {
  if (!issqs || !ich) return std::nullopt;
  return seconds * 1000;
}

}  // namespace ui
