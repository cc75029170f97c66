// ENVI: a snapshot of the data session's environment, one DB_STATUS per open alias plus the
// selected one, taken by read(); check() compares the live state with it (order, filter,
// relations, one-to-many list of each alias, and the selected alias), writes the differences
// to its log file and puts them back, asking first when talk is on. Used around operations
// that close and reopen tables under the same alias.
//
// The report has one line per difference: " > item:<TAB>recorded<TAB>=><TAB>live" CR LF
// ("=>" left out for a relation that appeared, "trg+", or vanished, "trg-"), each alias's
// lines under its name. The log file is replaced, never appended, at each check that finds
// differences.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/environment/db_status.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace lib {

class ENVI {
 public:
  std::string selected;  // alias of the selected area when read
  int nra = 0;           // aliases recorded
  // One status per open alias, in area order, keyed by the alias.
  std::vector<std::pair<std::string, std::shared_ptr<DB_STATUS>>> alis;
  std::string clog;              // report of the last check
  bool wrlog = true;             // write the report to logfile
  bool talk = false;             // interactive: say "ENVIRONMENT OK." or ask before repairing
  std::string logfile;           // envi.txt, or envi_<rest>.txt after the name's "envi"
  int datas = 1;                 // kept for callers; not read here
  std::filesystem::path folder;  // where logfile is written (the current folder by default)

  // `name`: the object's name; it decides logfile.
  ENVI(rt::Session& session, lib::Messages& messages, std::string_view name = "envi");

  void read();
  rt::Status check();
  // Empty when the texts are equal; else the report line, also added to `errors` under the
  // key `item` when given.
  static std::string em1(std::string_view item, std::string_view recorded, std::string_view live,
                         Collection* errors = nullptr);
  // Puts one alias back, difference by difference in the order they were found.
  rt::Status repair(DB_STATUS& status);

 private:
  rt::Session& session_;
  lib::Messages& messages_;
};

}  // namespace lib
