// The help of a program's topic, as the help table vzhelp of the program root keeps it: the
// rows whose topic, trimmed and in lower case, is the topic asked (also trimmed and in lower
// case). A missing help table is an empty help, not an error.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace nom {

// The details of the topic's rows, one after the other, separated by an empty line.
rt::Result<std::string> topic_help_text(rt::Session& session, const std::string& vzhelp_path,
                                        std::string_view topic);

// The topic's rows copied into the cursor `alias` (the help table's fields), for printing; the
// cursor is left open and selected. The rows copied.
rt::Result<int> topic_help_cursor(rt::Session& session, const std::string& vzhelp_path,
                                  std::string_view topic, std::string_view alias);

}  // namespace nom
