// sql::AliasBrowse: the browse window that the back-end switch and the local clean-ups show
// over a cursor of their own: the session and alias of the cursor, the window's title, and
// whether its rows may be edited. The call returns when the window closes; an editable
// browse leaves the user's changes in the cursor, where the caller reads them back. The
// windowed program gives a grid window (ui/structure/alias_browse_window.h); tests record the
// calls and may change the cursor as a user would.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/session/session.h"

namespace sql {

using AliasBrowse = std::function<void(rt::Session& session, std::string_view alias,
                                       std::string_view title, bool editable)>;

}  // namespace sql
