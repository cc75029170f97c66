// OCMDS: a command object whose statement runs on a database server through pass-through:
// the MySQL server of the SQL back end (through the shared connection of the server object
// `sqs`), or a SQL Server source on a connection of its own. Besides the types of OCMD it
// composes the statements of structure work:
//   ctr  CREATE TRIGGER target FOR EACH ROW BEGIN from END
//   cf   CREATE FUNCTION target DETERMINISTIC BEGIN from END
//   cpr  CREATE PROCEDURE target BEGIN from END
//   ac   ALTER TABLE target ADD COLUMN from
//   dix  ALTER TABLE [db.]target DROP KEY from
//   aix  ALTER TABLE [db.]target ADD [PRIMARY ]KEY from flds  (PRIMARY for a key name with
//        an upper-case first letter; flds the parenthesised column list)
//   cdb  CREATE DATABASE IF NOT EXISTS target       (target: the database)
//   ddb  DROP DATABASE IF EXISTS target
//   ct   CREATE TABLE IF NOT EXISTS [db.]target (column definitions)[ ENGINE=..][ COLLATE=..]
//   at_cc ALTER TABLE [db.]target followed by the alteration clauses (alter_columns.h)
// An update with a join uses the server's own form: UPDATE target, from SET ... (or
// UPDATE target <join ...> SET ... when `from` holds only joins added by join()).
//
// Promises:
// - On mysql every table, database, key and column name is checked and written in
//   backquotes, table names in lower case; values reach the server as ?name parameters bound at
//   execution (from the session's variables), never pasted into the text.
// - Every statement except the creation of triggers, functions and procedures goes through
//   the dialect rewrite (dialect.h) before it is sent, whole.
// - A failed run leaves a negative `rezult` and `a_err`, and shows aerr() unless
//   `showerror` is off or a routine was being created. No connection: nothing is sent and
//   `rezult` stays at 0.
// - For cdb and ddb the connection string loses its DATABASE= value, so the link selects no
//   database; the server object is disconnected after the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/sql/commands/ocmd.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/statement_text/dialect.h"
#include "data/sql/statement_text/names.h"
#include "data/sql/statement_text/translate.h"
#include "runtime/remote/sqlexec.h"

namespace sql {

// The connection data of a server command; what is not given comes from the server object.
struct ServerArgs {
  std::optional<std::string> cs = std::nullopt;
  std::optional<std::string> db = std::nullopt;
  std::optional<ServerKind> server = std::nullopt;
};

class OCMDS : public OCMD {
 public:
  OCMDS(CommandEnv env, SQS& sqs, CommandArgs args = {}, ServerArgs server = {});
  ~OCMDS() override;

  rt::Status setcmd(const std::string& flds, const std::string& wher,
                    const std::string& ordby) override;
  // ct: the column definitions of the fields into `flds`.
  rt::Status generate_fields(const std::vector<lib::DB_FIELD>& fields) override;
  // at_cc: the alteration clauses against the server's columns, asking the user per column.
  rt::Result<std::string> generate_cmd(const std::vector<lib::DB_FIELD>& fields);
  void docmd() override;
  // SQL Server: opens the object's own connection when it has none; whether it has one.
  bool connect(std::optional<std::string> cs = std::nullopt);
  std::string aerr(int indent = 0, bool nocrlf = false) const override;
  // The elapsed seconds, "sec " and the count information joined by "-".
  std::string info() const;
  // Browses the result cursor named in the count information, titled with info().
  void brow();
  // The statement as the server gets it (the dialect rewrite), or as written for routines.
  std::string server_text() const;

  // drb: the text cut into consecutive pieces of at most n characters.
  static std::vector<std::string> drb(const std::string& text, size_t n);
  // ga: the name in backquotes (after a name check).
  static rt::Result<std::string> ga(std::string_view name) { return backquoted(name); }

  // Properties.
  std::string cs;
  std::string db;
  ServerKind server = ServerKind::Mysql;
  int sh = 0;  // own connection (SQL Server only), a number of the server object's handles
  double ctime = 0;
  std::string cname = "sqlresult";
  bool use_acinfo = false;
  std::vector<rt::remote::ResultCount> acinfo;
  bool showerror = true;
  bool dobrow = false;
  std::string engine = "MyISAM";
  std::string collation;
  std::optional<TRANSLATE> t2mysq;
  std::vector<std::string> cmdx;
  // Lines of the alteration (at_cc) for the structure-update log.
  std::string log;

 protected:
  struct Deferred {};
  OCMDS(CommandEnv env, SQS& sqs, const CommandArgs& args, const ServerArgs& server, Deferred);
  std::string differs(const std::string& field, const std::string& value) const override;
  rt::Result<std::string> target_name() const override;
  rt::Result<std::string> into_target() const override;
  bool routine() const { return type == "ctr" || type == "cf" || type == "cpr"; }
  bool database_type() const { return type == "cdb" || type == "ddb"; }

  SQS& sqs_;

 private:
  rt::Result<std::string> qualified_target() const;
  rt::odbc::Connection* link();
  void note_failure();
};

// SQSCMD: an OCMDS on the connection, database and server kind of the server object.
class SQSCMD : public OCMDS {
 public:
  SQSCMD(CommandEnv env, SQS& sqs, std::string type = {}, std::string from = {},
         std::string target = {});
};

}  // namespace sql
