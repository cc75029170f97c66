// The report layouts of the stock balance (balstoc, balstocc, balstocg), of the management
// report (rapgest, rapgstia) and of the monthly totals (totallp, totallp1) that the program ships:
// install_balance_layouts(rpath) writes each one that the report folder does not hold yet, so a
// firm's own layout stays.
//
// The balance's layouts print the cursor balsto and call the module's fltval() (the filter's
// caption) and, in the detailed balance, lopa() (the place's name); the management report's
// print totaldoc, a group per day opened by its opening value soldprec.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace stock {

std::string_view balance_layout(std::string_view repof);  // empty for another name
rt::Status install_balance_layouts(const std::string& rpath);

}  // namespace stock
