/*
 * Looks the alias up, passes on a failed lookup's error, and turns a missing order into an empty
 * string.
 */
#include "ui/grid/query/grid_query_index.h"

#include "runtime/session/session.h"

namespace grid {

rt::Result<std::string> cie(rt::Session& session, std::string_view alias) {
  auto area = session.find(alias);
  if (!area) return area.error();
  rt::Order* order = (*area)->current_order();
  return order == nullptr ? std::string() : order->key_expression();
}

}  // namespace grid
