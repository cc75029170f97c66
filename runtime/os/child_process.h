// rt::os::ChildProcess: an outside program started and left running, for callers that wait
// for it while doing other things (a window that can stop waiting) or not at all. Like
// ProcessRunner, each argument reaches the program whole and no shell reads a command line.
// Text given as `input` is written to the program's standard input, which is then closed, so
// a secret handed that way is never in the argument vector or the environment; the program's
// standard input is empty otherwise. start() returns once the input is written: input larger
// than a pipe holds waits for the program to read it.
//
// The object does not end the program when it goes; poll() or wait() collect its exit status
// (128 + the signal number when a signal ended it). Not for use from several threads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace rt::os {

class ChildProcess {
 public:
  // An error naming the program when it cannot be started (missing, not executable, the folder
  // missing).
  static Result<ChildProcess> start(const std::string& program,
                                    const std::vector<std::string>& args, const std::string& folder,
                                    const std::optional<std::string>& input = std::nullopt);

  ChildProcess(ChildProcess&& o) noexcept;
  ChildProcess& operator=(ChildProcess&& o) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() = default;

  pid_t pid() const { return pid_; }
  // The exit status once the program ended; nullopt while it runs.
  std::optional<int> poll();
  // Waits until the program ends.
  Result<int> wait();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace rt::os
