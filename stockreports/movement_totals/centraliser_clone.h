// The centraliser on a large server firm: above 100000 lines, and when the structure update's
// clone mode is "csv" (in any case), the five tables it reads (stoc, tran, tran_tsi, fisdoc
// without its memos, kstoc) are copied into local tables of a work folder and the figures are
// read from those copies; in lower case the copies go as one batch through the clone list,
// otherwise table by table. The time they took is appended to the log: " -> " and the date and
// time at the start, then an empty line, "   tt=" + a tab + the seconds + " sec", "  -<" and an
// empty line. Copies never go back to the server, so the period close and open are off.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/date.h"

namespace stock {

inline constexpr long long kCloneAbove = 100000;
inline constexpr std::string_view kLogHint = "[ctrl+o]: open log";

// The number of lines of tran on the server.
rt::Result<long long> server_lines(rt::odbc::Connection& connection);
// Whether the copies are made: above kCloneAbove lines and the clone mode "csv".
bool clone_wanted(long long lines, std::string_view dclone);

struct CentraliserClone {
  sql::SqcmdEnv& env;
  const sql::Vztru& catalogue;
  std::string dclone;         // the clone mode as the settings hold it
  std::string work_folder;    // where the local copies are made, with its separator
  std::string client_folder;  // where the station finds the server's exports
  std::string server_folder;  // the same folder as the server writes it
  std::string log_path;       // total_log.txt
  std::function<rt::DateTime()> now = {};
  std::function<double()> seconds = {};
};

// Makes the five copies in work_folder (tran_tsi as tran_tsi.dbf) and logs the time taken; the
// copies are left closed.
rt::Status clone_centraliser_tables(CentraliserClone& c);

}  // namespace stock
