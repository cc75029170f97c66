// dclone and sync2srv: a local copy of a server table for the long operations that read or
// rewrite whole tables. dclone makes a local table with the catalogue structure of the table
// and the row-state field yst (blank as read, i inserted, u changed, d deleted), has the
// server write the rows into <TABLE>.csv of its output folder and loads that file. A file
// that does not arrive, or that holds fewer rows than the server exported, is a failure,
// never a silently empty copy. Memo fields, which the export leaves out, are read afterwards
// for the rows whose memos are not empty and set by the table's primary key. sync2srv writes the
// marked rows into <table>_ins/_upd/_del.csv, has the server load them into staging tables and
// applies them by document key; a changed row keeps the memos the server holds for the row of
// the same primary key (a table with memo fields and no primary key is refused, nothing sent).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/sql/catalogue/vz_actstru.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"

namespace sql {

struct CloneOptions {
  int phase = -1;  // /0 prepare, /1 export, /2 load; -1 all in one call
  bool noreind = false;
  bool quiet = false;
  bool nologic = false;
  bool nomemo = false;
  std::string where = "1";  // /where=<condition>;
  char cdeli = '^';         // /cdeli=<c>;
  static rt::Result<CloneOptions> parse(std::string_view text);
};

// The state of a prepared clone, for the later phases.
struct CloneHolder {
  std::string table;  // upper case
  std::string alias, order, path, client_file, statement;
  std::vector<std::string> logicals, load;
  std::vector<std::string> memos, keys;  // memo fields (none with /nomemo), primary-key fields
  long long exported = -1;               // rows the server wrote, -1 unknown
  CloneOptions options;
};

struct CloneEnv {
  SqcmdEnv& sqcmd;
  std::string work_folder;    // where the clone is written, ending with a separator
  std::string client_folder;  // where the client finds the server's export
  std::string server_folder;  // the same folder as the server writes it
  std::function<void(std::string_view)> log = {};  // the log of the console writer
  double wait_seconds = 30;
  const Vztru* catalogue = nullptr;  // the tags of the clone unless /noreind; none without
};

// dclone(table, alias, order, options, holder): the clone of catalogue entry `table` open
// under `alias`; false when the export failed (the server's error was shown), an error when
// the file did not come or came short (the clone stays empty and the error names the file).
rt::Result<bool> dclone(CloneEnv& env, const VZ_ACTSTRU& table, std::string_view alias,
                        std::string_view order, std::string_view options, CloneHolder& holder);

// sync2srv: the open clone `alias` (the server table's name) sent back. The batch logs in
// order (three loads and the apply); appended to the log with the outline of the run.
rt::Result<std::vector<std::string>> sync2srv(CloneEnv& env, std::string_view alias,
                                              std::string_view options = {});

}  // namespace sql
