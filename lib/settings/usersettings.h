// lib::UserSettings (`usersettings`): keeps the chosen properties of a host object
// (property_registry.h) in one settings file (settings_store.h) and reads them back into the
// host. Reading writes nothing but the sealing of a password kept in the clear (below).
//
// check() first adds the built-in names of the host (the automatic-issue detail window
// "cdet"/"cout_det", the companion settings "bv", a companion query of class "bvchild", a
// stock-card file "fisamag*"), gives each kept property its default (once), then, when the
// file exists and parses (wasloaded()), each kept property the host has takes the file's value
// when the file holds that name; the others keep theirs. Names the file holds and that are not
// kept are ignored (and dropped by the next save); names brought by another file are never
// seen, since every check reads its own file. A missing or damaged file leaves every value. A
// stored value of another kind than the property's, or a password that does not open with
// the key, is not taken and is reported in problems().
//
// Passwords (properties registered as such) are written sealed with the key and opened when
// read; without a key a password is never written: save() fails and the file stays as it was.
// A password an older version kept in the clear is taken, and with a key check() writes the
// file again at once with it sealed, every other readable setting of the file as it was (one
// the reader could not take goes, as at the next save; problems() said so). No problem
// quotes a password's stored text.
//
// save() writes every kept name the source has, in list order, from the host (or a settings
// window's copies), replacing the file, and shows "Configurarile s-au salvat in" (unless
// quiet) or, titled "-!!!- ", "Nu s-a putut salva in", each with the full file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/settings/property_registry.h"
#include "lib/settings/settings_key.h"
#include "lib/settings/settings_store.h"
#include "runtime/base/error.h"
#include "runtime/value/codepage.h"

namespace lib {

// {} the settings file, then the password's name.
inline constexpr std::string_view kPasswordUnreadable =
    "{}: parola {} nu se poate citi (este deteriorata sau a fost criptata cu alta cheie); "
    "ramane cea dinainte. Introduceti-o din nou in fereastra de configurare si salvati.";

struct SettingsPlace {
  std::string xmlfile;  // empty: named after the host (or the running form)
  std::string xmlpath;  // empty: the user's folder, else the current folder
  std::string scxf;     // the file name of the running form
  std::string userdir;  // the user's folder
  bool quiet = false;   // a successful save shows no message
};

class UserSettings {
 public:
  // The host is `container`, or its form set when it is a form named "Form1" inside one.
  explicit UserSettings(PropertyRegistry& container, const SettingsPlace& place = {},
                        const SettingsKey* key = nullptr, rt::CodePage page = rt::CodePage::Cp1250);

  static PropertyRegistry& host_of(PropertyRegistry& container);
  // scxf + ".xml" for a host named form1 or frms when scxf holds text, else host + ".xml".
  static std::string default_file_name(std::string_view host_name, std::string_view scxf);

  PropertyRegistry& oh() const { return host_; }
  const std::string& xmlfile() const { return xmlfile_; }
  const std::string& xmlpath() const { return xmlpath_; }
  std::string full_name() const;

  // The kept names (`settings`); a name already listed is not added again.
  void keep(std::string_view name);
  const std::vector<std::string>& settings() const { return names_; }
  // Keeps every property of `object` (its user-defined members).
  void autoload(const PropertyRegistry& object);

  bool wasloaded() const { return loaded_; }
  bool quiet = false;

  // With share_store, stored(name) answers from the file while the check runs, so that the
  // host's on_change can read a value the check has not reached yet.
  void check(bool share_store = false);
  const rt::Value* stored(std::string_view name) const;
  const std::vector<rt::Error>& problems() const { return problems_; }

  bool save(Messages& messages, const PropertyRegistry* source = nullptr);
  rt::Status write(const PropertyRegistry* source = nullptr) const;

  // Each kept property of `target` (default: the host) takes the host's default, where the
  // host has one.
  void todefault(PropertyRegistry* target = nullptr) const;
  void readdefaults(PropertyRegistry& object) const { todefault(&object); }
  // The settings window's copies: the host's kept values onto `object` (added when missing),
  // back into the host, or as "<name>_" copies.
  void readprops(PropertyRegistry& object) const;
  void writeprops(const PropertyRegistry& object);
  void readprops_(PropertyRegistry& object) const;

 private:
  void add_builtin_names();
  // Writes the file's own `settings` again with their clear passwords sealed.
  void reseal_clear_passwords(std::vector<Setting> settings);

  PropertyRegistry& host_;
  std::string xmlfile_;
  std::string xmlpath_;
  const SettingsKey* key_;
  rt::CodePage page_;
  std::vector<std::string> names_;
  bool loaded_ = false;
  const std::vector<Setting>* sharing_ = nullptr;
  std::vector<rt::Error> problems_;
};

}  // namespace lib
