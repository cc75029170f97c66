// Where the system's hosts keep their settings: the file and folder each one's UserSettings
// is made with. Firm-wide settings live in the firm folder, a user's own in the user's folder.
//
//   feature flags               vzpeci.xml              firm folder
//   companion program           bv_settings.xml         firm folder
//   one companion query         bv_<query>.xml          firm folder
//   print settings of a window  ps_<window>.xml         firm folder
//   structure update            actstru.xml             firm folder
//   transaction window          comtranz<firm folder name>.xml   user's folder (saved quietly)
//   stock card                  fisamag.xml             user's folder
//   any other window            <window>.xml            user's folder
#pragma once

#include <string>
#include <string_view>

#include "lib/settings/usersettings.h"

namespace lib::settings_files {

SettingsPlace feature_flags(std::string_view firm_folder);
SettingsPlace companion(std::string_view firm_folder);
SettingsPlace companion_query(std::string_view firm_folder, std::string_view query);
SettingsPlace print_settings(std::string_view firm_folder, std::string_view window);
SettingsPlace structure_update(std::string_view firm_folder);
// The transaction window's settings are saved without a message (quiet).
SettingsPlace transaction_window(std::string_view userdir, std::string_view firm_folder);
SettingsPlace stock_card(std::string_view userdir);
SettingsPlace window(std::string_view userdir, std::string_view name);

}  // namespace lib::settings_files
