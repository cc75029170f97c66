// rt::os file operations of the platform's commands and functions, on host paths (the
// callers first pass the application's paths through map_path): existence tests, ADIR-style
// listings with `?`/`*` patterns, last-write times in local time, whole-file reads and
// writes, COPY FILE / RENAME / ERASE with wildcards, MD / RD, and the copy of table file sets
// that skips files already up to date. No path ever reaches a shell.
//
// Errors are values naming the file and the OS reason: err::kFileNotFound for a missing
// source, err::kFileExists for a RENAME onto an existing file, err::kInvalidPath for a
// missing folder, err::kFileAccessDenied for the rest. A pattern that matches nothing is no
// error for the wildcard forms (they count 0); a plain name that is missing is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::os {

// Local time of a last write, to the second.
struct FileTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const FileTime&) const = default;
};

// One row of a listing: the name as stored, bytes, last write, and the platform's five
// attribute places "AHRSD" (archive, hidden, read-only, system, folder) with '.' for each one
// not set: a plain file is "A....", a folder "....D". A name beginning with a dot counts as
// hidden, a file we may not write as read-only.
struct DirEntry {
  std::string name;
  uint64_t size = 0;
  FileTime written;
  std::string attributes;
};

bool file_exists(const std::string& path);    // a file, not a folder
bool folder_exists(const std::string& path);  // DIRECTORY()

// The entries of the pattern's folder whose names match its last component, sorted by name
// without regard to case. Plain files always; `attributes` adds hidden ones ("H"), system
// ones ("S", none here) and folders ("D", "." and ".." included as the platform lists them).
// A missing folder lists nothing.
std::vector<DirEntry> list(const std::string& pattern, std::string_view attributes = {});

Result<FileTime> last_write(const std::string& path);

Result<std::string> read_whole(const std::string& path);
// Writes (or with append adds to) the file, creating it; returns the bytes written.
Result<size_t> write_whole(const std::string& path, std::string_view data, bool append = false);

enum class CopyMode {
  Always,
  // Leaves a target alone when its size and last-write time equal the source's.
  SkipUpToDate,
};

// COPY FILE: every file matching `source` to `target`, which is a folder (same names), a
// pattern (vz0.* to vz.*) or, for one source, a name. Targets keep the source's last-write
// time; a target name that does not exist yet is written lower-case. Returns the files
// copied (skipped ones not counted).
Result<int> copy_files(const std::string& source, const std::string& target,
                       CopyMode mode = CopyMode::Always);
// RENAME, with the same target forms; an existing target is refused (err::kFileExists).
Result<int> rename_files(const std::string& source, const std::string& target);
// ERASE / DELETE FILE; returns the files removed.
Result<int> erase_files(const std::string& pattern);

Status make_folder(const std::string& path);    // MD, missing parents included
Status remove_folder(const std::string& path);  // RD, only when empty

}  // namespace rt::os
