/*
 * Splits a colour number by division and remainder, and clamps each shifted component so that none
 * spills into its neighbour.
 */
#include "ui/base/display/colour.h"

#include <algorithm>

namespace ui {

int nc2rgb(Colour c, int component) {
  switch (component) {
    case 1:
      return c % 256;
    case 2:
      return (c % 65536) / 256;
    case 3:
      return c / 65536;
    default:
      return 0;
  }
}

Colour col_add(Colour c, int offset) {
  auto part = [&](int i) { return std::clamp(nc2rgb(c, i) + offset, 0, 255); };
  return rgb(part(1), part(2), part(3));
}

}  // namespace ui
