// qcmd and qca: statements run on a connection of the companion query program (its MYSQL
// objects: the main one, or connection n with the option `(n)`), with the option language of
// sqcmd_options.h read as written (no lower-casing). This program makes no such connection
// itself, so its own `qcm` always goes through sqcmd; these serve callers that hold one.
//
// Promises:
// - `/quiet` and a wait text (`/* text */`) apply to this run only: the connection's `msg`,
//   `cmd` and `useca` come back afterwards, and with `/oldtime` its previous `time` too.
// - `{schema}` fills the cursor through qca; otherwise the statement is rewritten with the
//   query session's rules and sent by pass-through; values of the session's variables reach
//   it as bound ?name parameters. A failure shows the run time's error.
// - The caller's work area is selected again unless `/selrez`.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "data/sql/connection/mysql_session.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace sql {

struct QcmdEnv {
  rt::Session& session;
  lib::Messages& messages;
  // The companion's connection: the main one for nullopt, else connection n; null when the
  // session has none.
  std::function<MYSQL*(std::optional<int> n)> connection = {};
  SqcmdScreen* screen = nullptr;  // no browse without one
};

struct QcmdResult {
  MYSQL* connection = nullptr;
  rt::Value value;  // `<expr>` evaluated on the connection, else the connection as an object
};

// err::kConnectionHandleInvalid when the session has no such connection; an `<expr>` that
// does not evaluate on the connection is an error as well.
rt::Result<QcmdResult> qcmd(QcmdEnv& env, std::string_view statement,
                            std::string_view options = {});

// Fills the cursor `into` (default "sqlresult") with the statement's rows typed by the schema,
// all rows at once, the statement sent as written; a failure shows the run time's error.
// Whether it was filled.
bool qca(rt::Session& session, lib::Messages& messages, MYSQL& connection,
         std::string_view statement, std::string_view schema, std::string_view into = {});

}  // namespace sql
