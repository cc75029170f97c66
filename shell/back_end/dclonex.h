// shell::Dclonex (`DCLONEX`, with its items `DCLONEI`): the tables to copy from the server into
// local tables through CSV files, prepared one by one and exported together.
//
// addx() prepares one copy: the clone procedure runs with the options plus "/0", which keeps
// the parameters and the server command in the item's holder; an item is keyed by its alias
// (a second addx of an alias replaces the first). outfiles() deletes every "*.csv" of the
// first item's import folder, then runs each item's export in order and writes the log:
//   an item without a server command: " " + alias.csv padded on the left to 15 + tab + " - "
//   an exported one: " > " + alias.csv + tab + seconds + " sec"
//   then the count + " files" + two tabs + the total seconds + " sec", and "Total:" + tab +
//   the import folder's size in megabytes (bytes / 1048576, 2 decimals) + " Mb" (nothing for
//   a folder whose size cannot be read). Seconds are written with 3 decimals.
// The callers then read each CSV into its local table through the clone procedure with "/2"
// and the item. An export that fails stops outfiles() with its error; the log keeps what ran.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/server_rows/server_clone.h"
#include "runtime/base/error.h"

namespace shell {

struct Dclonei {
  std::string table, alias, order;
  std::string work_folder, import_folder, import_folder2;
  std::string options;
  sql::CloneHolder holder;
  double t1 = 0, t2 = 0, seco1 = 0;  // export start, end and seconds
};

class Dclonex {
 public:
  // Runs the clone procedure for an item with the given options ("/0" prepare, "/1" export).
  using Clone = std::function<rt::Result<bool>(Dclonei& item, const std::string& options)>;
  // Seconds since some start (SECONDS()).
  using Clock = std::function<double()>;

  Dclonex(Clone clone, std::function<void(const std::string&)> log, Clock clock = {});

  // The clone procedure of the server back end over `env` and the catalogue: each item's
  // folders become the clone's work, client and server folders.
  static Clone server(sql::SqcmdEnv& env, const sql::Vztru& catalogue,
                      std::function<void(std::string_view)> clone_log = {});

  rt::Status addx(std::string table, std::string alias, std::string order, std::string work_folder,
                  std::string import_folder, std::string import_folder2, std::string options);
  rt::Status outfiles();

  const std::vector<std::unique_ptr<Dclonei>>& items() const { return items_; }
  Dclonei* item(std::string_view alias);
  double tout = 0;  // seconds of the last outfiles()

 private:
  Clone clone_;
  std::function<void(const std::string&)> log_;
  Clock clock_;
  std::vector<std::unique_ptr<Dclonei>> items_;
};

}  // namespace shell
