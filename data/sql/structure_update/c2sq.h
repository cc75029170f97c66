// sql::ServerTable: the server half of one table of the structure catalogue (VZ_ACTSTRU). It
// brings the table to the server (c2sq): creates the server table with its keys, or aligns
// an existing one with the catalogue's columns (sactstru1), makes the table's remote view in
// the firm's container (chkdbc) and copies the local rows into it, writing what it did into
// the table's log (clog) for the structure update to collect.
//
// Log lines (joined by CR LF):
//   "  -> 12.TRAN [3]:  crea table ."   the position, the table, the local rows ("-" when
//                                        the local table is not open) and the outcome, or the
//                                        server's error text instead of "crea table ."
//   "0.052:   +ix [ffn] ."              a key added, the seconds since the run's start (or
//                                        "FAIL" and the error)
//   "-ix [No]"                          on MyISAM the auto-increment column's own key dropped,
//                                        so that it numbers within the rest of the primary key;
//                                        on InnoDB (a table numbered within its key) the unique
//                                        key made a plain one: the copy and the server's
//                                        trigger give the number, MAX+1 within the key
//   "     engine InnoDB ."              an existing table the catalogue has on InnoDB moved
//                                        there (ALTER TABLE ... ENGINE=InnoDB)
//   "->  7.CLI" "     stru ok."         an existing table that had nothing to change, or
//                                        "           actstru ok." after its alteration
//   "0.310: 3 records added (0.021 sec)" the rows copied, or the error text
//   "     -<"                           the end of the table's log
//
// Server errors of create, alter and key statements go into the log and do not stop the
// run; a failing view definition is shown in a message box. Every name reaches a statement
// only after a name check; values travel as bound parameters.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/sql/catalogue/vz_actstru.h"
#include "data/sql/commands/ocmds.h"
#include "data/sql/views/firm_views.h"

namespace sql {

// The structure update's switches and state for one run.
struct C2sqRun {
  bool dochkdb = true;     // check (create or align) the server tables
  bool dochkdbc = true;    // check the views
  bool dois = true;        // copy the local rows
  bool extended = false;   // the settings object's extended mode: no row copy
  std::string chkdb = {};  // the database state: kChkdbKept ("upd") when it was kept
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

class ServerTable {
 public:
  // The session of `env` holds the local table open as "_<table>" while c2sq runs.
  ServerTable(const VZ_ACTSTRU& table, CommandEnv env, SQS& sqs, FirmViews& views);

  const VZ_ACTSTRU& table() const { return table_; }

  // cpkeys: the columns of every primary tag, in tag order (without the auto-increment
  // ones when asked), joined by commas; built on first use.
  std::string cpkeys(bool no_autoinc = false);
  const std::vector<std::string>& pkeys() const { return pkeys_.value(); }

  // c2sq: the whole bringing of the table to the server under the run's switches; `number`
  // is its position in the run.
  void c2sq(const C2sqRun& run, int number = 0);
  // sactstru1: aligns an existing server table; true when nothing had to change or the
  // change succeeded.
  bool sactstru1(int number);
  // chkdbc: the remote view when it is missing, with its field properties. False when the
  // view could not be made.
  bool chkdbc(const C2sqRun& run);

  const std::string& clog() const { return clog_; }

 private:
  void log(const std::string& line);
  double seconds(const C2sqRun& run) const;
  rt::Result<bool> server_has_table();
  rt::Result<std::vector<std::string>> server_indexes();
  bool add_keys(const C2sqRun& run);
  bool align_engine();
  std::optional<std::string> numbered_column() const;
  void copy_rows(const C2sqRun& run);
  std::string local_alias() const { return "_" + table_.table; }

  const VZ_ACTSTRU& table_;
  CommandEnv env_;
  SQS& sqs_;
  FirmViews& views_;
  std::optional<std::vector<std::string>> pkeys_;
  bool pkeys_ok_ = false;
  std::string clog_;
};

}  // namespace sql
