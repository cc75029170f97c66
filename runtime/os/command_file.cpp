#include "runtime/os/command_file.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/os/file_ops.h"

extern char** environ;

namespace rt::os {

Result<int> run_command_file(const std::string& path, const std::vector<std::string>& args) {
  auto text = read_whole(path);
  if (!text) return text.error();
  std::string script;
  script.reserve(text->size());
  for (char c : *text)
    if (c != '\r') script += c;
  std::vector<std::string> argv_s = {"/bin/sh", "-c", script, path};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ);
  if (rc != 0)
    return Error(err::kFileAccessDenied, "Cannot run " + path + ": " + std::strerror(rc));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return Error(err::kFileAccessDenied, "Cannot wait for " + path + ": " + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace rt::os
