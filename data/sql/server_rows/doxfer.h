// doxfer: the bulk transfer of a firm's tables to its database on the server. Every table of
// the structure catalogue, in catalogue order, is exported to a load text in the CSV folder
// (load_text.h) and loaded on the run's server connection by a local load; the log table
// acstrux of the data folder keeps each table's state, and the run log collects each table's
// report.
//
// Promises:
// - Values arrive as they are: every byte of a text or memo that the loader would read as
//   format (the enclosure "~", backslash, CR, LF, NUL) is escaped, memos go whole with their
//   line breaks as stored, texts in UTF-8 from the connection's code page. An empty date or
//   date-time goes in as NULL where the server column takes nulls, else as the zero date,
//   which the load accepts even when the server's mode forbids it elsewhere.
// - A load never half-replaces a table: the rows go into a new table made like the server
//   table; only when the load succeeded and the new table holds every exported row is it
//   swapped in for the old one by one rename (the old table's triggers are made again on the
//   new one; one that cannot be made fails the table). A failed load leaves the server table and
//   its rows as they were and its report begins with "ERROR".
// - The end of a load is the end of its statement on the connection; no password is ever
//   written to a file or a command line.
// - tran: the receiving halves of transfers (kinds tsi, tri, tsb) are left out and the kinds
//   are cut to their two letters, as the server keeps them. A table's auto-increment field
//   is left out of the export and the load, so the server numbers the rows.
// - acstrux: emptied at the start of every run, then one row per catalogue table (the n-th
//   row is the n-th table) and a total row "~ Total:". Its `status` collects the state codes
//   p, c, P, "-", s, S, "-", ok.
// Not thread-safe; the run holds the caller's thread until its last table is done or
// progress answers false.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"

namespace sql {

// XF: one table of the transfer.
struct XferTable {
  std::string ali;        // the table name, lower case
  std::string aif = "-";  // the auto-increment field, lower case, or "-"
  std::string file;       // the local table's path
  int ii = 0;             // its number in the run (1 ..)
  long long rcc = 0;      // the local record count at the start
  double status = 0;      // 0 waiting, 1 p, 1.5 c, 2 P, 3 s, 4 S, -1 ok
  std::string codes;      // the history of states as acstrux shows it
  long long exported = 0;
  long long loaded = 0;  // rows the server table holds after the load
  double seconds = 0;    // of the load
  bool failed = false;
  std::string log;  // the table's report
};

struct DoxferEnv {
  rt::Session& session;              // its settings serve the sessions of the run
  rt::odbc::Connection& connection;  // the firm's database on the server
  const Vztru& catalogue;
  std::string dpath;       // data folder, with its trailing separator
  std::string ppath;       // firm folder (tables of folder 'p'), trailing separator
  std::string wxpth = {};  // the CSV folder; empty: the data folder
  // Called after every change of a table's state; false stops the run where it is.
  std::function<bool(const XferTable&)> progress = {};
};

struct DoxferResult {
  std::string log;  // the run log: per finished table CR LF, the time, " [<table>.txt]", CR LF
                    // and its report
  std::vector<XferTable> tables;
  bool stopped = false;                  // progress ended the run
  rt::Status status = rt::Status::ok();  // a fault that kept the run from starting
  int failed() const;
};

// crealdbf: acstrux of the data folder ready and empty, with its tags file and rcc, open in
// `session` under "acstrux" ordered by file.
rt::Status crealdbf(rt::Session& session, const std::string& dpath);

// The transfer of one firm.
DoxferResult doxfer(const DoxferEnv& env);

}  // namespace sql
