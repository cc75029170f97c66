// The firm's stored functions, procedures and triggers on the server, in the order the
// structure update creates them, and the runs that create them: the whole set, and the
// delete triggers that the archiving programs drop and want back.
//
// The triggers keep what follows from the lines, headers and clients that the program
// writes: stock rows, document headers (made with the first line, removed with the last,
// stamped), receipt dates, the receiving halves of transfers in tran_tsi, import costs and
// delivery rows of a header, and the locations of dealer clients in lpk.
//
// Promises:
// - Each object's definition declares what it does with data: routines that read tables
//   "reads sql data", those that change them "modifies sql data"; only the pure kind tables
//   are "deterministic no sql".
// - install_routines() sends nothing for objects that are current and re-creates those made
//   under other switches (storeproc.h); a refused creation is a failure in the report and the
//   run goes on with the next object.
#pragma once

#include <string>
#include <vector>

#include "data/sql/routines/routine_bodies.h"
#include "data/sql/routines/storeproc.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

struct StoredDefinition {
  std::string name;    // the name pcode() knows
  std::string target;  // the definition storeproc() takes
};

// Every function and procedure, then every trigger, in creation order.
const std::vector<StoredDefinition>& server_routines();
const std::vector<StoredDefinition>& server_triggers();

struct InstallReport {
  int created = 0;
  int replaced = 0;
  int current = 0;
  std::vector<rt::Error> failures;  // one per refused object, naming it
  std::string log;                  // one storeproc() line per object
  bool ok() const { return failures.empty(); }
};

InstallReport install_routines(rt::odbc::Connection& connection, const RoutineSwitches& sw);

// Creates trdel and tridel (create_trg_trxdel), or ctrdel (create_trg_ctrdel), when missing
// or stale; the first refusal is the error.
rt::Status create_trg_trxdel(rt::odbc::Connection& connection, const RoutineSwitches& sw);
rt::Status create_trg_ctrdel(rt::odbc::Connection& connection, const RoutineSwitches& sw);

}  // namespace sql
