/*
 * Sends a fixed list of three creation statements to the server in order and appends one log line
 * for each. A refused statement is counted and the loop goes on, so an object that is already
 * there does not keep the later ones from being created.
 */
#include "data/sql/structure_update/server_views.h"

#include <fmt/format.h>

#include <chrono>

#include "runtime/odbc/pass_through.h"

namespace sql {

const std::vector<ServerView>& server_views() {
  // Built on the first call and kept for the run, so the returned reference stays valid.
  static const std::vector<ServerView> list = {
      {"MYIP",
       "CREATE VIEW `myip` AS SELECT SUBSTRING_INDEX(`host`, ':', 1) AS `ip` FROM "
       "information_schema.processlist WHERE `id` = CONNECTION_ID()"},
      {"IPK",
       "CREATE VIEW `ipk` AS SELECT DISTINCT SUBSTRING_INDEX(`host`, ':', 1) AS `ip` FROM "
       "information_schema.processlist"},
      {"SESSIONS",
       "CREATE TABLE `sessions` (`station` CHAR(30), `cont` CHAR(20), `no` INT(4) NOT NULL "
       "AUTO_INCREMENT, `ip` CHAR(50), `descr` CHAR(40), PRIMARY KEY (`no`), UNIQUE KEY `sci` "
       "(`station`, `cont`, `ip`)) ENGINE=MyISAM DEFAULT CHARSET=latin1"},
  };
  return list;
}

int storeviews(rt::odbc::Connection& connection, std::string& log) {
  int refused = 0;
  for (const ServerView& v : server_views()) {
    // Taken anew for each statement, so the logged time is not a running total.
    const auto began = std::chrono::steady_clock::now();
    auto r = rt::odbc::sqlexec(connection, v.statement);
    if (r) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      log += fmt::format("  -{} {:.3f}sec [ok].\r\n", v.name, seconds);
    } else {
      ++refused;
      log += fmt::format("  -{}  ->{} -<\r\n", v.name, r.error().message);
    }
  }
  return refused;
}

}  // namespace sql
