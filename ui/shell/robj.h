// robj(object name, member): removes the named member from the window of that name: the
// top-level window whose object name is `object` loses its direct child named `member` (names
// compared without regard to case). The member leaves the window at once and is destroyed once
// the event loop is back, so a member may remove itself from its own handler. False, nothing
// removed, when the window or the member is not there.
#pragma once

#include <string_view>

namespace ui {

bool robj(std::string_view object, std::string_view member);

}  // namespace ui
