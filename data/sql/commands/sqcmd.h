// sqcmd: the one call through which the application sends a statement to the SQL server,
// with the small option language of sqcmd_options.h saying where the result goes, whether it
// is browsed or stays selected, whether errors are shown and what the call returns.
//
// Paths, by the server object in charge (the third argument, when the session has a public
// server object, else that object):
// - kind `native`: a local command object (OCMD) runs the statement in the local engine over
//   the session's tables, a SELECT into the result cursor (`[alias]` or "sqlresult"); no dialect
//   rewrite. A failing local statement throws rt::Exception: it is a fault for the system's error
//   handler.
// - otherwise, with `{schema}`: the result is filled through a schema cursor adapter on the
//   server object's connection (or that of server object n with `(n)`), the statement sent
//   as written; a failed fill shows the run time's error whatever the options.
// - otherwise: a server command (SQSCMD) runs it by pass-through on the server object's
//   connection after the dialect rewrite; values of the session's variables reach it as bound
//   ?name parameters. A failure is shown in a message box unless `/noerrors`; `rezult` is
//   then negative and `tally` not positive. Without a connection "Eroare de conectare!.." is
//   shown by the server object and nothing is sent: `rezult` stays 0 (null without any
//   server object).
// The caller's selected work area is selected again afterwards unless `/selrez`.
//
// `qcm` is the same call with a wait text (`/* text */`: wait pointer and main-window caption
// for the run) and `/log` (the run logged on the main window). `qcmdx` runs a script of
// statements one after the other through `qcm` (script_split.h, qcmdx.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/commands/ocmd.h"
#include "data/sql/commands/ocmds.h"
#include "data/sql/commands/qcmdx.h"
#include "data/sql/commands/sqcmd_options.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/messages.h"
#include "runtime/expr/object.h"
#include "runtime/remote/sqlexec.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace sql {

// The windows the helper reaches; the windowed program gives them, tests record them.
class SqcmdScreen {
 public:
  virtual ~SqcmdScreen() = default;
  // A browse window over the alias, with a title.
  virtual void browse(rt::Session& session, std::string_view alias, std::string_view title) = 0;
  virtual std::string caption() const = 0;  // of the main window
  virtual void set_caption(std::string caption) = 0;
  // Text written on the main window (its log); `text` carries its own line ends.
  virtual void show(std::string_view text) = 0;
};

// What the helper runs with.
struct SqcmdEnv {
  rt::Session& session;
  lib::Messages& messages;
  SQS* sqs = nullptr;  // the public server object; null when the session has none
  // The server object n of the option `(n)` (sqs1, ...); null when there is none.
  std::function<SQS*(int n)> server_object = {};
  SqcmdScreen* screen = nullptr;  // no browse, caption or log without one
};

// The command object of one run, as the caller and `<expr>` read it.
class SqcmdCommand : public rt::Object {
 public:
  enum class Kind { Server, Schema, Native };
  Kind kind = Kind::Server;
  std::string cmd;    // the statement as the caller gave it
  std::string name;   // for the script log: the statement too
  std::string cname;  // the result cursor
  // Server: the pass-through result, positive on success, negative on failure, null when
  // nothing was sent. Native: 1. Schema: a logical.
  rt::Value rezult = rt::Value::null(rt::Type::Numeric);
  long long tally = 0;
  rt::Decimal time{0};
  // Per result: its cursor alias and row count; a statement without a result gives one row
  // with an empty alias and the rows it touched.
  std::vector<rt::remote::ResultCount> acinfo;
  // The error array of a failed run: number, message, driver text, SQL state, server error
  // number, connection handle, last field; empty without an error.
  std::vector<rt::Value> a_err;
  // The command object that ran the statement: the local one in native mode, the server
  // command on the pass-through path; null on the schema path.
  std::shared_ptr<OCMD> local;
  std::shared_ptr<SQSCMD> server;

  bool ok() const;  // rezult above 0 (or true)

  std::string class_name() const override { return "sqscmd"; }
  bool has_member(std::string_view name) const override;
  rt::Result<rt::Value> get_property(std::string_view name) const override;
  rt::Status set_property(std::string_view name, rt::Value v) override;
  rt::Status add_property(std::string_view name, rt::Value v) override;
  // acinfo(n) / acinfo(r, c) and a_err(n): elements of the array properties (acinfo 4 x 2 at
  // least, unused elements .F.).
  rt::Result<rt::Value> call_method(std::string_view name,
                                    std::span<const rt::Value> args) override;
};

// An element of a count array as the language reads acinfo(n) / acinfo(r, c): 4 x 2 at least,
// unused elements .F.; err::kInvalidSubscript outside it.
rt::Result<rt::Value> acinfo_element(const std::vector<rt::remote::ResultCount>& acinfo,
                                     std::span<const rt::Value> args);

struct SqcmdResult {
  std::shared_ptr<SqcmdCommand> command;
  rt::Value value;  // `<expr>` evaluated on the command, else the command object itself
};

// Throws rt::Exception when `<expr>` does not evaluate on the command object (a fault of the
// calling code), as for a failing native statement.
SqcmdResult sqcmd(SqcmdEnv& env, std::string_view statement, std::string_view options = {},
                  SQS* server_object = nullptr);
// With options already read; an option argument that is not text is
// SqcmdOptions::browse_only().
SqcmdResult sqcmd(SqcmdEnv& env, std::string_view statement, const SqcmdOptions& options,
                  SQS* server_object = nullptr);

SqcmdResult qcm(SqcmdEnv& env, std::string_view statement, std::string_view options = {});

struct QcmdxResult {
  std::shared_ptr<QCMDX> list;
  rt::Value value;  // `<expr>` of the options evaluated on the list, else the list itself
};
// Per-statement options are split at the script's delimiter; empty text means none given.
// A script with a text literal left open runs nothing and fails with the splitter's error;
// an `<expr>` that does not evaluate on the list is an error as well.
rt::Result<QcmdxResult> qcmdx(SqcmdEnv& env, std::string_view script, std::string_view options = {},
                              std::string_view per_statement = {}, bool forced = false);

}  // namespace sql
