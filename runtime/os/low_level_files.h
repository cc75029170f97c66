// rt::os::LowLevelFiles: the platform's low-level file functions (FCREATE, FOPEN, FSEEK,
// FREAD, FGETS, FPUTS, FWRITE, FEOF, FCLOSE) as a table of numbered handles that owns its
// open files; closing the table closes them all. Paths are host paths (map_path first).
//
// The platform's failure values, never an error: FCREATE / FOPEN / FSEEK give -1, FREAD /
// FGETS an empty text, FWRITE / FPUTS 0 bytes, FCLOSE false; an unknown handle counts as a
// failure. Reads take at most 65535 bytes at a time, as the platform does. Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rt::os {

class LowLevelFiles {
 public:
  static constexpr long long kMaxPiece = 65535;
  static constexpr long long kLineDefault = 254;  // FGETS without a length

  LowLevelFiles() = default;
  ~LowLevelFiles();
  LowLevelFiles(const LowLevelFiles&) = delete;
  LowLevelFiles& operator=(const LowLevelFiles&) = delete;

  // Creates or empties the file, open for reading and writing. Attribute 1 (or 3) leaves the
  // file read-only once closed; hidden and system bits mean nothing here.
  int fcreate(const std::string& path, int attribute = 0);
  // Mode 0 read-only, 1 write-only, 2 read and write; 10, 11, 12 the same unbuffered.
  int fopen(const std::string& path, int mode = 0);
  // Origin 0 start, 1 current position, 2 end; the new position, -1 when before the start.
  long long fseek(int handle, long long offset, int origin = 0);
  std::string fread(int handle, long long bytes);
  // Up to `bytes` of the line at the position, without its end (CR LF, LF or a lone CR,
  // which the position passes).
  std::string fgets(int handle, long long bytes = kLineDefault);
  // The text (its first `bytes` when given) and CR LF; bytes written, line end included.
  long long fputs(int handle, std::string_view text, std::optional<long long> bytes = {});
  long long fwrite(int handle, std::string_view text, std::optional<long long> bytes = {});
  // True at or past the end of the file, and for an unknown handle.
  bool feof(int handle) const;
  bool fclose(int handle);

  size_t open_count() const { return files_.size(); }

 private:
  struct Open {
    int fd = -1;
    uint64_t pos = 0;
    bool can_read = false;
    bool can_write = false;
    std::string path;
    bool read_only_after = false;  // FCREATE with the read-only attribute
  };
  Open* find(int handle);
  const Open* find(int handle) const;
  int add(Open o);
  long long write(int handle, std::string_view data);
  static void close(Open& o);

  std::map<int, Open> files_;
};

}  // namespace rt::os
