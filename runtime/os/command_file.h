// rt::os::run_command_file: the stand-in for running a command file written for the
// platform's command interpreter (a .bat file). The file's lines run, in the current folder,
// through the system shell /bin/sh with the arguments as $1, $2, ...; the line ends of the
// platform (CR LF) are read as plain line ends. The call waits until the commands end and
// gives their exit code. The file's text is the only thing that runs: the arguments reach the
// commands as values, never as command text.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace rt::os {

// The exit code of the commands (128 + the signal number when a signal ended them); an error
// when the file cannot be read or the shell cannot be started.
Result<int> run_command_file(const std::string& path, const std::vector<std::string>& args = {});

// The same commands started without waiting for them (the platform's minimised, inactive
// start): the call returns once they are on their way, with no window, input or output of
// their own, and they go on after the caller has moved on (or ended). An error when the file
// cannot be read or the shell cannot be started.
Status start_command_file(const std::string& path, const std::vector<std::string>& args = {});

}  // namespace rt::os
