// The structure catalogue of a firm on the server, as the running program and the tools that
// bring a firm there make it: the data model under the firm's profile (the SQL back end, the
// program variant letters, the lot width and the firm's switches) with the firm's key macros
// (gprog). The same firm always gets the same catalogue, so the tables, views and routines made
// on the server match what the document windows read and write.
#pragma once

#include <optional>
#include <string_view>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "shell/settings/key_macros.h"

namespace shell {

class App;

// The profile of a firm on the server with the variant letters `pvar` and the lot width.
sql::Profile server_profile(std::string_view pvar, int lotwi);
// The running firm's: its variant letters, lot width and switches.
sql::Profile server_profile(const App& app);

rt::Result<sql::Vztru> server_catalogue(const sql::Profile& profile, const KeyMacros& macros,
                                        std::optional<sql::ServerLink> link = std::nullopt);

}  // namespace shell
