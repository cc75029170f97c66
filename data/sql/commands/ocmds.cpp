/*
 * Composes statements for a database server and runs them there. The constructor settles
 * connection string, database and server kind; setcmd() then turns the type and its parts into
 * `cmd`, leaving ordinary types to OCMD, which gets the server's spelling of names and change
 * tests through the overridden virtual methods. docmd() asks link() for a connection, sends
 * server_text() and records the outcome in `rezult`, `acinfo` and, on failure, `a_err`. MySQL work
 * shares the connection of the SQS object, while SQL Server work opens one that belongs to the
 * command.
 */
#include "data/sql/commands/ocmds.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>

#include "data/sql/commands/alter_columns.h"
#include "data/sql/connection/driver_prefix.h"
#include "data/sql/statement_text/names.h"
#include "runtime/odbc/diagnostics.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/connect_string.h"

namespace sql {

namespace {

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Tells whether `from` begins with a join instead of a table. The blank after each keyword
// matters: a table called joined or left_over must not be taken for a join.
bool starts_with_join(std::string_view from) {
  const std::string f = rt::ascii_lower(trimmed(from));
  for (const char* j : {"inner join ", "left join ", "right join ", "full join ", "join "})
    if (f.starts_with(j)) return true;
  return false;
}

}  // namespace

// Passes the deferred tag on so that the base class does not compose by itself. While a base
// constructor runs, virtual calls stop at the base class, and OCMD would compose its local form
// before the server data is set.
OCMDS::OCMDS(CommandEnv env, SQS& sqs, const CommandArgs& args, const ServerArgs& server, Deferred)
    : OCMD(std::move(env), args, OCMD::Deferred{}), sqs_(sqs) {
  cs = server.cs ? *server.cs : sqs.cs();
  db = server.db ? *server.db : sqs.db();
  this->server = server.server ? *server.server : sqs.server();
  // The target is replaced by the database name, whatever the caller gave. The connection string
  // must not select a database that is still to be created.
  if (database_type()) {
    cs = without_database(cs);
    target = db;
  }
  // Without a type the target names the result cursor; a blank target leaves the default
  // "sqlresult". Count information is collected by default only for such commands, and typed ones
  // must set `use_acinfo` themselves.
  if (type.empty() && !trimmed(target).empty()) cname = trimmed(target);
  use_acinfo = type.empty();
}

// Composes here, once the delegated constructor has finished, so prepare() reaches the setcmd() of
// this class. `args` is passed on by reference and not moved, as doprepare is read afterwards.
OCMDS::OCMDS(CommandEnv env, SQS& sqs, CommandArgs args, ServerArgs server)
    : OCMDS(std::move(env), sqs, args, server, Deferred{}) {
  if (args.doprepare && !type.empty()) {
    if (prepare()) prepared = true;
  }
}

OCMDS::~OCMDS() {
  // `sh` is 0 before connecting and -1 after a failure, so only a connection opened by this object
  // is closed. The shared one stays with the SQS object.
  if (sh > 0) (void)sqs_.handles().disconnect(sh);
}

// Gives a condition that is true when the field would really change, nulls included. On MySQL <=>
// treats two nulls as equal. Elsewhere the null cases are spelled out: for a null field and the
// value 'x' the <> part is unknown, but the second part is true. The outer parentheses let several
// tests be joined by "or". The value is written three times, so a ?name in it also occurs three
// times.
std::string OCMDS::differs(const std::string& field, const std::string& value) const {
  if (server == ServerKind::Mysql) return fmt::format("NOT ({} <=> {})", field, value);
  return fmt::format(
      "({0} <> {1} OR {0} IS NULL AND {1} IS NOT NULL OR {0} IS NOT NULL AND {1} IS NULL)", field,
      value);
}

rt::Result<std::string> OCMDS::target_name() const {
  if (server != ServerKind::Mysql) return OCMD::target_name();
  // Server tables are named in lower case, whatever the server's own rule for names.
  return backquoted(rt::ascii_lower(trimmed(target)));
}

// A blank target means no INTO clause at all, not an error.
rt::Result<std::string> OCMDS::into_target() const {
  if (trimmed(target).empty()) return std::string();
  auto t = target_name();
  if (!t) return t.error();
  return " INTO " + *t;
}

// Adds the database only on MySQL and only when one is set. With db "firma" and target "Art" the
// result is `firma`.`art`: the table is lowered, the database keeps its case.
rt::Result<std::string> OCMDS::qualified_target() const {
  auto t = target_name();
  if (!t) return t;
  if (server != ServerKind::Mysql || trimmed(db).empty()) return t;
  auto d = backquoted(trimmed(db));
  if (!d) return d.error();
  return *d + "." + *t;
}

// Returning early for n = 0 also keeps the loop from running without end. Empty text gives one
// empty piece, and "abcdefg" with n = 3 gives abc, def and g.
std::vector<std::string> OCMDS::drb(const std::string& text, size_t n) {
  std::vector<std::string> pieces;
  if (n == 0 || text.size() <= n) return {text};
  for (size_t p = 0; p < text.size(); p += n) pieces.push_back(text.substr(p, n));
  return pieces;
}

// Builds the column list in a local string and assigns `flds` only at the end, so an error leaves
// it empty instead of half filled. For other servers it stays empty and the status is still good.
rt::Status OCMDS::generate_fields(const std::vector<lib::DB_FIELD>& list) {
  flds.clear();
  if (server != ServerKind::Mysql) return {};
  if (!t2mysq) t2mysq.emplace("mysql");
  std::string out;
  for (lib::DB_FIELD f : list) {
    auto name = backquoted(f.name);
    if (!name) return name.error();
    if (f.autoinc) f.ftype = 'I';
    const char letter = rt::ascii_upper(f.ftype);
    const std::string type_name = f.sftype.empty() ? t2mysq->tx(std::string(1, letter)) : f.sftype;
    if (type_name.empty())
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("Field {} of {}: type {} has no server type", f.name,
                                   trimmed(target), letter));
    std::string d = *name + " " + type_name;
    // Memo, date and datetime columns take no width. For the others, N with 10 and 2 becomes
    // decimal(10,2), while a zero decimal count is left out, as in char(5).
    if (letter != 'M' && letter != 'D' && letter != 'T') {
      d += "(" + std::to_string(f.fwidth);
      if (f.fdecim != 0) d += "," + std::to_string(f.fdecim);
      d += ")";
    }
    if (f.casesens) d += " binary ";
    // MySQL accepts an auto_increment column only when it is a key, hence "unique" when it is not
    // the primary key.
    if (f.autoinc) d += f.pkey ? " auto_increment primary key " : " unique auto_increment ";
    d += f.null ? " null " : " not null ";
    // A logical column gets b'0' whatever `dvalue` holds. Otherwise `dvalue` is inserted as SQL
    // text, so a character default has to bring its own quotes.
    if (letter == 'L')
      d += " default b'0' ";
    else if (f.dvalue)
      d += " default " + *f.dvalue;
    if (!out.empty()) out += ",";
    out += d;
  }
  flds = out;
  return {};
}

// Composing an at_cc command needs a live connection, since the wanted fields are compared with
// the columns the server has now. It may also question the user, so each further call can ask
// again.
rt::Result<std::string> OCMDS::generate_cmd(const std::vector<lib::DB_FIELD>& list) {
  if (server != ServerKind::Mysql) return std::string();
  rt::odbc::Connection* c = link();
  if (!c)
    return rt::Error(rt::err::kConnectionHandleInvalid,
                     fmt::format("No connection to read the columns of {}", trimmed(target)));
  auto table = checked_name(trimmed(target), "The table");
  if (!table) return table.error();
  auto cols = server_columns(*c, trimmed(db), *table);
  if (!cols) return cols.error();
  return alter_clauses(list, *cols, *table, env_.messages, log);
}

// Picks the form by type. An error can return after `cmd` was partly written, as when the engine
// name of a "ct" is refused, so callers must go by the status and not by the text.
rt::Status OCMDS::setcmd(const std::string& f, const std::string& w, const std::string& o) {
  if (server == ServerKind::Mysql && !t2mysq) t2mysq.emplace("mysql");
  const std::string head = trimmed(target);
  if (type == "ctr") {
    cmd = fmt::format("CREATE TRIGGER {} FOR EACH ROW BEGIN {} END", head, from);
  } else if (type == "cf") {
    cmd = fmt::format("CREATE FUNCTION {} DETERMINISTIC BEGIN {} END", head, from);
  } else if (type == "cpr") {
    cmd = fmt::format("CREATE PROCEDURE {} BEGIN {} END", head, from);
  } else if (type == "cdb" || type == "ddb") {
    auto name = backquoted(head);
    if (!name) return name.error();
    cmd = type == "cdb" ? "CREATE DATABASE IF NOT EXISTS " + *name
                        : "DROP DATABASE IF EXISTS " + *name;
  } else if (type == "ac") {
    auto t = target_name();
    if (!t) return t.error();
    cmd = fmt::format("ALTER TABLE {} ADD COLUMN {}", *t, from);
  } else if (type == "dix" || type == "aix") {
    auto t = qualified_target();
    if (!t) return t.error();
    auto key = backquoted(trimmed(from));
    if (!key) return key.error();
    if (type == "dix") {
      cmd = fmt::format("ALTER TABLE {} DROP KEY {}", *t, *key);
    } else {
      const std::string k = trimmed(from);
      // The case of the first letter decides: "No" gives ADD PRIMARY KEY, "cod" gives ADD KEY.
      // Lowering key names earlier on would lose this distinction.
      const bool primary = !k.empty() && k[0] >= 'A' && k[0] <= 'Z';
      cmd = fmt::format("ALTER TABLE {} ADD {}KEY {} {}", *t, primary ? "PRIMARY " : "", *key, f);
    }
  } else if (type == "ct") {
    auto t = qualified_target();
    if (!t) return t.error();
    if (rt::Status s = generate_fields(fields); !s) return s;
    cmd = fmt::format("CREATE TABLE IF NOT EXISTS {} ({})", *t, flds);
    if (!engine.empty()) {
      auto e = checked_name(engine, "The storage engine");
      if (!e) return e.error();
      cmd += " ENGINE=" + *e;
    }
    if (!collation.empty()) {
      auto c = checked_name(collation, "The collation");
      if (!c) return c.error();
      cmd += " COLLATE=" + *c;
    }
  } else if (type == "at_cc") {
    auto t = qualified_target();
    if (!t) return t.error();
    auto clauses = generate_cmd(fields);
    if (!clauses) return clauses.error();
    flds = *clauses;
    // No blank is added between the two, as the clauses begin with one of their own.
    cmd = "ALTER TABLE " + *t + flds;
  } else if (type == "u" && server == ServerKind::Mysql) {
    // MySQL wants the joined tables before SET, where OCMD writes a FROM after it. A table is
    // attached with a comma (`art`, u_) and a ready join with a blank (`art` inner join u_ on
    // ...).
    auto t = target_name();
    if (!t) return t.error();
    cmd = "UPDATE " + *t;
    if (!trimmed(from).empty()) cmd += (starts_with_join(from) ? " " : ", ") + trimmed(from);
    cmd += " SET " + set;
    // Adds the changed-only test to the caller's condition. If both are absent there is no WHERE,
    // and the update covers the whole table.
    const std::string cond = with_changes(w);
    if (!cond.empty()) cmd += " WHERE " + cond;
  } else if (type == "cv") {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("A view ({}) is created by the local engine only", head));
  } else {
    return OCMD::setcmd(f, w, o);
  }
  return {};
}

// Finds the connection for this command, opening it if needed, or returns null. The pointer
// belongs to the SQS object or its handles, so it must not be used after a disconnect. Database
// commands connect with the shortened `cs` of this object, not with doconnect(), but reuse a
// connection that is already open.
rt::odbc::Connection* OCMDS::link() {
  if (server == ServerKind::Mssql) return connect() ? sqs_.handles().get(sh) : nullptr;
  if (database_type()) {
    if (!sqs_.connection()) sqs_.connect(cs);
    return sqs_.connection();
  }
  return sqs_.doconnect() ? sqs_.connection() : nullptr;
}

// A live connection is kept and `with` is then ignored; otherwise `with` replaces `cs` for this
// attempt only. The time is recorded on failure too, and the error goes into the session, not into
// `a_err`.
bool OCMDS::connect(std::optional<std::string> with) {
  if (sh > 0 && sqs_.handles().exists(sh)) return true;
  const auto start = std::chrono::steady_clock::now();
  auto h = sqs_.handles().connect(with ? *with : cs);
  ctime = elapsed(start);
  if (!h) {
    sh = -1;
    env_.session.note_error(h.error());
    return false;
  }
  sh = *h;
  return true;
}

std::string OCMDS::server_text() const {
  if (server != ServerKind::Mysql || routine()) return cmd;
  return tomysql(server, cmd);
}

// Resetting `rezult` to 0 before asking for the link lets a caller tell "not sent" (0) from
// "failed" (negative).
void OCMDS::docmd() {
  rezult = 0;
  tally = 0;
  rt::odbc::Connection* c = link();
  if (!c) return;
  const std::string text = server_text();
  // The pieces are kept for callers to read; the statement itself is sent whole.
  cmdx = drb(text, 253);
  if (type.empty() && showcmd) {
    if (text.size() < 1000) {
      env_.messages.msgbox("Se va executa comanda:", {text});
    } else {
      std::ofstream file("sqscmd_cmd.txt", std::ios::binary);
      file << text;
      file.close();
      // A file that could not be written would show an older statement, or none.
      if (!file) {
        env_.messages.msgbox("Se va executa comanda:", {text});
      } else if (env_.edit_file) {
        env_.edit_file("sqscmd_cmd.txt");
      }
    }
  }
  // The clock starts here so that connecting and the time a message box stays open are not
  // counted.
  const auto start = std::chrono::steady_clock::now();
  std::vector<rt::remote::ResultCount> counts;
  rezult = rt::remote::sqlexec(env_.session, *c, text, cname, use_acinfo ? &counts : nullptr);
  time = elapsed(start);
  // Replaces the counts of an earlier run even when none were requested, so old ones are not left
  // behind.
  acinfo = std::move(counts);
  if (*rezult < 0) {
    note_failure();
    if (showerror && !routine()) env_.messages.msgbox("", {aerr()});
  } else if (dobrow) {
    brow();
  }
  // The shared connection was opened without a database, and later commands would otherwise
  // inherit it. This has to come after note_failure(), which reads the handle number from the same
  // object.
  if (database_type() && server == ServerKind::Mysql) sqs_.disconnect();
}

// Copies the first entry of the session's error list into `a_err`. Driver text, state and native
// number are filled only when that entry carries ODBC details. `a_err` is set even if the list is
// empty, so its presence alone marks the failure.
void OCMDS::note_failure() {
  ErrorArray e;
  const auto& errors = env_.session.errors();
  if (!errors.empty()) {
    e.number = errors.front().number;
    e.message = errors.front().message;
    if (auto info = rt::odbc::odbc_info(errors.front())) {
      e.driver_text = info->driver_text;
      e.sql_state = info->sql_state;
      e.native = info->native;
    }
  }
  e.handle = server == ServerKind::Mssql ? sh : sqs_.sh();
  a_err = e;
}

// Removes the driver's bracketed prefix from the displayed text only; `a_err` keeps the message as
// it came.
std::string OCMDS::aerr(int indent, bool nocrlf) const {
  return without_driver_prefix(OCMD::aerr(indent, nocrlf));
}

std::string OCMDS::info() const {
  std::string out = fmt::format("{:.3f}sec ", time);
  for (size_t i = 0; i < acinfo.size(); ++i) {
    if (i) out += "-";
    out += fmt::format("{}-{}", acinfo[i].alias, acinfo[i].rows);
  }
  return out;
}

// Opens the first result that has a cursor and ignores the rest. It depends on the count
// information, so nothing is browsed when `use_acinfo` was off for the run.
void OCMDS::brow() {
  if (!env_.browse) return;
  for (const rt::remote::ResultCount& c : acinfo) {
    if (c.alias.empty()) continue;
    env_.browse(c.alias, info());
    return;
  }
}

// Mind the order: this constructor takes `from` before `target`, while CommandArgs has them the
// other way round.
SQSCMD::SQSCMD(CommandEnv env, SQS& sqs, std::string type, std::string from, std::string target)
    : OCMDS(std::move(env), sqs,
            CommandArgs{
                .type = std::move(type), .target = std::move(target), .from = std::move(from)}) {}

}  // namespace sql
