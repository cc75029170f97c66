/*
 * Keeps a file descriptor and a map of pages keyed by file offset. Reads through page() fill the
 * map and later ones are answered from it, while a write goes to the file first and then replaces
 * or drops the pages it touched. New pages are only reserved by moving end_, and the caller writes
 * them afterwards. The lock uses two single bytes of the same file; page reads and writes do not
 * check it, so taking it first is up to the caller.
 */
#include "runtime/cdx/page_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace rt::cdx {

Result<PageFile> PageFile::open(const std::string& path, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved at once, since building the message below may change errno. A failure other than a
    // refused permission is numbered as not found; the text carries the real cause.
    const int e = errno;
    const int number = e == EACCES || e == EPERM ? err::kFileAccessDenied : err::kFileNotFound;
    return Error(number, fmt::format("cannot open index file {}: {}", path, std::strerror(e)));
  }
  return PageFile(fd, path, mode != Mode::ReadOnly);
}

PageFile::PageFile(int fd, std::string path, bool writable)
    : fd_(fd), path_(std::move(path)), writable_(writable) {}

PageFile::PageFile(PageFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      path_(std::move(o.path_)),
      writable_(o.writable_),
      end_(o.end_),
      cache_(std::move(o.cache_)) {}

PageFile& PageFile::operator=(PageFile&& o) noexcept {
  // On a self-move the close below would shut the descriptor this object goes on using.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    path_ = std::move(o.path_);
    writable_ = o.writable_;
    end_ = o.end_;
    cache_ = std::move(o.cache_);
  }
  return *this;
}

PageFile::~PageFile() {
  if (fd_ >= 0) ::close(fd_);
}

Error PageFile::io_error(const char* what, uint32_t offset) const {
  return Error(err::kTableDamaged,
               fmt::format("index file {}: cannot {} at offset {}: {}", path_, what, offset,
                           errno ? std::strerror(errno) : "past the end of the file"));
}

Status PageFile::read_raw(uint32_t offset, uint8_t* out, size_t size) const {
  size_t done = 0;
  // pread returns 0 at the end of the file without setting errno, and io_error() takes a zero
  // errno for that case. Reading 512 bytes at 1024 from a 1300-byte file gets 276, then 0, and
  // fails.
  errno = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, out + done, size - done, off_t(offset) + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return io_error("read", offset);
    done += size_t(n);
  }
  return Status::ok();
}

// Pages the write touched are dropped, not patched, so page() reads them again: 600 bytes at
// offset 500 drop pages 0, 512 and 1024.
Status PageFile::write_raw(uint32_t offset, const uint8_t* data, size_t size) {
  if (!writable_)
    return Error(err::kFileIsReadOnly, fmt::format("index file {} is read-only", path_));
  size_t done = 0;
  errno = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(offset) + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return io_error("write", offset);
    done += size_t(n);
  }
  // A header write may overlap cached pages.
  for (uint32_t p = offset / kPageSize * kPageSize; p < offset + size; p += kPageSize)
    cache_.erase(p);
  if (offset + size > end_) end_ = offset + size;
  return Status::ok();
}

Result<const Page*> PageFile::page(uint32_t offset) {
  if (offset % kPageSize != 0)
    return Error(
        err::kTableDamaged,
        fmt::format("index file {} is damaged: page offset {} is not aligned", path_, offset));
  auto it = cache_.find(offset);
  if (it != cache_.end()) return &it->second;
  Page p;
  if (Status s = read_raw(offset, p.data(), kPageSize); !s) return s;
  return &cache_.emplace(offset, p).first->second;
}

namespace {
PageFile::FaultHook g_fault_hook = nullptr;
}  // namespace

void PageFile::set_fault_hook(FaultHook hook) { g_fault_hook = hook; }

Status PageFile::write_page(uint32_t offset, const Page& page) {
  if (Status s = write_raw(offset, page.data(), kPageSize); !s) return s;
  // Must follow write_raw(), which has just erased this entry. A pointer page() gave out earlier
  // for the offset is dead by now.
  cache_[offset] = page;
  if (g_fault_hook) g_fault_hook();
  return Status::ok();
}

Result<uint64_t> PageFile::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return io_error("stat", 0);
  return uint64_t(st.st_size);
}

Result<uint32_t> PageFile::allocate(uint32_t count) {
  auto s = size();
  if (!s) return s.error();
  // end_ counts pages handed out but not yet written, and the file size counts what others
  // appended. With a 1300-byte file and end_ 0, a call for 2 pages returns 1536 and sets end_ to
  // 2560, where the next call starts.
  uint64_t end = std::max<uint64_t>(*s, end_);
  end = (end + kPageSize - 1) / kPageSize * kPageSize;
  if (end + uint64_t(count) * kPageSize > 0xFFFFFE00u)
    return Error(err::kTableDamaged, fmt::format("index file {} is full", path_));
  end_ = end + uint64_t(count) * kPageSize;
  return uint32_t(end);
}

namespace {

constexpr off_t kLockByte = 0x7FFFFFFE;
// Held exclusive by writers waiting for the lock (see lock()).
constexpr off_t kTurnstileByte = 0x7FFFFFFD;
// Times lock() asks without waiting before it waits.
constexpr int kLockTries = 200;
// How long a reader lets waiting writers go first.
constexpr auto kAfterWritersLimit = std::chrono::milliseconds(500);

struct flock lock_request(short type, off_t at = kLockByte) {
  // Zeroing matters: the F_OFD_ commands demand an l_pid of 0.
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return fl;
}

}  // namespace

Status PageFile::lock(bool exclusive, bool after_writers) {
  struct flock fl = lock_request(short(exclusive ? F_WRLCK : F_RDLCK));
  if (after_writers && !exclusive) {
    // One question when no writer waits; else a short sleep at a time until it is through.
    const auto until = std::chrono::steady_clock::now() + kAfterWritersLimit;
    for (;;) {
      // Built anew each round because F_OFD_GETLK overwrites it with its answer. Once the limit
      // passes, the reader asks for the lock anyway.
      struct flock t = lock_request(F_RDLCK, kTurnstileByte);
      if (::fcntl(fd_, F_OFD_GETLK, &t) != 0 || t.l_type == F_UNLCK) break;
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // A writer holds the lock for moments; asking again for a while gets it as soon as it is
  // free, where a sleeping wait is woken late on a busy machine, often after the writer has
  // taken it again.
  for (int tries = 0; tries < kLockTries; ++tries) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return Status::ok();
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) break;
  }
  // A waiting writer stands at the turnstile until it has the lock: readers about to hold the
  // lock for a while let it go first. Writers queue there one after another.
  struct flock turnstile = lock_request(F_WRLCK, kTurnstileByte);
  // Readers never queue. A writer that cannot lock the turnstile still waits for the lock, only
  // unseen by readers.
  const bool queued = exclusive && [&] {
    while (::fcntl(fd_, F_OFD_SETLKW, &turnstile) != 0)
      if (errno != EINTR) return false;
    return true;
  }();
  Status s = Status::ok();
  while (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0) {
    if (errno == EINTR) continue;
    s = Error(err::kLockFailed,
              fmt::format("cannot lock index file {}: {}", path_, std::strerror(errno)));
    break;
  }
  // Left only once the wait is over, granted or failed; staying would hold back after_writers
  // readers and the next writer.
  if (queued) {
    turnstile.l_type = F_UNLCK;
    ::fcntl(fd_, F_OFD_SETLK, &turnstile);
  }
  return s;
}

void PageFile::unlock() {
  struct flock fl = lock_request(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

Result<bool> PageFile::locked_for_writing() const {
  // Asking about a shared lock lets other readers' locks pass as no conflict, so only an exclusive
  // one is reported. A lock held through this same descriptor is not reported either.
  struct flock fl = lock_request(F_RDLCK);
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0)
    return Error(err::kLockFailed, fmt::format("cannot test the lock of index file {}: {}", path_,
                                               std::strerror(errno)));
  return fl.l_type != F_UNLCK;
}

bool PageFile::writer_waiting() const {
  struct flock t = lock_request(F_RDLCK, kTurnstileByte);
  return ::fcntl(fd_, F_OFD_GETLK, &t) == 0 && t.l_type != F_UNLCK;
}

Status PageFile::truncate(uint64_t size) {
  if (::ftruncate(fd_, off_t(size)) != 0) return io_error("truncate", 0);
  end_ = size;
  // Pages beyond the new end must not be served from memory, so the whole cache goes.
  cache_.clear();
  return Status::ok();
}

}  // namespace rt::cdx
