/*
 * should_run reads doqpr_ok and nrdorstype; ran sets the first, so should_run answers false from
 * then on while it stays set.
 */
#include "ui/grid/grid_query_state.h"

namespace grid {

bool QueryState::should_run(std::string_view) const { return !doqpr_ok && nrdorstype == 0; }
void QueryState::ran(std::string_view) { doqpr_ok = true; }

}  // namespace grid
