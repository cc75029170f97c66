// The firm settings' connection strings kept sealed: `cs` (the server back end's connection)
// and `mpath` (where the back-end switch parks it while the firm works on local tables) of a
// settings table vzini.dbf, the firm folder's and each station's copy. An older version kept
// them in the clear; the first start that reads them writes them back with their password
// sealed by the installation's secret store (lib/settings/secret_store.h).
//
// A sealed string is longer than the clear one: a column too narrow for it (the C(60) that
// the back end check adds) is widened to C(254) first, and, so that the switch can move the
// string between them, the other of the two columns with it. While the table cannot be had
// alone (another station works in it) the strings stay as they were, nothing is lost, and a
// later start seals them.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "lib/settings/secret_store.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

// What the settings table in `folder` (with or without its trailing separator) holds in the
// clear is sealed; ok when nothing was to seal, the table is missing, or the store has no key
// (the user was told at the start). An error, naming the column but never its value, when a
// string could not be written sealed.
rt::Status seal_firm_connections(rt::Session& session, lib::Messages& messages,
                                 const std::string& folder, const lib::SecretStore& secrets);

}  // namespace shell
