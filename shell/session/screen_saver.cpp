#include "shell/session/screen_saver.h"

#include <fmt/format.h>

namespace shell {

bool run_screen_saver(bool uss, rt::os::ProcessRunner& runner, lib::Messages& messages,
                      const std::string& drive_root) {
  if (!uss) return false;
  const std::string program(kScreenSaverProgram);
  const rt::Result<int> r = runner.run(program, kScreenSaverArgs, drive_root);
  if (!r) {
    messages.ww(
        -1, fmt::format("Screen saver-ul nu poate fi pornit ({}): {}", program, r.error().message));
    return false;
  }
  return true;
}

}  // namespace shell
