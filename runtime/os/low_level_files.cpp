#include "runtime/os/low_level_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace rt::os {

LowLevelFiles::~LowLevelFiles() {
  for (auto& [h, o] : files_) close(o);
}

void LowLevelFiles::close(Open& o) {
  if (o.fd >= 0) ::close(o.fd);
  o.fd = -1;
  if (o.read_only_after) ::chmod(o.path.c_str(), 0444);
}

LowLevelFiles::Open* LowLevelFiles::find(int handle) {
  auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

const LowLevelFiles::Open* LowLevelFiles::find(int handle) const {
  auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

int LowLevelFiles::add(Open o) {
  // The lowest free number from 1, so that handles stay small as the platform's are.
  int h = 1;
  while (files_.count(h)) ++h;
  files_.emplace(h, std::move(o));
  return h;
}

int LowLevelFiles::fcreate(const std::string& path, int attribute) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  return add(Open{fd, 0, true, true, path, (attribute & 1) != 0});
}

int LowLevelFiles::fopen(const std::string& path, int mode) {
  const int m = mode >= 10 ? mode - 10 : mode;
  if (m < 0 || m > 2) return -1;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int flags = m == 0 ? O_RDONLY : m == 1 ? O_WRONLY : O_RDWR;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return -1;
  return add(Open{fd, 0, m != 1, m != 0, path, false});
}

long long LowLevelFiles::fseek(int handle, long long offset, int origin) {
  Open* o = find(handle);
  if (!o || origin < 0 || origin > 2) return -1;
  long long base = 0;
  if (origin == 1) base = static_cast<long long>(o->pos);
  if (origin == 2) {
    struct stat st {};
    if (::fstat(o->fd, &st) != 0) return -1;
    base = st.st_size;
  }
  const long long pos = base + offset;
  if (pos < 0) return -1;
  o->pos = static_cast<uint64_t>(pos);
  return pos;
}

std::string LowLevelFiles::fread(int handle, long long bytes) {
  Open* o = find(handle);
  if (!o || !o->can_read || bytes <= 0) return {};
  std::string buf(static_cast<size_t>(std::min(bytes, kMaxPiece)), '\0');
  const ssize_t n = ::pread(o->fd, buf.data(), buf.size(), static_cast<off_t>(o->pos));
  if (n <= 0) return {};
  buf.resize(static_cast<size_t>(n));
  o->pos += static_cast<uint64_t>(n);
  return buf;
}

std::string LowLevelFiles::fgets(int handle, long long bytes) {
  Open* o = find(handle);
  if (!o || !o->can_read || bytes <= 0) return {};
  // One byte more than asked: a line end just after the piece belongs to it, so that a line
  // exactly as long as asked gives no empty line after it.
  std::string buf(static_cast<size_t>(std::min(bytes, kMaxPiece)) + 1, '\0');
  const ssize_t n = ::pread(o->fd, buf.data(), buf.size(), static_cast<off_t>(o->pos));
  if (n <= 0) return {};
  buf.resize(static_cast<size_t>(n));
  const size_t limit = std::min(buf.size(), static_cast<size_t>(std::min(bytes, kMaxPiece)));
  const size_t end = buf.find_first_of("\r\n");
  if (end == std::string::npos || end > limit) {
    o->pos += limit;
    return buf.substr(0, limit);
  }
  size_t next = end + 1;
  if (buf[end] == '\r') {
    if (next < buf.size()) {
      if (buf[next] == '\n') ++next;
    } else {
      char c = 0;
      if (::pread(o->fd, &c, 1, static_cast<off_t>(o->pos + next)) == 1 && c == '\n') ++next;
    }
  }
  o->pos += next;
  return buf.substr(0, end);
}

long long LowLevelFiles::write(int handle, std::string_view data) {
  Open* o = find(handle);
  if (!o || !o->can_write) return 0;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        ::pwrite(o->fd, data.data() + done, data.size() - done, static_cast<off_t>(o->pos + done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  o->pos += done;
  return static_cast<long long>(done);
}

long long LowLevelFiles::fputs(int handle, std::string_view text, std::optional<long long> bytes) {
  if (bytes)
    text = text.substr(0, static_cast<size_t>(std::clamp<long long>(*bytes, 0, text.size())));
  return write(handle, std::string(text) + "\r\n");
}

long long LowLevelFiles::fwrite(int handle, std::string_view text, std::optional<long long> bytes) {
  if (bytes)
    text = text.substr(0, static_cast<size_t>(std::clamp<long long>(*bytes, 0, text.size())));
  return write(handle, text);
}

bool LowLevelFiles::feof(int handle) const {
  const Open* o = find(handle);
  if (!o) return true;
  struct stat st {};
  if (::fstat(o->fd, &st) != 0) return true;
  return o->pos >= static_cast<uint64_t>(st.st_size);
}

bool LowLevelFiles::fclose(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return false;
  close(it->second);
  files_.erase(it);
  return true;
}

}  // namespace rt::os
