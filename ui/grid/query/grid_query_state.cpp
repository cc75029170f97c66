/*
 * Tells whether a grid query is due and notes each run, counting only lookup runs.
 */
#include "ui/grid/query/grid_query_state.h"

namespace grid {

bool QueryState::should_run(std::string_view status) const {
  (void)status;
  return may_run() && !doqpr_ok;
}

void QueryState::ran(std::string_view status) {
  doqpr_ok = true;
  ciexpr.clear();
  if (status.starts_with("k/")) ++nrdorstype;
}

}  // namespace grid
