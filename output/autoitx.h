// output::Autoitx (`autoitx`): the session's runner of outside programs. A program is run with
// its argument vector as given, in the folder given, never through a shell; the caller either
// waits for its exit status or lets it run on.
//
// In station-account mode (the session was started with a workstation account) programs run
// as that account: the installation's run-as program is started in their place with the
// account, the program and its arguments as arguments, and gets the account's password on its
// standard input, followed by a line end; the password is never an argument, in the
// environment or in a message.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/os/child_process.h"

namespace output {

// What station-account mode needs (plcy.dateprot1, plcy.u_account, plcy.u_pw), with the
// run-as program of the installation.
struct StationAccount {
  bool on = false;
  std::string account;
  std::string password;
  std::string runas_program;
};

struct OutsideProgram {
  std::string program;
  std::vector<std::string> args;
  std::string folder;  // empty: the current one
};

class Autoitx {
 public:
  explicit Autoitx(StationAccount station = {});
  ~Autoitx();

  // Starts the program and returns at once; the caller polls or waits.
  rt::Result<rt::os::ChildProcess> start(const OutsideProgram& p);
  // With `wait`, runs the program to its end and gives its exit status; without, starts it,
  // gives 0 and collects it later.
  rt::Result<int> run(const OutsideProgram& p, bool wait = true);

 private:
  void collect();

  StationAccount station_;
  std::vector<rt::os::ChildProcess> running_;
};

}  // namespace output
