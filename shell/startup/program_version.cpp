/*
 * Copies the build's version constants into the session's start data.
 */
#include "shell/startup/program_version.h"

namespace shell {

void getversion(PolicyStart& start) {
  start.prg_var = std::string(kProductVersion);
  start.prg_descr = std::string(kProgramComments);
}

}  // namespace shell
