// The stock card's listing in the direct movements mode: the rows of tran that the movements
// page shows (its current key range and filter) copied into a table named as the listing
// cursor in the session folder, and that table open under the cursor's name. Without
// relations of its own it gets those of tran that the movement-key status recorded (to the
// header by the document key, to the kinds by the kind). The file stays on disk after the
// listing; an article without movements gives an empty table.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "stockreports/card_movements/movement_status.h"

namespace stock {

// The rows copied. The selected work area is kept.
rt::Result<uint32_t> copy_listed_movements(rt::Session& session, lib::Messages& messages,
                                           const std::string& folder, const std::string& cursor,
                                           MovementStatus* status);

}  // namespace stock
