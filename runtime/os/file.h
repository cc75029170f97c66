// rt::os::File: an open file descriptor owned by RAII, with whole-buffer positional reads and
// writes. Errors are values naming the file and the OS reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace rt::os {

class File {
 public:
  enum class Access { ReadOnly, ReadWrite };

  ~File();
  File(File&& o) noexcept;
  File& operator=(File&& o) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  static Result<File> open(const std::string& path, Access access);
  // Creates or truncates.
  static Result<File> create(const std::string& path);
  // Opens for reading and writing, creating an empty file when there is none; never
  // truncates, so the caller may lock it before changing what others might be reading.
  static Result<File> open_or_create(const std::string& path);

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  // Reads up to n bytes at offset; returns how many (fewer only at the end of the file).
  Result<size_t> read_at(uint64_t offset, char* buf, size_t n) const;
  // Writes all of data at offset.
  Status write_at(uint64_t offset, std::string_view data);
  Result<uint64_t> size() const;
  Status truncate(uint64_t size);
  Status sync();

 private:
  File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

}  // namespace rt::os
