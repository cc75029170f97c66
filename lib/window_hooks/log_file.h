// The two file procedures the long operations use for their log files: filesize tells how
// long a file is, modilog opens a log in the editor with the cursor after its last character
// (so the newest lines are in view), e.g. when the user presses Ctrl+O while the operation
// runs.
//
// The editor is the window layer's: modilog only says what to open and where, through the
// `TextEditor` the caller passes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/base/error.h"

namespace lib {

// filesize: the file's size in bytes; -1 when there is no such file (a folder is no file).
int64_t filesize(const std::filesystem::path& file);

// What the editor is asked to do: open `file` with its editing range from `selstart` to
// `selend` (a cursor when they are equal); `options` are the caller's additions to the editor
// command, as written ("nowait": the editor does not hold the caller until it closes).
struct EditRequest {
  std::filesystem::path file;
  int64_t selstart = 0;
  int64_t selend = 0;
  std::string options;
};
using TextEditor = std::function<void(const EditRequest&)>;

// modilog: opens `file` in the editor with the cursor at its end (a file not there yet opens
// empty, the cursor at 0). Without an editor nothing opens and the error says so.
rt::Status modilog(const TextEditor& editor, const std::filesystem::path& file,
                   std::string options = {});

}  // namespace lib
