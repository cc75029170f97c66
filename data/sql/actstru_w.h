// actstru_w: the structure update of the firm's tables, run as a command (the restore runs it
// after unpacking an archive). Every table of the run's own structure catalogue is checked
// locally (lib/actstru.h: added, widened and dropped fields, asking before what can lose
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
// - dosprocs, dosviews, dochkdbc2: the stored routines and triggers, the server views and
//   the second view check, through the caller's hooks (nothing without one).
// Afterwards the server column NO of tran_tsi becomes INT(4) NOT NULL, and the whole log is
// appended to actstru_w.log.txt in the data folder.
#pragma once

#include <functional>
#include <string>

#include "data/sql/sqs.h"
#include "data/sql/vztru.h"
#include "runtime/session/session.h"
#include "ui/messages/messages.h"

namespace sql {

struct ActstruWSwitches {
  bool dotot = true;  // kept for the form; the local check always runs
  bool doddb = true;
  bool dochkdb = true;
  bool doddbc = true;
  bool dochkdbc = true;
  bool dois = true;
  bool dosprocs = true;
  bool dosviews = true;
  bool dochkdbc2 = true;
};

struct ActstruWEnv {
  rt::Session& session;  // its settings and outer resolver serve every table's session
  ui::Messages& messages;
  SQS* sqs = nullptr;      // the server object; null on local tables
  const Vztru& catalogue;  // the run's own catalogue
  std::string dpath;       // data folder, with its trailing separator
  std::string ppath;       // firm folder (the tables of folder 'p')
  bool extended = false;   // the settings object's extended mode: no row copy
  std::function<void(std::string& log)> sprocs = {};   // stored routines and triggers
  std::function<void(std::string& log)> sviews = {};   // server views
  std::function<void(std::string& log)> chkdbc2 = {};  // second view check
};

struct ActstruWResult {
  std::string log;    // what was appended to actstru_w.log.txt
  std::string chkdb;  // the database status word (server only)
};

ActstruWResult actstru_w(const ActstruWEnv& env, const ActstruWSwitches& switches = {});

}  // namespace sql
