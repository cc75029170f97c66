// The report layout lfmagden that the program ships for the stock cards per article name: the
// cursor totden, a card per name (in capitals) with the filter caption fltval() under the
// title, per row the date, the kind, the form and number, the partner, the quantity and the
// running quantity after it. install_name_card_layout(rpath) writes it when the report folder
// does not hold one yet, so a firm's own layout stays.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace stock {

std::string_view name_card_layout();
rt::Status install_name_card_layout(const std::string& rpath);

}  // namespace stock
