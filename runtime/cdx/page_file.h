// PageFile: a compound index file seen as 512-byte pages, with a cache of the pages read.
// Writes go straight to the file (and the cache), so another process that reads after our
// write under the table's lock sees them. The cache is dropped by `invalidate()`, which the
// index calls when the file's change counter shows that someone else wrote. Not thread-safe;
// one PageFile per open index. Movable, not copyable; the descriptor closes with the object.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/base/error.h"
#include "runtime/cdx/node.h"

namespace rt::cdx {

class PageFile {
 public:
  enum class Mode { ReadOnly, ReadWrite, Create };
  // Create makes a new empty file (truncating an existing one).
  static Result<PageFile> open(const std::string& path, Mode mode);

  PageFile(PageFile&& o) noexcept;
  PageFile& operator=(PageFile&& o) noexcept;
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  ~PageFile();

  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }

  // Reads `size` bytes at `offset` bypassing the cache (headers that others change).
  Status read_raw(uint32_t offset, uint8_t* out, size_t size) const;
  Status write_raw(uint32_t offset, const uint8_t* data, size_t size);

  // A page through the cache; the reference stays valid until the next call on this file.
  Result<const Page*> page(uint32_t offset);
  Status write_page(uint32_t offset, const Page& page);
  // Called after each page written: a test stops the program there, as a kill would. Null:
  // none.
  using FaultHook = void (*)();
  static void set_fault_hook(FaultHook hook);

  // Offset of `count` fresh pages at the end of the file (not yet written).
  Result<uint32_t> allocate(uint32_t count);
  Result<uint64_t> size() const;
  Status truncate(uint64_t size);

  void invalidate() { cache_.clear(); }

  // A lock on the whole index (a byte past any page, so readers of the pages are not
  // blocked by the OS): shared for reading, exclusive for writing. It belongs to this open
  // file, not to the process, so two opens of one file in a process exclude each other too.
  // Waits until granted. A writer that has to wait says so at a byte beside the lock (the
  // turnstile) until it has the lock; a reader asking with `after_writers` (one about to hold
  // the lock over a stretch of reads) lets such a writer go first, for half a second at most,
  // so that stretches taken one after another never keep writers out for good.
  Status lock(bool exclusive, bool after_writers = false);
  void unlock();
  // Whether another open of the file holds the exclusive lock now (a writer is in the middle
  // of a change); asks without taking or waiting for anything.
  Result<bool> locked_for_writing() const;
  // Whether another open of the file has a writer waiting at the turnstile now: a reader that
  // holds the lock over a long run of reads lets it go when one waits. Asks without waiting;
  // false when it cannot be told.
  bool writer_waiting() const;

 private:
  PageFile(int fd, std::string path, bool writable);
  Error io_error(const char* what, uint32_t offset) const;

  int fd_ = -1;
  std::string path_;
  bool writable_ = false;
  uint64_t end_ = 0;  // our idea of the file's end, for allocation
  std::unordered_map<uint32_t, Page> cache_;
};

}  // namespace rt::cdx
