#include "runtime/dbf/memo_file.h"

#include <fmt/format.h>

#include "runtime/dbf/bytes.h"
#include "runtime/os/byte_lock.h"

namespace rt::dbf {

namespace {
// The platform's lock byte, here guarding the next-free counter.
constexpr uint64_t kAllocLock = 0x7FFFFFFE;
// Ours, beyond the platform's bytes: 0x80000000 + block is held for the span of one read
// (shared) or in-place rewrite (exclusive) of the memo at that block, so a reader never
// copies a memo half rewritten.
constexpr uint64_t kGuardOffset = 0x80000000ULL;
// The platform's memo files end below its lock byte; a memo that would reach past it comes
// from a damaged next-free counter, or would make a file the other programs cannot read.
constexpr uint64_t kMaxFileSize = kAllocLock;

// Holds the guard byte of one memo for the life of the object.
class Guard {
 public:
  Guard(const os::File& f, bool on, uint32_t block, os::LockKind kind)
      : fd_(on ? f.fd() : -1), block_(block) {
    if (fd_ >= 0) os::lock_range_blocking(fd_, kGuardOffset + block_, 1, kind);
  }
  ~Guard() {
    if (fd_ >= 0) os::unlock_range(fd_, kGuardOffset + block_, 1);
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  int fd_;
  uint32_t block_;
};

Error invalid(const std::string& path, const std::string& why) {
  return Error(err::kMemoFileMissing, fmt::format("Memo file {} is invalid: {}", path, why));
}
}  // namespace

Result<std::unique_ptr<MemoFile>> MemoFile::open(const std::string& path, bool writable,
                                                 bool shared) {
  auto f =
      os::File::open(path, writable ? os::File::Access::ReadWrite : os::File::Access::ReadOnly);
  if (!f) {
    if (f.error().number == err::kFileNotFound)
      return Error(err::kMemoFileMissing, fmt::format("Memo file {} is missing", path));
    return f.error();
  }
  char head[8];
  auto n = f->read_at(0, head, sizeof head);
  if (!n) return n.error();
  if (*n < sizeof head) return invalid(path, "the header is truncated");
  uint32_t bs = get_be16(head + 6);
  if (bs == 0) return invalid(path, "block size 0");
  return std::unique_ptr<MemoFile>(new MemoFile(std::move(*f), bs, shared));
}

Result<std::unique_ptr<MemoFile>> MemoFile::create(const std::string& path, uint32_t block_size) {
  if (block_size == 0 || block_size > 0xFFFF)
    return invalid(path, fmt::format("block size {}", block_size));
  auto f = os::File::create(path);
  if (!f) return f.error();
  std::string head(kHeaderSize, '\0');
  put_be32(head.data(), (kHeaderSize + block_size - 1) / block_size);
  put_be16(head.data() + 6, static_cast<uint16_t>(block_size));
  if (auto s = f->write_at(0, head); !s) return s.error();
  return std::unique_ptr<MemoFile>(new MemoFile(std::move(*f), block_size, false));
}

Result<std::string> MemoFile::read(uint32_t block, uint32_t* type) const {
  if (block == 0) return std::string();
  const uint64_t at = uint64_t(block) * block_size_;
  auto size = file_.size();
  if (!size) return size.error();
  if (at < kHeaderSize || at + 8 > *size)
    return invalid(path(), fmt::format("block {} lies outside the file", block));
  Guard guard(file_, shared_, block, os::LockKind::Shared);
  char head[8];
  auto n = file_.read_at(at, head, 8);
  if (!n) return n.error();
  const uint32_t len = get_be32(head + 4);
  if (at + 8 + len > *size)
    return invalid(path(),
                   fmt::format("the memo at block {} ({} bytes) runs past the end", block, len));
  if (type) *type = get_be32(head);
  std::string out(len, '\0');
  auto r = file_.read_at(at + 8, out.data(), len);
  if (!r) return r.error();
  return out;
}

Result<uint32_t> MemoFile::write(uint32_t old_block, std::string_view data, BlockType type,
                                 std::chrono::milliseconds lock_wait) {
  if (data.empty()) return uint32_t{0};
  if (data.size() > kMaxFileSize)
    return invalid(path(), fmt::format("a memo of {} bytes does not fit a memo file", data.size()));
  std::string image(8 + data.size(), '\0');
  put_be32(image.data(), type);
  put_be32(image.data() + 4, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), image.begin() + 8);
  auto size = file_.size();
  if (!size) return size.error();
  if (old_block != 0) {
    const uint64_t at = uint64_t(old_block) * block_size_;
    char head[8];
    if (at >= kHeaderSize && at + 8 <= *size) {
      Guard guard(file_, shared_, old_block, os::LockKind::Exclusive);
      auto n = file_.read_at(at, head, 8);
      // Blocks are reused only as far as the old memo surely reached: a length damaged to run
      // past the file's end would have the new memo overwrite its neighbours.
      const uint64_t old_len = n && *n == 8 ? get_be32(head + 4) : 0;
      if (n && *n == 8 && at + 8 + old_len <= *size &&
          blocks_for(old_len) >= blocks_for(data.size())) {
        if (auto s = file_.write_at(at, image); !s) return s.error();
        return old_block;
      }
    }
  }
  if (shared_ && !os::lock_range(file_.fd(), kAllocLock, 1, os::LockKind::Exclusive, lock_wait))
    return Error(err::kLockFailed, fmt::format("Memo file {} is locked by another user", path()));
  char head[4];
  auto n = file_.read_at(0, head, 4);
  uint64_t next = n && *n == 4 ? get_be32(head) : 0;
  const uint64_t first = (kHeaderSize + block_size_ - 1) / block_size_;
  // A counter behind the file's end (written by a program that does not keep it) is moved
  // past the end, never into live blocks. One beyond the end is another writer's memo in
  // progress in shared use; in exclusive use there is none, and the gap is damage.
  const uint64_t end_block = (*size + block_size_ - 1) / block_size_;
  if (next < first || next < end_block || (!shared_ && next > end_block))
    next = std::max(first, end_block);
  const uint64_t after = next + blocks_for(data.size());
  if (after * block_size_ > kMaxFileSize) {
    if (shared_) os::unlock_range(file_.fd(), kAllocLock, 1);
    return invalid(path(), fmt::format("next free block {} leaves no room for {} more bytes", next,
                                       data.size()));
  }
  char nh[4];
  put_be32(nh, static_cast<uint32_t>(after));
  Status s = file_.write_at(0, std::string_view(nh, 4));
  if (shared_) os::unlock_range(file_.fd(), kAllocLock, 1);
  if (!s) return s.error();
  // The block is padded to its full size so the file always ends on a block boundary.
  image.resize(size_t(blocks_for(data.size())) * block_size_, '\0');
  if (auto w = file_.write_at(next * block_size_, image); !w) return w.error();
  return static_cast<uint32_t>(next);
}

Status MemoFile::clear() {
  const uint32_t first = (kHeaderSize + block_size_ - 1) / block_size_;
  char nh[4];
  put_be32(nh, first);
  if (auto s = file_.write_at(0, std::string_view(nh, 4)); !s) return s;
  return file_.truncate(uint64_t(first) * block_size_);
}

}  // namespace rt::dbf
