// isalv: the copies of a firm's tables in the backup folder, from which the archive is made.
// The list file names the files (one a line, relative to the data folder); a .dbf names a
// table, whose index (.cdx) and memo (.fpt) files come with it. Under the network mark
// "COPIE.SIGURANTA" every listed table is locked in the data folder, then copied: the copies
// are written into a staging folder first and take the places of the copies there before only
// when each holds as many rows as its table, so a failed run leaves the backup folder as it
// was. In fast mode a table whose file has the date and time of its copy is not copied again.
// On the SQL back end the tables come from the server through the caller's fetch (in the
// clone mode as clones), which says whether a table's copy is complete.
//
// A mark that cannot be set or a table that cannot be locked shows "Nu se pot accesa
// fisierele pt salvare " until a key is pressed and gives false; a copy with fewer rows than
// its table gives false (on the SQL back end after "Nu se poate salva <table>", stopping
// there). The work table isalv of the backup folder (file C(15), ext C(3), is L) lists the
// files of the run and which of them were copied.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct CopyEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;                // the data folder, ending with a separator
  NetworkStatus* status = nullptr;  // the network mark; none on a single station
  bool rapid = false;               // fast mode
  // The SQL back end's fetch of `table` (its name without extension) into `folder`: true
  // when the copy holds every row of the server table. None on local tables.
  std::function<rt::Result<bool>(std::string_view table, const std::string& folder)> server = {};
};

// The work table isalv.dbf made in `folder` when it is missing.
rt::Status isalv_table(const std::string& folder);

// isalv: the tables named in `list_file` copied into `folder` (ending with a separator).
rt::Result<bool> isalv(CopyEnv& env, const std::string& list_file, const std::string& folder);

}  // namespace data
