// lib::SettingsKey: seals the passwords the program keeps or must hand on (the PDF reader and
// mail passwords of the settings objects, any kept property marked as a password, the Windows
// password of a workstation account, the protected share's password), so that settings
// files, tables, their copies and backups never hold them in the clear. A sealed value is
// "sb1:" followed by the base64 of a fresh random nonce and the authenticated ciphertext
// (XSalsa20-Poly1305): a stored value that was changed, cut short or written by hand never
// opens to something else; it is refused.
//
// The key is a setting of the installation: a key file of 32 random bytes, readable by its
// owner only, kept in the installation folder (secret_store.h says where and when it is made).
// Whoever can read the key file can open the sealed values; whoever loses it loses them, so a
// key is made only on request, never in place of one that is missing or damaged.
//
// A key file is made whole or not at all: the bytes go to a temporary file of the same folder,
// are flushed, and the file is then renamed to the key's name without replacing a key already
// there. A program stopped on the way leaves no key file (and, at worst, its temporary file),
// never an empty or shorter one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace lib {

inline constexpr std::string_view kSealPrefix = "sb1:";

// What the user is told of the key file ({} is its path; for a damaged one, then its size).
inline constexpr std::string_view kKeyMissing =
    "Lipseste fisierul cheii de criptare {}. Fara el parolele pastrate criptat (conexiunea la "
    "server, parola share-ului protejat, parolele de mail, conturile statiilor) nu se pot "
    "citi. Copiati fisierul din folderul vechi al instalarii sau din copia de siguranta in "
    "folderul instalarii si porniti din nou programul.";
inline constexpr std::string_view kKeyDamaged =
    "Fisierul cheii de criptare {} este deteriorat ({} octeti in loc de 32) si nu a fost "
    "modificat. Parolele pastrate criptat nu se pot citi. Puneti la loc fisierul din copia de "
    "siguranta a instalarii si porniti din nou programul.";
inline constexpr std::string_view kKeyUnreadable =
    "Fisierul cheii de criptare {} nu se poate citi ({}). Porniti programul ca utilizatorul "
    "care a facut instalarea (fisierul e citibil doar de el) sau cereti-i drepturi asupra lui.";
inline constexpr std::string_view kKeyNotMade =
    "Fisierul cheii de criptare {} nu se poate crea ({}). Verificati dreptul de scriere in "
    "folderul instalarii si porniti din nou programul.";
// The stored length of a sealed value of n bytes, for the width of a field that keeps one.
constexpr size_t sealed_length(size_t n) { return kSealPrefix.size() + (24 + 16 + n + 2) / 3 * 4; }

class SettingsKey {
 public:
  // Reads the key file. Missing (or empty, as an unfinished write of an older version left
  // it, before it could seal anything): err::kFileNotFound. A file of another size:
  // err::kTableDamaged, the file left as it is. The messages are the Romanian texts of
  // secret_store.h, naming the file and what to do.
  static rt::Result<SettingsKey> open(const std::string& key_file);
  // Makes the key file with a new random key; when another program made one meanwhile, that
  // one is read and returned, so that every station works with the same key. An empty file is
  // replaced; a file of another size is refused as damaged.
  static rt::Result<SettingsKey> create(const std::string& key_file);
  // A key of fixed bytes, for tests.
  static SettingsKey of(const std::array<unsigned char, 32>& bytes);

  std::string encrypt(std::string_view plain) const;
  // The plain text; an error (not naming the value) for anything encrypt() did not make with
  // this key. Blanks around the stored text (a field's padding) are ignored; an empty stored
  // text is an empty secret.
  rt::Result<std::string> decrypt(std::string_view stored) const;

  // The points of create() at which a test may stop the program: "temp" (the temporary file
  // made, nothing written), "written" (the bytes written, not flushed), "flushed" (before the
  // rename). Null: none.
  using FaultHook = void (*)(std::string_view point);
  static void set_fault_hook(FaultHook hook);

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace lib
