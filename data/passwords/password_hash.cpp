#include "data/passwords/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace data {
namespace {

constexpr std::string_view kPrefix = "$argon2id$";

// Argon2id at the interactive cost: about 19 MiB and two passes, a fraction of a second.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = size_t{19} * 1024 * 1024;

void init_sodium() {
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("the password library cannot start");
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Equality of two short texts in a time that depends on neither: both are laid into buffers
// of the plain values' width.
bool plain_equal(std::string_view a, std::string_view b) {
  std::array<unsigned char, kPasswordMaxLength + 1> x{}, y{};
  const size_t n = std::min(a.size(), kPasswordMaxLength);
  const size_t m = std::min(b.size(), kPasswordMaxLength);
  std::copy_n(a.data(), n, x.data());
  std::copy_n(b.data(), m, y.data());
  x[kPasswordMaxLength] = static_cast<unsigned char>(n);
  y[kPasswordMaxLength] = static_cast<unsigned char>(m);
  const bool same = sodium_memcmp(x.data(), y.data(), x.size()) == 0;
  return same && a.size() <= kPasswordMaxLength && b.size() <= kPasswordMaxLength;
}

// The cost a stored form asks for, read from its text: a form that asks more than a login can
// spend (256 MiB, 16 passes, 8 lanes), or whose parameters cannot be read, matches nothing, so
// a scribbled-on table never stalls the login.
bool affordable(std::string_view form) {
  size_t at = form.find("$m=");
  if (at == std::string_view::npos) return false;
  unsigned long m = 0, t = 0, p = 0;
  std::string_view rest = form.substr(at + 3);
  auto read = [&](std::string_view key, unsigned long& out) {
    if (!key.empty()) {
      if (rest.substr(0, key.size()) != key) return false;
      rest.remove_prefix(key.size());
    }
    size_t n = 0;
    out = 0;
    while (n < rest.size() && n < 10 && rest[n] >= '0' && rest[n] <= '9') {
      out = out * 10 + static_cast<unsigned long>(rest[n] - '0');
      ++n;
    }
    if (n == 0 || n == 10) return false;
    rest.remove_prefix(n);
    return true;
  };
  if (!read("", m) || !read(",t=", t) || !read(",p=", p)) return false;
  return m >= 8 && m <= 256 * 1024 && t >= 1 && t <= 16 && p >= 1 && p <= 8;
}

}  // namespace

std::string password_text(std::string_view typed) {
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  return std::string(trim_right(typed));
}

bool is_hashed(std::string_view stored) {
  return trim_right(stored).substr(0, kPrefix.size()) == kPrefix;
}

std::string upwhash(std::string_view typed) {
  const std::string pw = password_text(typed);
  if (pw.empty()) return {};
  init_sodium();
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), pw.data(), pw.size(), kOpsLimit, kMemLimit) != 0) {
    throw std::runtime_error("no memory to hash a password");
  }
  std::string s(out.data());
  if (s.size() > static_cast<size_t>(kStoredFormWidth)) {
    throw std::runtime_error("a password hash does not fit its column");
  }
  return s;
}

PasswordMatch upwcheck(std::string_view typed, std::string_view stored) {
  const std::string pw = password_text(typed);
  const std::string form(trim_right(stored));
  if (form.empty()) return pw.empty() ? PasswordMatch::Yes : PasswordMatch::No;
  if (form.substr(0, kPrefix.size()) == kPrefix) {
    init_sodium();
    if (form.size() >= crypto_pwhash_STRBYTES || !affordable(form)) return PasswordMatch::No;
    return crypto_pwhash_str_verify(form.c_str(), pw.data(), pw.size()) == 0 ? PasswordMatch::Yes
                                                                             : PasswordMatch::No;
  }
  if (form.size() <= kLegacyPasswordLength) {
    return plain_equal(pw, form) ? PasswordMatch::YesPlain : PasswordMatch::No;
  }
  return PasswordMatch::No;
}

}  // namespace data
