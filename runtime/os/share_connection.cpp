#include "runtime/os/share_connection.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "runtime/os/path_map.h"

namespace rt::os {
namespace {

// Runs `args` with `input` written to its standard input; the exit status, -1 when it could
// not be run.
int run_with_input(const std::vector<std::string>& args, const std::string& input) {
  int in[2];
  if (pipe(in) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) {
    close(in[0]);
    close(in[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  // A helper that exits without reading must not kill us with SIGPIPE.
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(in[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ProgramShareConnector::reachable(const std::string& share) {
  std::error_code ec;
  return std::filesystem::is_directory(map_path(share), ec);
}

Status ProgramShareConnector::connect(const std::string& share, const std::string& user,
                                      const std::string& password) {
  const int rc = run_with_input({program_, "connect", share, user}, password + "\n");
  if (rc != 0) {
    return Error(err::kFileAccessDenied,
                 fmt::format("The share {} could not be connected as {} ({} gave {})", share, user,
                             program_, rc));
  }
  return {};
}

void ProgramShareConnector::disconnect(const std::string& share) {
  (void)run_with_input({program_, "disconnect", share}, {});
}

}  // namespace rt::os
