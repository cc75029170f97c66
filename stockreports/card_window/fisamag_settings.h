// The stock card's settings file fisamag.xml in the user's folder: the eleven settings of the
// window (fisamag_setting_names), read when the window starts and written only on request.
// Without a user folder nothing is read or written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/value/value.h"
#include "stockreports/card_window/fisamag_state.h"

namespace stock {

inline constexpr const char* kFisamagSettingsFile = "fisamag.xml";
inline constexpr const char* kFisamagSaveQuestion = "Salvati configurarile actuale ca implicite?";

// The saved values in their order; empty when the file is missing or there is no user folder.
std::vector<std::pair<std::string, rt::Value>> read_fisamag_settings(const std::string& userdir);
// Writes the state's settings; false (and nothing written) without a user folder or when the
// file could not be written (the settings object tells the user).
bool save_fisamag_settings(const FisamagState& state, const std::string& userdir,
                           lib::Messages& messages);

}  // namespace stock
