// The report folder of the server back end: the listing reports read the server cursor's
// columns without aliases, so each run of the program keeps copies of the reports, patched,
// in a subfolder of the report folder.
//
// checkrepos: makes the subfolder (for example "_ISSQS") when missing; copies every report
// file (.frx with its .frt) last written after the year 2010 whose report or memo file is
// missing there, lower-case, and patches the copy; copies the table contract (.dbf with its
// .fpt) when either file is missing there; then points `rpath` to the subfolder unless it
// already names it (case ignored). `progress` (the thermometer "Creare rapoarte") is told
// each report file in turn. Errors name the file that could not be made, copied or patched.
//
// patchrepo: on the server back end only, and only for reports whose name begins with "lis",
// removes the alias prefixes "tran.", "fisdoc." and "fma." (lower or upper case) from the
// expressions of the report's field and variable objects. A prefix counts only where it
// begins a name, so "ctran.x" is left alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

inline constexpr std::string_view kCreateReports = "Creare rapoarte";

// The expression without the aliases the server cursor does not carry.
std::string unaliased(std::string_view expr);

rt::Status patchrepo(rt::Session& session, const std::string& frx, bool server);

rt::Status checkrepos(rt::Session& session, std::string& rpath, std::string_view subfolder,
                      bool server, const std::function<void(int done, int total)>& progress = {});

}  // namespace shell
