// The server connection of one grid window: the named connection `<name>` (the grid source, or
// `_<form>` without one, followed by "_ca") of the firm's database container, made there once
// from the server object's connection string and reused by every later window that arrives at
// the same name.
//
// - The container keeps the password sealed with the installation's key (ui/settings/
//   settings_key.h), never in the clear; without a key it keeps it masked, and such a
//   definition cannot be opened.
// - Opening unseals the password and connects through the handle table; the handle is the
//   caller's to disconnect.
// - The server object in its native mode holds no connection: handle 0, nothing is written.
// Errors name the container or the connection, never the connection string or the password.
#pragma once

#include <string>
#include <string_view>

#include "data/sql/connection/sqs.h"
#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"

namespace grid {

// The name of the window's connection: the grid source, or "_<form>" when it has none, and
// "_ca".
std::string connection_name(std::string_view grsource, std::string_view form);

// Makes the definition `name` in the container `dbc_path` when it holds none (creating the
// container when it is missing), then opens it: the handle of a new connection (0 in native
// mode).
rt::Result<int> open_form_connection(sql::SQS& sqs, const std::string& dbc_path,
                                     const lib::SettingsKey* key, std::string_view name);
// The same with the connection string a new definition is made from (the server object's,
// changed by the caller).
rt::Result<int> open_form_connection(sql::SQS& sqs, const std::string& dbc_path,
                                     const lib::SettingsKey* key, std::string_view name,
                                     std::string_view cs);

}  // namespace grid
