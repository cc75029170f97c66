// shell::Vzini: the firm's feature flags (`vzini`), the switches of whole behaviours that
// every subsystem reads. Defaults come from the firm settings (lot switch and width, the
// article-code test) and the two installation profiles: the fastener-trade profile
// `surubdb` and the wide-price profile `bravon`; the file `vzpeci.xml` in the firm
// configuration folder `ppath` then replaces the 29 kept flags it holds. `islot`, `lotwi`,
// `codart` and `schpretaut` are never written to the file.
//
// Readers take flags by name (flag(), value()); only settings windows change them (props())
// and save them (osettings()). implicit() is the settings window's "Implicit": the file is
// deleted and every flag takes its default again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/helpers/properties.h"
#include "shell/settings/user_settings.h"

namespace shell {

// What the firm settings reader knows before the flags are made.
struct FirmProfile {
  bool islot = false;    // stock kept per lot
  int lotwi = 8;         // lot field width
  bool codart = false;   // the article table has the article-code column
  bool surubdb = false;  // fastener-trade profile
  bool bravon = false;   // wide-price profile
};

class Vzini {
 public:
  Vzini(const FirmProfile& profile, std::string ppath);
  Vzini(const Vzini&) = delete;
  Vzini& operator=(const Vzini&) = delete;

  // The names written to vzpeci.xml, in file order.
  static const std::vector<std::string>& kept_names();

  bool flag(std::string_view name) const { return props_.logical(name); }
  rt::Value value(std::string_view name) const { return props_.get(name); }
  Properties& props() { return props_; }
  const Properties& props() const { return props_; }
  UserSettings& osettings() { return settings_; }

  // Deletes vzpeci.xml and makes every flag its default again.
  void implicit();

 private:
  void make();

  FirmProfile profile_;
  Properties props_;
  UserSettings settings_;
};

}  // namespace shell
