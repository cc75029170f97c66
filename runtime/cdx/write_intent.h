// WriteIntent: the side file that marks a record write in progress on a table with tags, so
// that a station killed between the record and its keys leaves a mark the next user of the
// indexes finds.
//
// The file is `<table>.itn` beside the table, our own: other programs neither read nor need
// it, and the table, memo and index files stay as they are. It holds at most one intent,
// because every write of a record and its keys runs under the exclusive lock of the table's
// index files (TableIndexes::check .. apply): the intent names the record number, the record
// as it was (none for an append) and as it is being written, and the tags it touches. It is
// written with one pwrite before the record and cleared with a one-byte pwrite after the keys;
// a cleared file carries nothing and may stay. An intent found by whoever holds the index
// lock next is therefore always one whose writer is gone (its OS locks went with it).
//
// The writes are ordered in the file as the record's are in the table; neither is synced, so
// what a crashed process had written stays for the next one (a machine that loses power may
// lose both, as it may lose the record itself).
//
// A torn or foreign intent (bad check sum) reads as none: its write never finished, so the
// record write it would announce never began.
//
// The file comes into being only with the first write of a record with tags, and stays. A
// writer that makes it raises the change counters of the index files it holds before it writes
// any intent there (TableIndexes), so a reader that found no file may take it as still missing
// while those counters have not moved, and need not look for it again at each use of the tags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"

namespace rt::os {
class File;
}

namespace rt::cdx {

struct PendingWrite {
  uint32_t recno = 0;
  std::optional<std::string> old_record;  // nullopt: an append
  std::string new_record;
  std::vector<std::string> tags;
};

class WriteIntent {
 public:
  // For the table at `table_path`; nothing is opened until the first use. `writable`: this
  // open may create and write the file.
  WriteIntent(const std::string& table_path, bool writable);
  ~WriteIntent();
  WriteIntent(const WriteIntent&) = delete;
  WriteIntent& operator=(const WriteIntent&) = delete;

  // The side file's path: the table's base name in lower case with `.itn`.
  static std::string path_for(const std::string& table_path);
  const std::string& path() const { return path_; }

  // Opens the file for writing, making it when it is missing: true when this made it.
  Result<bool> make_ready();
  // Whether the file is open here (found by pending(), or made or written by this object).
  bool is_open() const { return file_ != nullptr; }
  // Marks the write of record `recno`.
  Status begin(uint32_t recno, std::optional<std::string_view> old_record,
               std::string_view new_record, const std::vector<std::string>& tags);
  // Clears the mark this object began (a no-op when none was).
  Status end();
  // Clears whatever mark the file holds (after a repair of another process's write).
  Status clear();
  // The intent the file holds, nullopt when none (no file, cleared, or torn).
  Result<std::optional<PendingWrite>> pending();

 private:
  Status ensure_open(bool create);

  std::string path_;
  bool writable_;
  bool active_ = false;  // this object's begin() not yet ended
  std::unique_ptr<os::File> file_;
  std::string buf_;
};

}  // namespace rt::cdx
