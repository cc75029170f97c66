// Option memory files: a dialog keeps its last choices as the variables whose names begin
// with its prefix, in "<prefix>.mem" (the memory-variable layout of rt::mem), with "w" in
// front in the windowed program so that the text-mode program's file beside it stays its
// own. The folder follows the role of the choices: firm-wide, tied to the data, the user's
// own, or one session's (the current folder).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/mem/mem_file.h"

namespace shell {

enum class OptionFolder { Firm, Data, User, Current };  // ppath, dpath, userdir, current folder

struct OptionFile {
  std::string_view name;  // without the "w" and ".mem"
  OptionFolder folder;
  bool never_w;  // kept under one name by both programs
};

// The option files of the system's dialogs; nullopt for a name that is not one of them.
std::optional<OptionFile> option_file(std::string_view name);

// "<prefix>.mem", with a leading "w" when `windowed` and the file is not one of those kept
// under one name.
std::string option_file_name(std::string_view prefix, bool windowed);

struct OptionFolders {
  std::string ppath, dpath, userdir, current;
  const std::string& of(OptionFolder f) const;
};

// The full name of a system option file, in the folder of its role.
std::string option_path(const OptionFile& f, const OptionFolders& folders, bool windowed);

// rwmem: mode 1 saves every variable "<prefix>_*" of `vars` to the option file in `folder`;
// any other mode restores them from it when it exists, adding to (or replacing by name)
// the variables already there. A missing file restores nothing and is no error; a damaged
// one is an error value naming it and restores nothing.
rt::Status rwmem(std::vector<rt::mem::Variable>& vars, std::string_view prefix, int mode,
                 const std::string& folder, bool windowed = true);

}  // namespace shell
