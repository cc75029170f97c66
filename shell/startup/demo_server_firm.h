// The demonstration firm on a MySQL or MariaDB server: the firm of a demonstration installation
// (demo_installation.h), made on local tables first, is brought to the server the way a firm
// that outgrew its shared folder moves there. Its database is created when the server has none
// of that name, the structure update (data/sql/structure_update/actstru_w.h) puts every table of
// the structure catalogue on it with its keys, the firm's container vz.dbc gets the views and the
// named connection, the local rows (articles, partners, storage places, kinds) are copied, and
// the stored routines, triggers and views are installed; then the connection string goes into
// the firm's settings (vzini, field cs) with its password sealed by the installation's key, and
// the next start of the firm works on the server. The report layouts are put where a firm on
// the server reads them.
//
// A firm whose settings already carry a connection string is left as it is (a later start of
// the same demonstration). Nothing is written into the settings when a step failed: the firm
// stays on its local tables and the error names what failed (with the structure update's log).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/settings/secret_store.h"
#include "runtime/base/error.h"

namespace shell {

struct DemoServerFirm {
  // The server's ODBC connection string, with the firm's database in DATABASE=.
  std::string cs;
  const lib::SecretStore* secrets = nullptr;
  // Installs the report layouts into a report folder.
  std::function<rt::Status(const std::string& rpath)> layouts = {};
};

// Whether the demonstration firm of `root` already works on a server (its vzini has a cs).
bool demo_firm_on_server(const std::string& root);

rt::Status make_demo_server_firm(const std::string& root, const DemoServerFirm& firm);

}  // namespace shell
