#include "ui/result/grid_page_rules.h"

#include "runtime/value/ascii.h"

namespace ui {

namespace {

std::string tip_part(std::string_view tooltip) { return " (" + rt::ascii_lower(tooltip) + ")"; }

}  // namespace

void GridPageRules::grid_got_focus(std::string_view tooltip) {
  if (tooltip.empty()) return;
  const std::string part = tip_part(tooltip);
  if (tba_value.find(part) == std::string::npos) tba_value += part;
}

void GridPageRules::grid_lost_focus(std::string_view tooltip) {
  if (tooltip.empty()) return;
  const std::string part = tip_part(tooltip);
  for (size_t at; (at = tba_value.find(part)) != std::string::npos;)
    tba_value.erase(at, part.size());
}

bool GridPageRules::before_move(int column, bool changes_row, bool has_columns, bool cell_selection,
                                const std::optional<std::string>& selected, GridLastCol& last,
                                bool& doqpr_ok) const {
  if (nobrc) return false;
  if (nobr && changes_row) return false;
  if (has_columns && cell_selection) {
    last.activecolumn = column;
    if (selected) last.seltext = *selected;
  }
  doqpr_ok = false;
  return true;
}

bool GridPageRules::deletion_mark_click(bool nomousedelete, Messages& messages) {
  if (!nomousedelete) return true;
  messages.ww(1, kMarkWithCtrlT);
  return false;
}

std::optional<int> GridPageRules::refresh_interval(int seconds, bool issqs, bool ich) {
  if (!issqs || !ich) return std::nullopt;
  return seconds * 1000;
}

}  // namespace ui
