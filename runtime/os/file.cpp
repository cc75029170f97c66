#include "runtime/os/file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt::os {

namespace {
Error os_error(int number, const std::string& what, const std::string& path) {
  return Error(number, fmt::format("{} {}: {}", what, path, std::strerror(errno)));
}
}  // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) { o.fd_ = -1; }

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

Result<File> File::open(const std::string& path, Access access) {
  const int fd = ::open(path.c_str(), (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return os_error(err::kFileNotFound, "Cannot open", path);
    return os_error(err::kFileAccessDenied, "Cannot open", path);
  }
  return File(fd, path);
}

Result<File> File::create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return os_error(err::kFileAccessDenied, "Cannot create", path);
  return File(fd, path);
}

Result<File> File::open_or_create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return os_error(err::kFileAccessDenied, "Cannot create", path);
  return File(fd, path);
}

Result<size_t> File::read_at(uint64_t offset, char* buf, size_t n) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd_, buf + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return os_error(err::kTableDamaged, "Cannot read", path_);
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

Status File::write_at(uint64_t offset, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t r =
        ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return os_error(err::kFileAccessDenied, "Cannot write", path_);
    }
    done += static_cast<size_t>(r);
  }
  return Status::ok();
}

Result<uint64_t> File::size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return os_error(err::kTableDamaged, "Cannot stat", path_);
  return static_cast<uint64_t>(st.st_size);
}

Status File::truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
    return os_error(err::kFileAccessDenied, "Cannot truncate", path_);
  return Status::ok();
}

Status File::sync() {
  if (::fdatasync(fd_) != 0) return os_error(err::kFileAccessDenied, "Cannot flush", path_);
  return Status::ok();
}

}  // namespace rt::os
