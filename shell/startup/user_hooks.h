// The per-user hook logon.bat: when the user's folder holds it, it is started at login with
// `logon` and at logout with `logout`, as the user name, the group (`nougrup` when empty)
// and the word. It is started without waiting; the program does not care how it ends, and a
// missing file is no error. On this system the file runs through the system shell, and the
// three values reach it as $1, $2 and $3 whatever characters they hold: nothing of a name or
// a group is ever read as a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace shell {

// Starts command files; the program uses rt::os::start_command_file, tests record the calls.
class HookRunner {
 public:
  virtual ~HookRunner() = default;
  virtual rt::Status start(const std::string& path, const std::vector<std::string>& args) = 0;
};

class ShellHookRunner : public HookRunner {
 public:
  rt::Status start(const std::string& path, const std::vector<std::string>& args) override;
};

inline constexpr std::string_view kUserHook = "logon.bat";

// logonbat / logoutbat: `action` is "logon" or "logout"; true when the hook was started.
bool user_hook(HookRunner& runner, const std::string& userdir, std::string_view uname,
               std::string_view ugrup, std::string_view action);

}  // namespace shell
