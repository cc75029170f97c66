// rt::os path mapping: the application writes Windows paths (backslashes, any letter case,
// `TRAN.DBF` and `tran.dbf` for one file). map_path() turns one into the path of the file
// that exists here, matching each component without regard to case; a component that does
// not exist is kept, lower-cased, so that new files are created lower-case.
#pragma once

#include <string>
#include <string_view>

namespace rt::os {

std::string map_path(std::string_view windows_path);

// The file beside `table_path` with the same base name and extension `ext` (".fpt",
// ".cdx"): an existing one in any case, else the base name with `ext` in the case of the
// table's own extension (TRAN.DBF gives TRAN.FPT, tran.dbf tran.fpt).
std::string sibling(const std::string& table_path, std::string_view ext);

}  // namespace rt::os
