// Protected-data mode: the firm's data files are reached for some operations through a
// hidden share of a server, connected with an account of its own when first needed and
// disconnected at the end of the session, so the stations' users need no rights on it. The
// share's password goes only to the connector (runtime/os), never into a message or a
// command line; the root user is shown the command with the password as "#####".
#pragma once

#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/os/share_connection.h"

namespace shell {

struct ProtectedData {
  bool dateprot = false;  // the mode is on
  std::string protpath;   // the server part of the share, e.g. \\SRV
  std::string protuser;
  std::string protpw;
  std::string share() const { return protpath + "\\DCU_NET$"; }
};

// eserver: whether the share is reachable (with its status-line message).
bool eserver(const ProtectedData& p, rt::os::ShareConnector& c, lib::Messages& m);
// prot_dpath: `path` unchanged outside the mode; in it the share followed by the path
// without its drive, connecting the share first when needed; empty when it cannot be
// reached. `ulevel` 1 (root) is shown what is done and waits for keys.
std::string prot_dpath(const ProtectedData& p, std::string_view path, int ulevel,
                       rt::os::ShareConnector& c, lib::Messages& m);
// ncld: closes every table, then disconnects the share when it is reachable.
void ncld(const ProtectedData& p, data::TableOpeners& openers, rt::os::ShareConnector& c,
          lib::Messages& m);

}  // namespace shell
