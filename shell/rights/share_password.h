// The protected share's password, kept beside the root rows of the users table: the table
// `protshare` of the users folder holds, per root user name, the share password sealed
// (lib/settings/settings_key.h). The users table itself keeps only what it always had; the
// password never stands in the clear in any table.
#pragma once

#include <string>
#include <string_view>

#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

// The share password of root user `name`; empty when none is kept. An error when the stored
// value does not decrypt with `key`. A value kept in the clear by an older version is given
// and written back sealed.
rt::Result<std::string> share_password(rt::Session& session, const std::string& users_folder,
                                       const lib::SettingsKey& key, std::string_view name);
// Keeps `password` (encrypted) for root user `name`, making the table when missing; an empty
// password removes it.
rt::Status store_share_password(rt::Session& session, const std::string& users_folder,
                                const lib::SettingsKey& key, std::string_view name,
                                std::string_view password);

}  // namespace shell
