/*
 * Starts outside programs, either directly or through the run-as program, and keeps those nobody
 * waits for. run() goes through start(), then either waits or moves the child into running_.
 * Finished children are dropped at the next start and at destruction, without waiting for those
 * still running.
 */
#include "output/autoitx.h"

namespace output {

Autoitx::Autoitx(StationAccount station) : station_(std::move(station)) {}

Autoitx::~Autoitx() { collect(); }

void Autoitx::collect() {
  // poll() gives a value only once the child has ended, so running ones stay in the list.
  std::erase_if(running_, [](rt::os::ChildProcess& c) { return c.poll().has_value(); });
}

rt::Result<rt::os::ChildProcess> Autoitx::start(const OutsideProgram& p) {
  collect();
  if (p.program.empty()) return rt::Error(rt::err::kFunctionArgument, "Nu s-a dat programul de lansat");
  if (!station_.on) return rt::os::ChildProcess::start(p.program, p.args, p.folder);
  if (station_.runas_program.empty() || station_.account.empty())
    return rt::Error(rt::err::kFileNotFound, "Programul nu poate rula ca " + station_.account +
                                                 ": lipseste programul de lansare al instalarii");
  // The account must come first and the program second; the caller's arguments follow unchanged.
  std::vector<std::string> args = {station_.account, p.program};
  args.insert(args.end(), p.args.begin(), p.args.end());
  return rt::os::ChildProcess::start(station_.runas_program, args, p.folder,
                                     station_.password + "\n");
}

rt::Result<int> Autoitx::run(const OutsideProgram& p, bool wait) {
  auto child = start(p);
  if (!child) return child.error();
  if (wait) return child->wait();
  running_.push_back(std::move(*child));
  return 0;
}

}  // namespace output
