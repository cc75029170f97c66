// The report layouts of the monthly totals that the program ships, totallp (variant ik) and
// totallp1: the cursor `total`, a group per month, per row the place, the kind, the partner,
// what came in and went out, and the stock values of the place and of the firm after it.
// They are installed with the stock balance's layouts (balance_layouts.h).
#pragma once

#include <string_view>

namespace stock {

std::string_view monthly_layout(std::string_view repof);  // empty for another name

}  // namespace stock
