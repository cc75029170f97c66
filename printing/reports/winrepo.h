// winrepo(rpath, repof): whether the layout `<rpath><repof>.rlx` (blanks around repof
// ignored) was made for the graphical report engine (platform "WINDOWS"). A layout that
// cannot be read counts as not graphical.
#pragma once

#include <string_view>

namespace printing {

bool winrepo(std::string_view rpath, std::string_view repof);

}  // namespace printing
