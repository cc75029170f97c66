// gali: the table behind an alias. A few tables are opened under a second alias as well (the
// articles as `FMDC` or `FMA`, the clients as `DCLI` or `CLID`, the suppliers as `DFUR` or
// `FURD`); code that needs the table of the catalogue behind such an alias asks here.
//
// Promises: those six aliases, in any case, give the upper-case table name; every other
// alias comes back as it was given.
#pragma once

#include <string>
#include <string_view>

namespace sql {

std::string gali(std::string_view alias);

}  // namespace sql
