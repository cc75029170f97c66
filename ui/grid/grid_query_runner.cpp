/*
 * LocalRunner::run reports success without using its arguments, QueryCache::run answers false, and
 * forget clears the flag have_.
 */
#include "ui/grid/grid_query_runner.h"

namespace grid {

rt::Status LocalRunner::run(std::string_view, std::string_view, const SqlParams&) {
  return rt::Status{};
}
rt::Result<bool> QueryCache::run(StatementRunner&, std::string_view, std::string_view,
                                 const SqlParams&, bool) {
  return false;
}
void QueryCache::forget() { have_ = false; }

}  // namespace grid
