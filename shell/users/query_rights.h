// The query rights `usersqry` of the companion query program's query folder: for every user
// and every query of the query table, whether the user may run it (`ok`: the user's level minus
// 3 not above the query's level). Tags `name` (STR(cod,3) + name), `level` (STR(cod,3) +
// STR(level,1)) and `nc` (name + STR(cod,3)).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/users/kinds_per_user.h"

namespace shell {

// One query of the query table: its code and level.
struct QueryLevel {
  int cod = 0;
  int ulevel = 0;
};

// usersqry(log): makes the table when missing, adds the missing pairs and marks the rows of
// users or queries that are gone; with `log` the counts are shown and the pack is asked for,
// without it the marked rows are packed silently.
rt::Result<SyncCounts> usersqry_sync(rt::Session& session, lib::Messages& messages,
                                     const std::string& users_folder, const std::string& sipath,
                                     const std::vector<QueryLevel>& queries, bool log);

// The bulk edits of the query rights window, on the rows of `usersqry` (the whole table: a key
// range set on the area is cleared; the caller sets again what it shows) whose query is in
// `queries` (query code -> the query's level): Implicit gives `ok` = the user's level minus 3 not
// above the query's level, SetAll and ClearAll give every user the right or take it. Only root
// (`editor_level` 1) makes them: any other level is refused (kFileAccessDenied) and nothing
// is written.
enum class QueryRightsBulk { Implicit, SetAll, ClearAll };
rt::Status usersqry_bulk(rt::WorkArea& usersqry, const std::map<int, int>& queries,
                         QueryRightsBulk what, int editor_level);
// The default rule: may a user of `level` run a query of `query_level`.
inline bool query_default_ok(int level, int query_level) {
  return level >= 1 && level - 3 <= query_level;
}

}  // namespace shell
