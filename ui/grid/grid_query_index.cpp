/*
 * Answers a successful, empty string whatever session and text it is given.
 */
#include "ui/grid/grid_query_index.h"

namespace grid {

rt::Result<std::string> cie(rt::Session&, std::string_view) { return std::string(); }

}  // namespace grid
