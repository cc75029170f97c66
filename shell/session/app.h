// shell::App: the application context of one running program: who is working (user, level,
// user type), where (machine name, firm folder name, session slot, firm index), the folder
// roles the tables open by, and the session variables the rest of the system reads by name,
// with the key macros and VAT rates loaded into them. It is the outer resolver of the data
// session, so key macros, filters and report fields held as data evaluate against it.
//
// Variables are named without regard to ASCII case. declare() makes a variable with its
// start value when it does not exist; assign() changes only a variable that exists, as the
// settings reader fills only what the shell declared. A folder role ("dpath", "ppath", ...)
// is a variable too, kept with its trailing separator. Variables are never removed, so a
// bound slot stays valid for the life of the context.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/partners/partner_codes.h"
#include "data/table_opening/folder_roles.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/array.h"
#include "runtime/value/value.h"
#include "shell/settings/feature_flags.h"
#include "shell/settings/key_macros.h"

namespace lib {
class SecretStore;
class SettingsKey;
}  // namespace lib

namespace shell {

class App : public rt::Resolver {
 public:
  // Declares the variables every session has before any table opens, at their start values.
  App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  bool has(std::string_view name) const;
  // The variable's value; an unknown value when there is none.
  rt::Value get(std::string_view name) const;
  // Sets the variable, creating it when needed.
  void set(std::string_view name, rt::Value value);
  // Creates the variable with `value` unless it exists (then it keeps its value).
  void declare(std::string_view name, rt::Value value);
  // Sets an existing variable and says so; a name that does not exist is left alone (false).
  bool assign(std::string_view name, rt::Value value);

  data::FolderRoles& folders() { return folders_; }
  const data::FolderRoles& folders() const { return folders_; }
  const std::string& folder(data::FolderRole role) const { return folders_.get(role); }

  // Shortcuts for the identity variables.
  std::string uname() const { return get("uname").text(); }
  int ulevel() const;
  int usno() const;
  std::string mname() const { return get("mname").text(); }
  std::string ppdir() const { return get("ppdir").text(); }
  bool issqs() const { return get("issqs").logical(); }
  bool nwork() const { return get("nwork").logical(); }

  // Each macro becomes a character variable holding its expression; the macros are kept.
  void load_key_macros(KeyMacros macros);
  const KeyMacros& key_macros() const { return key_macros_; }
  // Each rate becomes a numeric variable; atva and atva1 become arrays.
  void load_vat_rates(VatRates rates);
  const VatRates& vat_rates() const { return vat_rates_; }

  // The group firms' partner code ranges become the array c2c, row n holding firm n as
  // (csoc, first code, last code), so that filters held as data read c2c[csoc, 2]. A firm
  // index without a range gets an empty one (first code 1, last 0), never a neighbour's.
  void load_code_ranges(data::CodeRanges ranges);
  const data::CodeRanges& code_ranges() const { return code_ranges_; }

  // The feature flags, once the settings reader has made them; null before.
  Vzini* vzini() { return vzini_.get(); }
  void set_vzini(std::unique_ptr<Vzini> flags) { vzini_ = std::move(flags); }

  // The installation's secret store, which main() opens once at the start; null where no one
  // did (the secrets are then neither sealed nor opened). Not owned.
  const lib::SecretStore* secrets() const { return secrets_; }
  void set_secrets(const lib::SecretStore* store) { secrets_ = store; }
  // Its key, for the parts that seal with the key itself; null without one.
  const lib::SettingsKey* settings_key() const;

  // Resolver: bare and m. names are the variables; an alias is never known here.
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  const rt::Value* peek(rt::Slot slot) override;
  rt::Array* array(std::string_view name) override;
  rt::Result<rt::Array*> declare_array(std::string_view name) override;

 private:
  std::map<std::string, rt::Value> vars_;  // lower-case names; nodes never move
  std::map<std::string, rt::Array> arrays_;
  std::vector<const rt::Value*> slots_;
  data::FolderRoles folders_;
  KeyMacros key_macros_;
  VatRates vat_rates_;
  data::CodeRanges code_ranges_;
  std::unique_ptr<Vzini> vzini_;
  const lib::SecretStore* secrets_ = nullptr;
};

}  // namespace shell
