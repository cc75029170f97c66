#include "runtime/os/command_file.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/os/file_ops.h"

extern char** environ;

namespace rt::os {

namespace {

Result<std::string> script_of(const std::string& path) {
  auto text = read_whole(path);
  if (!text) return text.error();
  std::string script;
  script.reserve(text->size());
  for (char c : *text)
    if (c != '\r') script += c;
  return script;
}

Result<pid_t> spawn_shell(const std::string& path, std::vector<std::string> argv_s) {
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ);
  if (rc != 0)
    return Error(err::kFileAccessDenied, "Cannot run " + path + ": " + std::strerror(rc));
  return pid;
}

}  // namespace

Result<int> run_command_file(const std::string& path, const std::vector<std::string>& args) {
  auto script = script_of(path);
  if (!script) return script.error();
  std::vector<std::string> argv_s = {"/bin/sh", "-c", *script, path};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  auto spawned = spawn_shell(path, std::move(argv_s));
  if (!spawned) return spawned.error();
  const pid_t pid = *spawned;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return Error(err::kFileAccessDenied, "Cannot wait for " + path + ": " + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

Status start_command_file(const std::string& path, const std::vector<std::string>& args) {
  auto script = script_of(path);
  if (!script) return script.error();
  // The outer shell starts the commands in the background and ends at once; the script, the
  // path and the arguments reach the inner shell as its positional values, never as text of
  // the outer command.
  std::vector<std::string> argv_s = {
      "/bin/sh", "-c", "/bin/sh -c \"$0\" \"$@\" </dev/null >/dev/null 2>&1 &", *script, path};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  auto spawned = spawn_shell(path, std::move(argv_s));
  if (!spawned) return spawned.error();
  int status = 0;
  while (waitpid(*spawned, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  return {};
}

}  // namespace rt::os
