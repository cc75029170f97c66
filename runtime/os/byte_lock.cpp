#include "runtime/os/byte_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

#include "runtime/base/error.h"

namespace rt::os {

namespace {
struct flock range(uint64_t offset, uint64_t length, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required by OFD locks
  return fl;
}
short type_of(LockKind k) { return k == LockKind::Shared ? F_RDLCK : F_WRLCK; }
}  // namespace

bool try_lock_range(int fd, uint64_t offset, uint64_t length, LockKind kind) {
  struct flock fl = range(offset, length, type_of(kind));
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw Exception(err::kLockFailed, "byte-range lock failed unexpectedly");
  }
  return true;
}

bool lock_range(int fd, uint64_t offset, uint64_t length, LockKind kind,
                std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    if (try_lock_range(fd, offset, length, kind)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(5)) pause *= 2;
  }
}

void lock_range_blocking(int fd, uint64_t offset, uint64_t length, LockKind kind) {
  struct flock fl = range(offset, length, type_of(kind));
  while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
    if (errno == EINTR) continue;
    throw Exception(err::kLockFailed, "byte-range lock failed unexpectedly");
  }
}

void unlock_range(int fd, uint64_t offset, uint64_t length) {
  struct flock fl = range(offset, length, F_UNLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
}

}  // namespace rt::os
