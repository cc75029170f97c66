// lib::SecretStore: the one way the program keeps and reads the secrets it stores for a server
// or another program (connection strings and their passwords, the protected share's password,
// mail and PDF passwords, the Windows passwords of station accounts). The program opens it
// once at its start over the installation's key file and every part reaches it through the
// application context; a part that has none (a tool, a test without a key) keeps nothing
// sealed and shows nothing unsealed.
//
// Where the key lives: the file `tarvel.key` in the installation folder (the program root, the
// folder of soc.dbf and users.dbf), made readable by its owner only. It belongs to the
// installation and travels with the installation folder: a copy of the folder to another
// machine keeps every stored secret readable; an installation without it reads none.
//
// Promises:
// - A key is made without asking only for a new installation (no user yet, so nothing can be
//   sealed). A missing key of an installation in use is said in Romanian with what to do, and a
//   new one is made only when the user answers yes; a damaged one is said and left as it is.
// - A value stored in the clear (a table or file of an older version) is still read: reveal()
//   gives it with `was_clear`, so that the caller writes it back sealed.
// - A connection string is sealed in its password only (PWD= or PASSWORD=): the rest (data
//   source, server, user, database) stays readable, as the back end check and the database
//   name need it, and a masked showing (runtime/value/secrets.h) shows "PWD=****" for both
//   forms.
// - No error or message holds a secret.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"

namespace lib {

inline constexpr std::string_view kKeyFileName = "tarvel.key";
// The question after kKeyMissing (the title of a Yes/No box, "Nu" the default).
inline constexpr std::string_view kAskNewKey = "Creati o cheie de criptare noua?";
inline constexpr std::string_view kNewKeyLoses =
    "O cheie noua nu citeste parolele pastrate cu cheia pierduta: ele trebuie introduse din "
    "nou (sirul de conectare la server, parola share-ului, parolele de mail, conturile).";
inline constexpr std::string_view kKeyTitle = "Cheia de criptare a instalarii";
// {} is the key file.
inline constexpr std::string_view kSecretUnreadable =
    "O parola pastrata nu se poate citi: este deteriorata sau a fost criptata cu alta cheie "
    "decat {}. Introduceti-o din nou.";

// A stored secret as it was read.
struct Revealed {
  std::string plain;
  bool was_clear = false;  // it stood in the clear: the caller writes it back sealed
};

class SecretStore {
 public:
  // The key file of the installation in `vzroot`.
  static std::string key_file_of(const std::string& vzroot);

  // The store of the program's start over the installation in `vzroot`; see Promises for a
  // missing or damaged key. Without a key the store still reads clear values and says why it
  // can do nothing more.
  static SecretStore open_at_start(const std::string& vzroot, Messages& messages,
                                   bool new_installation);
  // Over a known key (tools and tests).
  explicit SecretStore(SettingsKey key, std::string key_file = {});
  // Without a key; `why` is what the user was told.
  static SecretStore without_key(std::string key_file, rt::Error why);

  const SettingsKey* key() const { return key_ ? &*key_ : nullptr; }
  const std::string& key_file() const { return key_file_; }

  // The sealed form; an empty secret stays empty. An error without a key.
  rt::Result<std::string> seal(std::string_view plain) const;
  // The secret of a stored value, sealed or (from an older version) clear; blanks padding a
  // field are ignored. An error for a sealed value that does not open with this key.
  rt::Result<Revealed> reveal(std::string_view stored) const;

  // The connection string with its password sealed; one already sealed, or without a
  // password, comes back as it is. An error without a key when there is one to seal.
  rt::Result<std::string> seal_connection(std::string_view cs) const;
  // The connection string to connect with: its sealed password opened (kept only in memory),
  // without the blanks that pad a field.
  rt::Result<Revealed> reveal_connection(std::string_view stored) const;

 private:
  SecretStore() = default;
  rt::Error no_key() const;

  std::optional<SettingsKey> key_;
  std::string key_file_;
  rt::Error why_;
};

}  // namespace lib
