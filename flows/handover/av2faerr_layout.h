// The report layout av2faerr: the hand-over groups whose stock row at the internal place the
// hand-over would take below 0 (article, name, management and sale price, the quantity needed,
// what the stock row's groups need together, the stock). install_av2faerr(rpath) writes it into
// the report folder when the folder has none, so that a firm's own version stays.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace flows {

std::string_view av2faerr_layout();
rt::Status install_av2faerr(const std::string& rpath);

}  // namespace flows
