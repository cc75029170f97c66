// actstru_w: the structure update of the firm's tables, run as a command (the restore runs it
// after unpacking an archive). Every table of the run's own structure catalogue is checked
// locally (lib/structures/actstru.h: added, widened and dropped fields, asking before what can lose
// data; "Schimb tot?" after a table that needed changes, and a yes stops the asking); with
// the SQL back end each table is then brought to the server in catalogue order (c2sq.h),
// each in a data session of its own with its local table open as "_<table>".
//
// Server half, under the switches of the run:
// - doddb: the server database is dropped and created again when the user agrees
//   (SQS::chkdb); its status word is kept, "upd" when the database was kept.
// - doddbc: the local container vz.dbc (with its memo and index) is deleted first; either
//   way it then holds the named connection cn1 of the firm's database, its password masked
//   (the views run on the server object's own connection and never read it).
// - dochkdb / dochkdbc / dois: create or align the server tables, make the views, copy the
//   rows; with dois the local tran_tsi is first written from the tran rows of the kinds tsi,
//   tri and tsb, the kind cut to two letters.
// - dosprocs: the stored functions, procedures and triggers (server_routines.h); objects
//   that are current are not sent again. dosviews: the views myip and ipk and the table
//   sessions. dochkdbc2: the five order views of the container (order_views.h), or the
//   caller's hook in their place.
//
// Promises beyond the steps:
// - The database is dropped only while this station holds the network mark of the data
//   folder (no other workstation works in the firm); without the mark it is kept ("upd").
// - Copied rows never move stock or make headers twice: they reach a new database before the
//   triggers exist, and into a kept database the firm's triggers are dropped for the copy and
//   created again after it (also when dosprocs is off).
// - cn1 keeps the firm's password sealed by the caller's sealer, never in the clear (masked
//   when there is none).
// - With no choice on (the choice window left with "Renunta") nothing changes on the server
//   and no log is written.
// - The local check runs on local tables, and on the server back end in extended mode with
//   the copy on; the result's `ok` is false when one of its tables was refused a change.
//
// The log: a header (a blank line, an empty line, " <date> <time> [<user>] pe
// <station>\<account>", " -> " with 49 hyphens and a blank), one line per local check
// (a blank and its report), four blanks and each table's server report, the blocks
// "  STOREPROCS: ->" ... "  STOREPROCS: -<" and "  STOREVIEWS: ->" ... "  STOREVIEWS: -<"
// and, on the server, "-<". Lines end with CR LF; the file receives the text and one more line
// end. A run that did something then asks about the older variant's format (see the env).
#pragma once

#include <functional>
#include <string>

#include "data/network/network_status.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/routine_bodies.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace sql {

struct ActstruWSwitches {
  bool dotot = true;
  bool doddb = true;
  bool dochkdb = true;
  bool doddbc = true;
  bool dochkdbc = true;
  bool dois = true;
  bool dosprocs = true;
  bool dosviews = true;
  bool dochkdbc2 = true;

  // Whether any of the nine is on.
  bool any() const;
};

struct ActstruWEnv {
  rt::Session& session;  // its settings and outer resolver serve every table's session
  lib::Messages& messages;
  SQS* sqs = nullptr;                         // the server object; null on local tables
  const Vztru& catalogue;                     // the run's own catalogue
  std::string dpath;                          // data folder, with its trailing separator
  std::string ppath;                          // firm folder (the tables of folder 'p')
  bool extended = false;                      // the settings object's extended mode: no row copy
  data::NetworkStatus* network = nullptr;     // the mark taken before the database is dropped
  const RoutineSwitches* routines = nullptr;  // the bodies of the stored objects
  std::function<std::string(std::string_view)> seal = {};  // seals the password of cn1
  std::function<void(std::string& log)> chkdbc2 = {};      // in place of the order views
  // Extended mode with the copy (dois), on the server: the local data clean-ups after the
  // local pass, and the bulk transfer after the server pass, whose text the log holds
  // between "-> DOXFER:" and "-<". None: the step is left out.
  std::function<void()> cleanups = {};
  std::function<std::string()> transfer = {};
  // The end of the run: the conversion of the line tables to the older text-mode variant's
  // format (after "Doriti date compatibile cu varianta <older> ?" is answered yes), and the
  // full reindex, which follows the conversion, or runs on local tables alone.
  std::string older = "tarvel";
  std::function<void()> to_older = {};
  std::function<void()> reindex = {};
  // Opens the written log file read only: the selection starts at this run's part (`length`
  // characters, 7) when the file holds earlier runs too, else the file opens at its start
  // (start and length 0).
  std::function<void(const std::string& path, size_t start, size_t length)> open_log = {};
  // The progress of the server pass: its title ("=> MYSQL...", with " (schema only)" in
  // extended mode), the step's text ("[<rows>] [<TABLE>]   <n>/<steps>", the rows empty when
  // the local table did not open), the step and the number of steps; false (Escape) ends the
  // pass, and the stored objects and views chosen are still made.
  std::function<bool(std::string_view title, std::string_view text, int step, int steps)> progress =
      {};
  // The header: who runs it, and when (" <day>.<month>.<year> <h>:<m>:<s>"; empty: now).
  std::string user = {};
  std::string station = {};
  std::string account = {};
  std::string when = {};
};

struct ActstruWResult {
  std::string log;      // what was appended to actstru_w.log.txt (without the last line end)
  std::string chkdb;    // the database status word (server only)
  bool ok = true;       // every local check of the run succeeded
  bool logged = false;  // the log file was written
};

// The connection string with the value of its PWD= or PASSWORD= item replaced by `sealed`
// (a braced value replaced whole).
std::string replace_password(std::string_view cs, std::string_view sealed);

ActstruWResult actstru_w(const ActstruWEnv& env, const ActstruWSwitches& switches = {});

}  // namespace sql
