// shell::StartArgs: what the program's command line says. Up to three arguments: the first is
// `protejat` (protected-data mode), `x` (no start screen) or the name of a start screen
// (`mag1`, `mag13`, `mag14`: a name beginning with mag1 also selects the touch login window);
// the second a workstation account and the third a station. Further arguments are not read.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct StartArgs {
  bool dateprot = false;   // protected-data mode
  std::string sscr;        // the start screen, empty for the toolbar and menu
  bool tscr = false;       // the touch login window
  bool dateprot1 = false;  // at least two arguments: an account (and a station) were given
  std::string uaccount;
  std::string ustation;
};

StartArgs parse_start_args(const std::vector<std::string>& args);

}  // namespace shell
