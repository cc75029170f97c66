/*
 * Supplies colour rules for grid columns as expression text, where empty text means no rule
 * applies.
 */
#include "ui/grid/grid_widget/member_classes.h"

#include "runtime/value/ascii.h"

namespace grid {

std::string dfcolor(std::string_view mode) {
  if (rt::ascii_iequal(mode, "stoc")) {
    return "IIF(stoc.stoc<0,RGB(255,0,0),IIF(stoc.stoc=0,RGB(110,110,110),0))";
  }
  return {};
}

std::string dbcolor(std::string_view) { return {}; }

}  // namespace grid
