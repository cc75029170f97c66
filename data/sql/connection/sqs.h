// sql::SQS: the server object of a firm session (the public `sqs`). It holds the firm's
// connection string and database name, finds or opens the one connection handle that every
// statement, cursor adapter and remote view of the session uses, reports the server's
// version, can drop and re-create the firm's database, and rewrites statements of the
// application's short dialect for the server (dialect.h).
//
// Promises:
// - The password of the connection string is never shown: info(), pinfo() and every message
//   and error text have it masked.
// - `sh` is 0 without a handle, a positive number of `handles` while it holds one, and
//   negative after a failed attempt; the next doconnect() tries again.
// - Releasing the object does not close its connection: the handle table owns it, and other
//   users of the same handle keep it.
// - Kind `native` (statements run by the local engine over the local tables) holds no
//   connection; it only rewrites.
// The object must not outlive its handle table or message interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/connection/handles.h"
#include "data/sql/statement_text/dialect.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

// The value of the connection string's DATABASE= key (any case), braces taken off; empty
// when there is none. The value ends at the next ';' or the end of the text.
std::string database_of(std::string_view connect_string);

// The connection string without its DATABASE= attributes, so that a link made with it
// selects no database (the one being dropped or created).
std::string without_database(std::string_view connect_string);

// Connection string and database name of a new server object:
// - db: `db` when given; else the firm folder name `ppdir` in lower case when given;
// - cs: `cs` when given (db is then not read from it); else the firm settings' `cs`
//   trimmed, and its DATABASE= value, when it has one, becomes the database name.
struct SqsNames {
  std::string cs;
  std::string db;
};
SqsNames sqs_names(std::optional<std::string_view> cs, std::optional<std::string_view> db,
                   std::string_view firm_cs, std::optional<std::string_view> ppdir);

// pinfo of a connection string: "{" + the text between "dsn=" and ";uid" of the lower-cased
// string + "}", "{}" when either part is missing; a password inside is masked.
std::string pinfo_of(std::string_view connect_string);

// What getversion() reads from the server's version variables.
struct ServerVersion {
  std::string version;  // version
  std::string comment;  // version_comment
  std::string machine;  // version_compile_machine
  std::string os;       // version_compile_os
};

// Status words of chkdb().
inline constexpr std::string_view kChkdbCreated = "okcdb";  // dropped and created again
inline constexpr std::string_view kChkdbDropFailed = "erddb";
inline constexpr std::string_view kChkdbCreateFailed = "ercdb";
inline constexpr std::string_view kChkdbKept = "upd";  // kept, to be updated

class SQS {
 public:
  // With `connect`, doconnect() runs at once.
  SQS(Handles& handles, lib::Messages& messages, SqsNames names, bool connect = false,
      ServerKind kind = ServerKind::Mysql);
  SQS(const SQS&) = delete;
  SQS& operator=(const SQS&) = delete;

  // Properties.
  ServerKind server() const { return server_; }
  void set_server(ServerKind kind) { server_ = kind; }
  const std::string& cs() const { return cs_; }  // unmasked: for connecting, never to show
  void set_cs(std::string cs) { cs_ = std::move(cs); }
  const std::string& db() const { return db_; }
  void set_db(std::string db) { db_ = std::move(db); }
  const std::string& dbc() const { return dbc_; }  // the firm's container: "vz"
  void set_dbc(std::string dbc) { dbc_ = std::move(dbc); }
  int sh() const { return sh_; }
  // The connection of the handle held; null without one (or when it was closed elsewhere).
  rt::odbc::Connection* connection() const;
  Handles& handles() const { return handles_; }
  lib::Messages& messages() const { return messages_; }

  // Reuses an open idle handle among the first n, else connects; whether a handle is held.
  bool doconnect(int n = 10);
  // Only without a handle: takes the first open, idle handle 1..n whose connection string
  // begins (ignoring case) with this object's; whether one was taken. Clears the status line.
  bool findconnect(int n);
  // Opens a shareable connection with `cs` (default: this object's) unless a handle is held;
  // a failure is shown under "Eroare de conectare!..". Whether a handle is held afterwards.
  bool connect(std::optional<std::string_view> cs = std::nullopt);
  // Closes the object's connection ("DECONECTARE.." meanwhile); whether no handle is held.
  bool disconnect();

  // Asks "Stergeti [DB] ?"; yes drops the database and creates it again (status words
  // above); no gives "upd" and sends nothing. A given name replaces `db`.
  std::string chkdb(std::optional<std::string_view> db = std::nullopt);

  // Reads the version variables once (while `version` is empty); a failed query changes
  // nothing.
  void getversion();
  const ServerVersion& version() const { return version_; }

  // The statement rewritten for the server kind (dialect.h).
  std::string tomysql(std::string_view text) const;

  // "{<connection string, password masked>} [<handle>] ".
  std::string info() const;
  // "{<text between dsn= and ;uid of the lower-cased connection string>}", "{}" when either
  // part is missing; a password inside is masked.
  std::string pinfo() const;
  // Has no effect (kept for the callers that notify every server object after an update).
  void aftupd(std::string_view alias) const { (void)alias; }

  // The tables of the connection's database, names in lower case, in the server's order.
  rt::Result<std::vector<std::string>> tables() const;
  // This station's host as the server sees it (the host part of its process-list entry).
  rt::Result<std::string> myip() const;

 private:
  Handles& handles_;
  lib::Messages& messages_;
  ServerKind server_ = ServerKind::Mysql;
  std::string cs_;
  std::string db_;
  std::string dbc_ = "vz";
  int sh_ = 0;
  ServerVersion version_;
};

}  // namespace sql
