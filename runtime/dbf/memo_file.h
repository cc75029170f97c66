// rt::dbf::MemoFile: the FPT file beside a table. A 512-byte header holds the next free
// block and the block size (big-endian); each memo starts on a block with its type
// (1 text, 0 picture / binary, 2 object) and length, big-endian, then the bytes.
//
// Promises: a rewrite that fits in the blocks the old value took is done in place; a new or
// longer value is allocated at the end, the next-free counter advanced under the memo
// file's lock (shared opens), so writers of several processes never get the same blocks.
// In shared use a read and an in-place rewrite of one memo exclude each other through a
// short lock of their own (the memo's guard byte), so a reader never sees a half-written memo.
// A pointer outside the file, or a block whose length runs past the end, is an error naming
// the memo file and the block (err::kMemoFileMissing), never a wrong value; so is a write
// that would take the file past 2 GiB (a damaged next-free counter). A damaged old length
// never lets a rewrite in place reach past the file's end, and in exclusive use a next-free
// counter beyond the end is taken back to it (no other writer can have blocks there).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/os/file.h"

namespace rt::dbf {

class MemoFile {
 public:
  static constexpr uint32_t kHeaderSize = 512;
  enum BlockType : uint32_t { kPicture = 0, kText = 1, kObject = 2 };

  // `shared`: other opens may write meanwhile, so allocations and memo reads and rewrites
  // take their locks.
  static Result<std::unique_ptr<MemoFile>> open(const std::string& path, bool writable,
                                                bool shared);
  static Result<std::unique_ptr<MemoFile>> create(const std::string& path, uint32_t block_size);

  const std::string& path() const { return file_.path(); }
  uint32_t block_size() const { return block_size_; }

  // The memo at `block` (0 gives an empty memo).
  Result<std::string> read(uint32_t block, uint32_t* type = nullptr) const;
  // Stores data and returns its block: in place of `old_block` when it fits there, else at
  // the end. Empty data gives block 0.
  Result<uint32_t> write(uint32_t old_block, std::string_view data, BlockType type,
                         std::chrono::milliseconds lock_wait);
  // Empties the file to its header (zap).
  Status clear();
  Status sync() { return file_.sync(); }

 private:
  MemoFile(os::File f, uint32_t block_size, bool shared)
      : file_(std::move(f)), block_size_(block_size), shared_(shared) {}
  uint64_t blocks_for(uint64_t bytes) const { return (bytes + 8 + block_size_ - 1) / block_size_; }
  os::File file_;
  uint32_t block_size_;
  bool shared_;
};

}  // namespace rt::dbf
