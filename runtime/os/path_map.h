// rt::os path mapping: the application writes Windows paths (backslashes, any letter case,
// `TRAN.DBF` and `tran.dbf` for one file). map_path() turns one into the path of the file
// that exists here, matching each component without regard to case (fold_case); a component that
// does not exist is kept, lower-cased, so that new files are created lower-case.
//
// A drive letter (`F:\firma\`, `f:firma`) is replaced by the folder a DriveMap gives for it;
// a letter the map does not hold is dropped and the rest read from the root, for a host
// that keeps the firm's folders at the same paths. Wildcards (`?`, `*`) in a component are
// kept as written (lower-cased when nothing matches them literally).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace rt::os {

// Drive letters and the folders they stand for here; letters are case-insensitive.
class DriveMap {
 public:
  void set(char letter, std::string folder);
  // The folder for the letter, or nullptr.
  const std::string* find(char letter) const;

 private:
  std::map<char, std::string> folders_;
};

std::string map_path(std::string_view windows_path);
std::string map_path(std::string_view windows_path, const DriveMap& drives);

// The file beside `table_path` with the same base name and extension `ext` (".fpt",
// ".cdx"): an existing one in any case, else the base name with `ext` in the case of the
// table's own extension (TRAN.DBF gives TRAN.FPT, tran.dbf tran.fpt).
std::string sibling(const std::string& table_path, std::string_view ext);

}  // namespace rt::os
