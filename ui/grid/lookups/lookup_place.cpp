/*
 * Works out the lookup's rectangle, and any reduced host height, from the input geometry alone:
 * left first, then the top, which a full height depends on.
 */
#include "ui/grid/lookups/lookup_place.h"

#include <algorithm>

namespace grid {

LookupPlace lookup_place(const LookupPlaceInput& in) {
  LookupPlace out;
  const int width = in.lookup.width();  // a full-width lookup took its width at creation
  int left = 0;
  if (!in.fullwidth) {
    left = std::max(0, in.host.left() + in.box.x() + (in.box_size.width() - width) / 2);
    // The limit at 0 is applied last: a width of 900 on an 800-wide screen at 0 gives -100, so
    // left becomes 0.
    left = std::max(0, std::min(left, in.screen.left() + in.screen.width() - width));
  }
  const int three_quarters = in.screen.top() + in.screen.height() * 3 / 4;
  const int host_bottom = in.host.top() + in.host.height();
  int base = in.host.top();
  int box_top = in.box.y();
  if (in.in_grid) {
    // The lookup opens below the grid's form, or at three quarters of the screen.
    box_top = std::min(host_bottom, three_quarters) - in.host.top();
    if (in.host_floats && host_bottom > three_quarters) {
      // On a screen from 0 to 800, a host at top 300 with height 400 passes 600 by 100 and shrinks
      // to 300.
      out.host_height = std::max(in.min_height, in.host.height() - (host_bottom - three_quarters));
    }
    if (in.host_floats && !in.lookup_floats && in.host.left() + in.host.width() <= in.main_left) {
      base = 0;
      box_top = std::min(host_bottom, three_quarters);
    }
  }
  const int top = base + box_top + in.box_size.height() + in.hth;
  int height = in.lookup.height();
  // The floor of 1 keeps the rectangle non-empty when top already lies at or below that limit.
  if (in.fullheight) height = std::max(1, in.screen.top() + in.screen.height() - 5 - top);
  out.lookup = QRect(left, top, width, height);
  return out;
}

}  // namespace grid
