#include "shell/startup/start_args.h"

#include "runtime/value/ascii.h"

namespace shell {

StartArgs parse_start_args(const std::vector<std::string>& args) {
  StartArgs a;
  if (!args.empty()) {
    const std::string first = rt::ascii_lower(args[0]);
    a.dateprot = first == "protejat";
    if (!a.dateprot && first != "x") a.sscr = first;
    a.tscr = a.sscr.rfind("mag1", 0) == 0;
  }
  a.dateprot1 = args.size() >= 2;
  if (a.dateprot1) {
    a.uaccount = args[1];
    if (args.size() >= 3) a.ustation = args[2];
  }
  return a;
}

}  // namespace shell
