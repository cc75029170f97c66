/*
 * Works out a window's size from its content with plain arithmetic, and counts the rows that feed
 * it. rows_shown supplies the count for HeightFit; the two fit functions keep no state and round
 * only at the end.
 */
#include "ui/grid/layout/grid_fit.h"

#include <algorithm>
#include <cmath>

#include "runtime/session/session.h"

namespace grid {

int rows_shown(rt::Session& session, std::string_view alias, int at_most) {
  rt::WorkArea* area = session.area(alias);
  if (!area) return 10;
  const bool eof = area->eof();
  const int32_t at = area->recno();
  // NEXT counts from the pointer: from the top it is the first `at_most` rows.
  const bool capped = at_most > 0 && area->go_top();
  auto n = capped ? area->count(rt::Scope::next(at_most)) : area->count();
  if (!eof && at > 0) (void)area->go(at);
  // A count that fails gives the same 10 as an alias that is not open.
  return n ? static_cast<int>(*n) : 10;
}

int fit_height(const HeightFit& in) {
  const double h = 1.2 * in.text_height;
  // s is added after the larger height is chosen, so even a window that keeps its height grows:
  // 400 with rows of 12 becomes 412.
  const double s = (in.hscroll ? 9 : 0) + in.total_band_height + h;
  const double c = ((in.row_view ? in.rows : in.columns) + 2) * h;
  const double height = in.forced ? std::max(4.0 * in.title_height, in.title_height + c)
                                  : std::max(in.title_height + c, double(in.current_height));
  const double lowest = in.screen_height - in.top - 55;
  return static_cast<int>(std::lround(std::min(height + s, lowest)));
}

int fit_width(const WidthFit& in) {
  const double g = in.columns_width + 34 + (in.delete_mark ? 20 : 0);
  // With 100 characters of 6 and a bar of 60 this is 102 x 6 x 1.3 + 60 = 855.6; the 5 added below
  // makes it 861 after rounding.
  const double t = (in.title_chars + 2) * in.average_char_width * 1.3 + in.right_bar_width;
  return static_cast<int>(std::lround(std::min(std::max(g, t + 5), in.screen_width - 5.0)));
}

}  // namespace grid
