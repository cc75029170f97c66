/*
 * Reads and makes the 32-byte key file, and seals and opens short texts with that key through
 * libsodium. create() begins with open() and goes on only when the key counts as missing; it then
 * writes a temporary file, flushes it and moves it into place without overwriting a key. encrypt()
 * and decrypt() share one layout, the prefix and then base64 of nonce, tag and ciphertext, so a
 * change to either must be made in both. The fault hook is the one piece of changeable state
 * shared by the whole process.
 */
#include "lib/settings/settings_key.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"

namespace lib {
namespace {

void init_sodium() {
  // sodium_init() returns 1 when the library is already started, so only a negative result is a
  // failure. The static runs it once, even with several threads.
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("the encryption library cannot start");
}

SettingsKey::FaultHook g_fault_hook = nullptr;

void at(std::string_view point) {
  if (g_fault_hook) g_fault_hook(point);
}

rt::Error missing(const std::string& key_file) {
  return rt::Error(rt::err::kFileNotFound, fmt::format(fmt::runtime(kKeyMissing), key_file));
}

rt::Error not_made(const std::string& key_file, std::string_view why) {
  return rt::Error(rt::err::kFileAccessDenied,
                   fmt::format(fmt::runtime(kKeyNotMade), key_file, why));
}

// The rename itself reaches the disk with its folder's entry.
void sync_folder(const std::string& path) {
  // A bare file name has an empty parent, which means the current folder.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported: the key already stands under its name.
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

rt::Result<SettingsKey> SettingsKey::open(const std::string& key_file) {
  init_sodium();
  const std::string path = rt::os::map_path(key_file);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return missing(key_file);
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format(fmt::runtime(kKeyUnreadable), key_file, std::strerror(errno)));
  }
  // One byte longer than a key, so that an overlong file gives 33 bytes read and is refused even
  // when fstat() fails.
  std::array<unsigned char, 33> buf{};
  ssize_t got = 0;
  // read() may give fewer bytes than asked for, so it is repeated until the buffer is full, the
  // file ends or an error occurs.
  while (got < static_cast<ssize_t>(buf.size())) {
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n <= 0) break;
    got += n;
  }
  struct stat st {};
  const off_t size = ::fstat(fd, &st) == 0 ? st.st_size : got;
  ::close(fd);
  SettingsKey k;
  if (size == 0) return missing(key_file);
  // Both counts must be 32. The file size catches a longer file, and the bytes read catch a read
  // that broke off early.
  if (size != static_cast<off_t>(k.key_.size()) || got != static_cast<ssize_t>(k.key_.size())) {
    sodium_memzero(buf.data(), buf.size());
    return rt::Error(rt::err::kTableDamaged, fmt::format(fmt::runtime(kKeyDamaged), key_file,
                                                         static_cast<long long>(size)));
  }
  std::copy_n(buf.begin(), k.key_.size(), k.key_.begin());
  sodium_memzero(buf.data(), buf.size());
  return k;
}

rt::Result<SettingsKey> SettingsKey::create(const std::string& key_file) {
  init_sodium();
  // An existing key is returned as it is, and so is any error but "missing"; a damaged or
  // unreadable file therefore never reaches the code that writes.
  if (auto k = open(key_file); k || k.error().number != rt::err::kFileNotFound) return k;
  const std::string path = rt::os::map_path(key_file);
  // The temporary file sits beside the key because a rename cannot cross file systems. mkostemp()
  // replaces the X's with a unique ending, so two programs do not share one.
  std::string temp = path + ".new.XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return not_made(key_file, std::strerror(errno));
  at("temp");
  SettingsKey k;
  randombytes_buf(k.key_.data(), k.key_.size());
  // The mode is set before the first key byte is written.
  bool ok = ::fchmod(fd, 0600) == 0;
  size_t put = 0;
  while (ok && put < k.key_.size()) {
    const ssize_t n = ::write(fd, k.key_.data() + put, k.key_.size() - put);
    if (n <= 0)
      ok = false;
    else
      put += static_cast<size_t>(n);
  }
  at("written");
  ok = ok && ::fsync(fd) == 0;
  // Saved now because close() and unlink() may change errno.
  const int write_errno = errno;
  // close() stands first so that it runs even after an earlier failure; the other order would leak
  // the descriptor.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return not_made(key_file, std::strerror(write_errno ? write_errno : EIO));
  }
  at("flushed");
  // Checks and renames in one step: if the name is taken it fails with EEXIST, leaving no gap in
  // which another program's key could be overwritten.
  int r = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without the no-replace rename: a hard link never replaces either.
    r = ::link(temp.c_str(), path.c_str());
    // The link gave the file a second name, so the temporary one is removed.
    if (r == 0) ::unlink(temp.c_str());
  }
  bool reread = false;
  if (r != 0 && errno == EEXIST) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size == 0) {
      // The empty file of an unfinished write by an older version: it sealed nothing.
      r = ::rename(temp.c_str(), path.c_str());
      // A plain rename does replace, so another program doing the same may win. The key is
      // therefore read back from the file instead of trusting the one in memory.
      reread = true;
    } else {
      // Another program made the key meanwhile: that one is the installation's.
      ::unlink(temp.c_str());
      sodium_memzero(k.key_.data(), k.key_.size());
      return open(key_file);
    }
  }
  if (r != 0) {
    // Kept before unlink() can overwrite it.
    const int e = errno;
    ::unlink(temp.c_str());
    return not_made(key_file, std::strerror(e));
  }
  sync_folder(path);
  if (reread) return open(key_file);
  return k;
}

void SettingsKey::set_fault_hook(FaultHook hook) { g_fault_hook = hook; }

SettingsKey SettingsKey::of(const std::array<unsigned char, 32>& bytes) {
  SettingsKey k;
  k.key_ = bytes;
  return k;
}

std::string SettingsKey::encrypt(std::string_view plain) const {
  init_sodium();
  // Laid out as nonce (24 bytes), tag (16) and ciphertext. Eight bytes of text give 48, which is
  // 64 base64 characters and 68 with the prefix.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key_.data());
  std::string out(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing NUL, which must not stay in the stored text.
  out.resize(out.find('\0') == std::string::npos ? out.size() : out.find('\0'));
  return std::string(kSealPrefix) + out;
}

rt::Result<std::string> SettingsKey::decrypt(std::string_view stored) const {
  init_sodium();
  const std::string_view s = rt::trim_blanks(stored);
  if (s.empty()) return std::string();
  const rt::Error bad(rt::err::kDataTypeMismatch,
                      "a stored password cannot be read (damaged, or made with another key)");
  if (s.substr(0, kSealPrefix.size()) != kSealPrefix) return bad;
  const std::string_view b64 = s.substr(kSealPrefix.size());
  if (b64.empty()) return bad;
  // Decoded bytes are never more than the base64 characters, so this size is enough.
  std::vector<unsigned char> box(b64.size());
  size_t len = 0;
  // The null arguments make the decoder strict: no character is skipped, and text left after the
  // base64 is an error. The length test must come before the subtractions below, which would wrap
  // around on a shorter value.
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return bad;
  }
  const unsigned char* nonce = box.data();
  const size_t clen = len - crypto_secretbox_NONCEBYTES;
  std::string plain(clen - crypto_secretbox_MACBYTES, '\0');
  // The tag is checked with the key, so a wrong key and a changed value fail alike and give the
  // same error.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, clen, nonce,
                                 key_.data()) != 0) {
    return bad;
  }
  return plain;
}

}  // namespace lib
