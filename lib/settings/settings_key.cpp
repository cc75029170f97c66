#include "lib/settings/settings_key.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"

namespace lib {
namespace {

void init_sodium() {
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("the encryption library cannot start");
}

}  // namespace

rt::Result<SettingsKey> SettingsKey::open(const std::string& key_file) {
  init_sodium();
  const std::string path = rt::os::map_path(key_file);
  SettingsKey k;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("{}: the key file cannot be made", key_file));
    }
    randombytes_buf(k.key_.data(), k.key_.size());
    const ssize_t n = ::write(fd, k.key_.data(), k.key_.size());
    const bool ok = n == static_cast<ssize_t>(k.key_.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      ::unlink(path.c_str());
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("{}: the key file cannot be written", key_file));
    }
    return k;
  }
  std::array<unsigned char, 33> buf{};
  ssize_t got = 0;
  while (got < static_cast<ssize_t>(buf.size())) {
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  if (got != static_cast<ssize_t>(k.key_.size())) {
    return rt::Error(rt::err::kTableDamaged, fmt::format("{}: the key file is damaged", key_file));
  }
  std::copy_n(buf.begin(), k.key_.size(), k.key_.begin());
  sodium_memzero(buf.data(), buf.size());
  return k;
}

SettingsKey SettingsKey::of(const std::array<unsigned char, 32>& bytes) {
  SettingsKey k;
  k.key_ = bytes;
  return k;
}

std::string SettingsKey::encrypt(std::string_view plain) const {
  init_sodium();
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key_.data());
  std::string out(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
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
  std::vector<unsigned char> box(b64.size());
  size_t len = 0;
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return bad;
  }
  const unsigned char* nonce = box.data();
  const size_t clen = len - crypto_secretbox_NONCEBYTES;
  std::string plain(clen - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, clen, nonce,
                                 key_.data()) != 0) {
    return bad;
  }
  return plain;
}

}  // namespace lib
