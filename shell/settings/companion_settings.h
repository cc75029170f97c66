// shell::Bv and shell::BvChild: where the companion query program lives (`exepath`) and
// which of its queries each place of the system runs (`cod`, `set`, `dbf` per child), kept
// per firm in bv_settings.xml and bv_<child>.xml in the firm folder.
//
// The built-in children (pgftr_fc, pgftr_cf, pgftr_cc, pgftr_ti) take their built-in query
// before their file is read, so the file's values win and restoring defaults gives back the
// built-in query (not an empty one). A child added by a button starts from code 0 and empty
// names. Saving one child writes bv_settings.xml and that child's file only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/helpers/properties.h"
#include "shell/settings/user_settings.h"

namespace shell {

class BvChild {
 public:
  // The file is "bv_" + lower-case name + ".xml" in `folder`. With `read` false the file is
  // not read yet (the creator sets values first and then calls osettings().check()).
  BvChild(std::string name, std::string folder, bool read = true);
  BvChild(const BvChild&) = delete;
  BvChild& operator=(const BvChild&) = delete;

  const std::string& name() const { return name_; }
  int cod() const { return props_.get("cod").as_int(); }
  std::string set() const { return props_.text("set"); }
  std::string dbf() const { return props_.text("dbf"); }
  Properties& props() { return props_; }
  UserSettings& osettings() { return settings_; }

 private:
  std::string name_;
  Properties props_;
  UserSettings settings_;
};

class Bv {
 public:
  // `vzroot` the program root, `firm_folder` the firm folder (vzroot + ppdir), `server` the
  // SQL back end is on (it decides the built-in query sets).
  Bv(std::string vzroot, std::string firm_folder, bool server);
  Bv(const Bv&) = delete;
  Bv& operator=(const Bv&) = delete;

  // Folder of the companion program's executable, ending in a separator.
  std::string exepath() const { return props_.text("exepath"); }
  Properties& props() { return props_; }
  UserSettings& osettings() { return settings_; }
  // Whether exepath + "bv.exe" is a file.
  bool reachable() const;

  // nullptr when there is no child of that name.
  BvChild* child(std::string_view name);
  // The child of that name, added with the class defaults (and read) when missing.
  BvChild& add_child(std::string_view name);

  // Writes bv_settings.xml and the child's file; true when both were written.
  bool save(std::string_view child_name, lib::Messages& messages);

 private:
  std::string folder_;
  Properties props_;
  UserSettings settings_;
  std::vector<std::unique_ptr<BvChild>> children_;
};

}  // namespace shell
