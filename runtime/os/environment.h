// rt::os environment: the variables and identities the platform's callers read (GETENV,
// SYS(0), SYS(2023)) and the process's current folder, changed with a guard that puts it
// back. Windows names the host lacks are answered from what it has: TEMP/TMP from TMPDIR or
// /tmp, USERNAME from USER or the account, USERDOMAIN and COMPUTERNAME from the host name.
// Names are case-insensitive, as on Windows. Nothing here runs a shell.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace rt::os {

// The variable's value, empty when it is not set.
std::string get_env(std::string_view name);

std::string user_name();
std::string machine_name();  // upper case, as Windows reports it
// SYS(0): "MACHINE # user".
std::string machine_and_user();
// SYS(2023): the temporary folder, without a trailing slash.
std::string temp_folder();

std::string current_folder();
// SET DEFAULT / CD; err::kInvalidPath when the folder does not exist.
Status change_folder(const std::string& path);

// Remembers the current folder and returns to it when it goes, whatever happened meanwhile.
class FolderRestore {
 public:
  FolderRestore();
  ~FolderRestore();
  FolderRestore(const FolderRestore&) = delete;
  FolderRestore& operator=(const FolderRestore&) = delete;

 private:
  std::string folder_;
};

// The absolute, normalised form of a host path, relative ones read from the current folder.
std::string full_path(const std::string& path);

}  // namespace rt::os
