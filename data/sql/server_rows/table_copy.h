// sql::DB: the copy of one open local table (or of its rows that satisfy a condition) into a
// table of the same name on the server. The server table is made from the local structure
// when it is missing; the rows go in multi-row inserts whose values are bound parameters,
// never written into the statement's text.
//
// Promises:
// - Names: the server table is the alias in lower case (the name given, when one is, lower-
//   cased too); columns are the field names in lower case in backquotes. A name that is not a
//   plain name is refused before anything is sent.
// - Types: C and V char(width), N and F decimal(width,decimals), D date, T datetime,
//   I int, L tinyint, M text, Y (currency) DECIMAL(19,4), B (double) DOUBLE, G and W
//   (general, blob) LONGBLOB, Q varbinary(width); another type is refused naming the field. A
//   field of `pk` is "not null" and the primary key; nothing else gets a null clause, default,
//   character set, collation or engine.
// - Groups: an item joins the current insert while the running length (its value text, the
//   field list of "?" markers, plus 3 per item) stays below 7,900; the first item that would
//   reach it starts the next insert. A copy with no rows sends no insert.
// - toserver() stops at the first insert the server refuses: the groups sent before stay on
//   the server, tm2s and tl2s count only them, and the error is the result.
// - tosrv(page) copies the table page by page (record numbers (i-1)*page+1 .. i*page), after
//   dropping the server table when forced and creating it when it is missing; an existing
//   table keeps its rows.
// - tosrvr(folder) writes the rows that satisfy forcl to <folder><alias>.txt as the server's
//   load text (load_text.h) and has the server take it by a local load through the client
//   connection, after dropping the server table when forced; an existing table is emptied
//   first, a missing one created (a failed creation leaves the load to fail and report). The
//   path goes into the statement in quotes: one holding a quote or a control character is
//   refused before anything is sent. It ends with a message box naming the fields and rows
//   loaded, and returns the rows the server took.
// - creatable(): a permanent table named by the alias; a name given that begins with a
//   lower-case letter makes a temporary table of the connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"

namespace sql {

// The server column type of a local field; an error for a type with no server column.
rt::Result<std::string> server_column(const rt::FieldInfo& field);

class DB {
 public:
  // The table open under `alias` in `session`; `fields` limits the copy to those fields
  // (comma list), empty copies them all.
  DB(rt::Session& session, rt::odbc::Connection& connection, std::string alias,
     std::string fields = {});

  std::string forcl = ".t.";  // row condition, evaluated on each row
  std::string pk;             // primary-key fields of the server table, comma list
  std::string keys;           // further key clauses added after the creation ("add key ...")
  std::string pth2s;          // default folder of the text file of tosrvr
  double tm2s = 0;            // seconds of the inserts of the last toserver
  long long tl2s = 0;         // rows inserted by the last toserver

  // The column definitions, comma-separated.
  rt::Result<std::string> schema() const;
  // The server table's name: the alias in lower case.
  std::string server_name() const;

  // Record numbers of the rows that satisfy forcl, in the table's order, within [from, to]
  // (0: no bound).
  rt::Result<std::vector<int32_t>> fill(int32_t from = 0, int32_t to = 0);
  // The insert statements of the rows (each with its parameter values).
  struct Insert {
    std::string sql;
    std::vector<rt::Value> values;  // bound to ?p1, ?p2 ... in order
  };
  rt::Result<std::vector<Insert>> inserts(const std::vector<int32_t>& rows) const;

  rt::Result<bool> exists_on_server();
  rt::Status creatable(std::string_view name = {});
  rt::Status toserver(int32_t from = 0, int32_t to = 0);
  rt::Status tosrv(int32_t page = 2000, bool forced = false);
  // `folder` empty: pth2s (empty: the current folder).
  rt::Result<long long> tosrvr(lib::Messages& messages, std::string_view folder = {},
                               bool forced = false);

  // The insert statements sent by the last toserver (for progress and tests).
  int sent = 0;

 private:
  rt::Result<std::vector<rt::FieldInfo>> copied_fields() const;
  rt::WorkArea* area() const;

  rt::Session& session_;
  rt::odbc::Connection& connection_;
  std::string alias_;
  std::string fields_;
};

}  // namespace sql
