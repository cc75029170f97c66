// The stock card's listing over the rows its movements page shows: the rows as the card walked
// them, each with its balance from the card's own column (the lines are never written), into
// the listing cursor; and the layouts "fisa" and "fisad" of the listing, written into the
// report folder when it does not hold them yet, so that a firm's own layout stays.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "stockreports/card_movements/card_walk.h"

namespace stock {

// The cursor `cursor` made again with one row per shown row: data, fetr, fldo, nrdo, cant,
// sold, prun, prva (the values in a grouped mode), dela_la, nota, lot, lopa, linii and
// parteneri (a grouped row's counts). The selected work area is kept.
rt::Status write_card_listing_rows(rt::Session& session, std::string_view cursor,
                                   std::span<const CardMovement> rows);

inline constexpr const char* kCardListingLayouts[] = {"fisa", "fisad"};
std::string card_listing_layout(std::string_view repof);  // empty for another name
rt::Status install_card_listing_layouts(const std::string& rpath);

}  // namespace stock
