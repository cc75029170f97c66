// shell::SecretKey: keeps the passwords that the program must hand on (the Windows password of
// a workstation account, the protected share's password) encrypted where they are stored.
// A stored secret is "sb1:" followed by the base64 of a fresh random nonce and the
// authenticated ciphertext (XSalsa20-Poly1305), so a stored value that was changed, cut short
// or written by hand never decrypts to something else: it is refused.
//
// The key is a setting of the installation: a key file of 32 random bytes, made on first use
// readable by its owner only. Whoever can read the key file can read the secrets; the point is
// that the tables, their copies and backups never hold them in the clear.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace shell {

inline constexpr std::string_view kSecretPrefix = "sb1:";
// The stored length of a secret of n bytes.
constexpr size_t secret_stored_length(size_t n) {
  return kSecretPrefix.size() + (24 + 16 + n + 2) / 3 * 4;
}

class SecretKey {
 public:
  // Reads the key file, making it when it does not exist. A file of another size is refused.
  static rt::Result<SecretKey> open(const std::string& key_file);
  // A key of fixed bytes, for tests.
  static SecretKey of(const std::array<unsigned char, 32>& bytes);

  std::string encrypt(std::string_view plain) const;
  // The plain text; an error (not naming the value) for anything encrypt() did not make with
  // this key. An empty stored text is an empty secret.
  rt::Result<std::string> decrypt(std::string_view stored) const;

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace shell
