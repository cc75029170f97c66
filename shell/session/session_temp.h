// The session's temporary folder: <TEMP>/<firm folder>/<slot>/, or under PUBLIC when TEMP is
// not set or cannot hold it, for the scratch files of one session. A folder that cannot be
// made leaves the session without one (empty), with a message; the session still starts.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"

namespace shell {

// mkvzrsdir1: makes <value of `variable`>/<ppdir>/<slot>/ when the variable's folder exists;
// the folder, or empty (after a message naming the variable or the folder).
std::string mkvzrsdir1(std::string_view variable, std::string_view ppdir, int slot,
                       lib::Messages& messages);
// mkvzrsdir1x: TEMP, then PUBLIC.
std::string mkvzrsdir1x(std::string_view ppdir, int slot, lib::Messages& messages);

}  // namespace shell
