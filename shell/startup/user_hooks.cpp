#include "shell/startup/user_hooks.h"

#include <filesystem>

#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/command_file.h"

namespace shell {

rt::Status ShellHookRunner::start(const std::string& path, const std::vector<std::string>& args) {
  return rt::os::start_command_file(path, args);
}

bool user_hook(HookRunner& runner, const std::string& userdir, std::string_view uname,
               std::string_view ugrup, std::string_view action) {
  if (userdir.empty()) return false;
  const std::string path = data::with_trailing_separator(userdir) + std::string(kUserHook);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::string group = lib::trimmed(ugrup);
  if (group.empty()) group = "nougrup";
  return runner.start(path, {lib::trimmed(uname), group, std::string(action)}).is_ok();
}

}  // namespace shell
