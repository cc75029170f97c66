// The outside tools of the data layer: the folder BAT of the search path and the internet
// tools of the informative declaration kept in it, and the one-shot command file. Command
// files run through the system shell (rt::os::run_command_file), the stand-in of the
// platform's command interpreter here; what a command file does is its own text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"

namespace data {

// dosbat: in the lower-case `path_env` (the PATH variable), the text between "\bat" and
// "\fpd26" (else between "\fpd26" and "\bat"), its first character dropped, followed by
// "\BAT\"; empty when neither is found.
std::string dosbat(std::string_view path_env);

// The tools utile394 makes sure of.
const std::vector<std::string>& tools394();

// utile394: true when the six tools are in the BAT folder of `path_env`; when one is missing,
// `root` + "394utile.bat" runs with the root and the folder as arguments and they are looked
// for again. No folder: the message of the manual copy, and false.
bool utile394(lib::Messages& messages, const std::string& root, std::string_view path_env);

// bat: the lines, each ended by CR LF, written into tmp.bat of `folder`, run to the end and
// deleted; the commands' exit code.
rt::Result<int> bat(const std::string& folder, const std::vector<std::string>& lines);

}  // namespace data
