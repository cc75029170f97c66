#include "stockreports/card_window/fisamag_settings.h"

#include "lib/settings/property_registry.h"
#include "lib/settings/usersettings.h"

namespace stock {

namespace {

// The settings object's host with the eleven properties at the given values.
void fill(lib::PropertyRegistry& host, const FisamagState& state) {
  for (const auto& [name, value] : state.settings()) host.add(name, value);
}

lib::SettingsPlace place(const std::string& userdir) {
  lib::SettingsPlace p;
  p.xmlfile = kFisamagSettingsFile;
  p.userdir = userdir;
  return p;
}

}  // namespace

std::vector<std::pair<std::string, rt::Value>> read_fisamag_settings(const std::string& userdir) {
  if (userdir.empty()) return {};
  lib::PropertyRegistry host("fisamag");
  const FisamagState defaults;
  fill(host, defaults);
  lib::UserSettings settings(host, place(userdir));
  settings.check();
  if (!settings.wasloaded()) return {};
  std::vector<std::pair<std::string, rt::Value>> out;
  for (const std::string& name : fisamag_setting_names()) out.emplace_back(name, host.get(name));
  return out;
}

bool save_fisamag_settings(const FisamagState& state, const std::string& userdir,
                           lib::Messages& messages) {
  if (userdir.empty()) return false;
  lib::PropertyRegistry host("fisamag");
  fill(host, state);
  lib::UserSettings settings(host, place(userdir));
  settings.quiet = true;
  for (const std::string& name : fisamag_setting_names()) settings.keep(name);
  return settings.save(messages, &host);
}

}  // namespace stock
