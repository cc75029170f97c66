// The outside screen saver the screen lock `scrsaver` runs first when the firm's switch `uss`
// is on: the program and its arguments go to the process runner exactly as they stand (no
// shell reads them), in the root folder of the current drive, and the lock waits for it. A
// program that cannot be started is told on the status line naming it, and the lock goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/os/process.h"

namespace shell {

inline constexpr std::string_view kScreenSaverProgram = "command";
inline const std::vector<std::string> kScreenSaverArgs = {"/k", "c:\\nc\\saver"};

// True when the screen saver ran (whatever its exit code); false when `uss` is off or it could
// not be started.
bool run_screen_saver(bool uss, rt::os::ProcessRunner& runner, lib::Messages& messages,
                      const std::string& drive_root);

}  // namespace shell
