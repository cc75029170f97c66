// The lot field width check that the transaction window, the stock card and the stock
// verification run before they work: the field lot of the line and stock tables must have
// the firm's lot width. A wrong width is reported per table on the status line (waiting for
// a key) and once more as a structure error; nothing is repaired here.
#pragma once

#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"

namespace data {

// lotchk: whether field lot of table `dbn` (opened from the data folder when not open, and
// closed again then) has width `lw`. A table without the field counts as width 0; a table
// that does not open is an error.
rt::Result<bool> lotchk(TableOpeners& openers, rt::Session& session, lib::Messages& messages,
                        std::string_view dbn, int lw);
// lotcheck: lotchk on tran, stoc, kstoc and tr (all four, even after a failure); the
// selected area is kept.
rt::Result<bool> lotcheck(TableOpeners& openers, rt::Session& session, lib::Messages& messages,
                          int lw);

}  // namespace data
