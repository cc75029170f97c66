// The report layout `total` of the centraliser's listing: the full range and every figure of
// the one-row cursor `total`. install_total_layout(rpath) writes it into the report folder when
// the folder has none, so that a firm's own version stays.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace stock {

std::string_view total_layout();
rt::Status install_total_layout(const std::string& rpath);

}  // namespace stock
