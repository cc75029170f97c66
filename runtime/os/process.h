// rt::os::ProcessRunner: runs an outside program of the installation and waits for it. Each
// argument reaches the program as one argument exactly as given: no shell reads the command
// line, so blanks, quotes and shell characters in a file name are never command text. The
// program runs in the folder given, and the caller's own current folder stays as it was.
//
// SpawnRunner is the real one; tests give a runner of their own that records the calls.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace rt::os {

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // The program's exit code (128 + the signal number when a signal ended it); an error when
  // it cannot be started.
  virtual Result<int> run(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder) = 0;
};

class SpawnRunner : public ProcessRunner {
 public:
  Result<int> run(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder) override;
};

}  // namespace rt::os
