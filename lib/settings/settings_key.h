// lib::SettingsKey: seals the passwords the program keeps or must hand on (the PDF reader and
// mail passwords of the settings objects, any kept property marked as a password, the Windows
// password of a workstation account, the protected share's password), so that settings
// files, tables, their copies and backups never hold them in the clear. A sealed value is
// "sb1:" followed by the base64 of a fresh random nonce and the authenticated ciphertext
// (XSalsa20-Poly1305): a stored value that was changed, cut short or written by hand never
// opens to something else; it is refused.
//
// The key is a setting of the installation: a key file of 32 random bytes, made on first use
// readable by its owner only. Whoever can read the key file can open the sealed values.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace lib {

inline constexpr std::string_view kSealPrefix = "sb1:";
// The stored length of a sealed value of n bytes, for the width of a field that keeps one.
constexpr size_t sealed_length(size_t n) { return kSealPrefix.size() + (24 + 16 + n + 2) / 3 * 4; }

class SettingsKey {
 public:
  // Reads the key file, making it when it does not exist. A file of another size is refused.
  static rt::Result<SettingsKey> open(const std::string& key_file);
  // A key of fixed bytes, for tests.
  static SettingsKey of(const std::array<unsigned char, 32>& bytes);

  std::string encrypt(std::string_view plain) const;
  // The plain text; an error (not naming the value) for anything encrypt() did not make with
  // this key. Blanks around the stored text (a field's padding) are ignored; an empty stored
  // text is an empty secret.
  rt::Result<std::string> decrypt(std::string_view stored) const;

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace lib
