// getversion: the version data of the running program, which the access-rights object carries
// for the windows (the toolbar's version label and its tip): the product version and the
// comments text of the program's version information. This build's version information is
// kept here, in one place.
#pragma once

#include <string_view>

#include "shell/rights/policy.h"

namespace shell {

inline constexpr std::string_view kProductVersion = "1.0.0";
inline constexpr std::string_view kProgramComments = "Gestiune stocuri si facturare";

// Fills prg_var and prg_descr of what the rights object is made from; the rights object of
// each session starts with an empty list of ODBC data sources.
void getversion(PolicyStart& start);

}  // namespace shell
