// ui::GridPageRules: the rules of the grid page template pgfg_pg without a screen that are the
// page's own. The page-frame grid owns the grid's events and the search (pgfg_events.h,
// pgfg_order.h); what is left here is the refresh interval the hidden Tb1 gives the frame's
// cursor adapter on the server.
#pragma once

#include <optional>

namespace ui {

class GridPageRules {
 public:
  // Tb1 left with `seconds`: the adapter's timer interval in milliseconds, on the server and
  // after a change by the user only.
  static std::optional<int> refresh_interval(int seconds, bool issqs, bool ich);
};

}  // namespace ui
