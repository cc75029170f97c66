// The switch columns of the kinds table that users may change from the form picker of the
// transaction window: vldat, vlbloc, tampon, astazi and initial accept input only after the
// operation password (fl_edit), and every change of tampon, vldat, vlbloc or astazi is written
// through to the data folder's shared copy fetr_ (order cc: cdetr + cdotr + tipd). An edit of
// initial stays in the firm copy. The firm-wide validation switch reaches every unlocked row of
// the shared copy through wrvldat.
//
// Promises:
// - A row without a twin in fetr_ changes nothing there: "Nu se pot actualiza schimbarile pe
//   server.." is shown and waited on; the firm copy keeps its new value.
// - On the SQL back end the change reaches the server's fetr_ before the procedure returns
//   (values bound, the column one of the five switches); a refused update is an error naming
//   fetr_. A buffered shared copy has its own change committed too.
// - The caller's selected area is selected again.
#pragma once

#include <string>
#include <string_view>

#include "data/entry_keys/incremental_search.h"
#include "data/passwords/operation_passwords.h"
#include "data/sql/commands/sqcmd.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct KindTableEdit {
  rt::Session& session;
  lib::Messages& messages;
  TableOpeners& openers;
  std::string firm_alias = "fetr";  // the firm copy the picker browses
  bool fl_edit = false;             // the switch columns accept input
  // The SQL back end's command helper; null on the local back end. The shared copy's view has
  // no key to send its rows' changes by, so each change also goes to the server as an update
  // keyed by kind, form and range type.
  sql::SqcmdEnv* server = nullptr;
};

// eekeres: Ctrl+Enter in the picker "Felul document": asks the operation password of the
// running module `host`; when given, releases Enter (which otherwise closes the window) and
// sets fl_edit. Whether it was given.
bool eekeres(KindTableEdit& k, OperationPasswords& pw, std::string_view host, KeyBindings& keys);

// ftfldwh: when-routine of the switch columns.
inline bool ftfldwh(const KindTableEdit& k) { return k.fl_edit; }

// ftfldv: valid routine of the switch column `column` (the one just edited in the firm copy).
rt::Status ftfldv(KindTableEdit& k, std::string_view column);

// wrvldat: vldat becomes `valdoc` in every row of fetr_ whose vlbloc is false; fetr_ is closed.
rt::Status wrvldat(KindTableEdit& k, bool valdoc);

}  // namespace data
