// shell::UserSettings: keeps a chosen list of a host object's properties in a settings file
// (lib/settings/settings_store.h) and reads them back. Reading never writes; only save() does.
//
// check() first gives each kept property the host has a shadow "<name>_" holding its value
// before any read (its default; made once, so a second read does not move it), then, when
// the file exists and parses (loaded()), each kept property takes the file's value if the
// file holds that name. Names the file holds that are not kept are ignored, and dropped by
// the next save. A missing or damaged file leaves every value and reports nothing. A file
// value whose kind (text, number, logical) differs from the property's is not taken: the
// property keeps its value and type, and the setting is reported in problems(), as are
// settings the file cannot give (lib/settings/settings_store.h).
//
// save() writes every kept name, in list order, from the host (or a source holding edited
// copies) and shows "Configurarile s-au salvat in" (unless quiet) or, titled "-!!!- ",
// "Nu s-a putut salva in", each with the full file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "shell/helpers/properties.h"

namespace shell {

class UserSettings {
 public:
  // An empty folder means the current folder.
  UserSettings(Properties& host, std::string file_name, std::string folder,
               rt::CodePage page = rt::CodePage::Cp1250);

  // Default naming: the launcher's form file name + ".xml" when the host is a form named
  // "form1" or a form set named "frms", else the host's own name + ".xml"; the folder is the
  // user's folder when set, else the current folder (empty).
  static std::string default_file_name(std::string_view host_name, std::string_view form_file);
  static std::string default_folder(std::string_view userdir) { return std::string(userdir); }

  // Adds a name to the kept list (lower case; a name already listed is not added again).
  void keep(std::string_view name);
  const std::vector<std::string>& settings() const { return names_; }
  // Empties the kept list and forgets the last read, for a host that is made again.
  void forget();

  const std::string& file_name() const { return file_name_; }
  const std::string& folder() const { return folder_; }
  std::string full_name() const;

  bool loaded() const { return loaded_; }
  bool quiet = false;

  void check();
  // The settings the last check() did not take, each naming the file and the setting.
  const std::vector<rt::Error>& problems() const { return problems_; }

  // Writes the file; true when written. `source` defaults to the host.
  bool save(lib::Messages& messages, const Properties* source = nullptr);
  // The write alone, for callers that show their own result.
  rt::Status write(const Properties* source = nullptr) const;

  // Puts back every kept property that has a shadow, into the host or `target`.
  void todefault(Properties* target = nullptr) const;

  // A settings window's copies: the kept properties from the host onto the form, back from
  // the form into the host, or the shadow defaults onto the form.
  void readprops(Properties& form) const;
  void writeprops(const Properties& form);
  void readdefaults(Properties& form) const { todefault(&form); }

 private:
  Properties& host_;
  std::string file_name_;
  std::string folder_;
  rt::CodePage page_;
  std::vector<std::string> names_;
  bool loaded_ = false;
  std::vector<rt::Error> problems_;
};

}  // namespace shell
