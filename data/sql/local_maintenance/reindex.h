// reindex: rebuilds every index tag of a firm's local tables. Each table is opened
// exclusively, its old tags are dropped and its tags are created again (ind: fixed per table
// here; the catalogue tables take theirs from the structure catalogue). A table that cannot
// be had exclusively keeps its old index untouched and is reported ("Eroare la <NAME>.DBF",
// waiting for a key); the run goes on with the next one. On the way the transfer marks of the
// line tables are reset, line kinds "ts " of the old transfer form become "tso", and the
// location-key table lpk is built again from its definition (location_keys.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/session/session.h"

namespace sql {

struct ReindexEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;   // data folder, ending with a separator
  std::string ppath;   // firm folder
  std::string stpath;  // structure templates (cslpk.dbf)
  // The key macros of the shell: the expressions (tk, k, k1, ouk, tk_pl, tk_, tkpl_, tk1) and
  // the tag names (tnk, nk, onk, tnk_pl, tnk_, tnkpl_, tnk1: "alp" for nk); a macro missing
  // here stands for its own name.
  std::map<std::string, std::string> keys;
  // The choice of the form: ri_<table> as set, nullopt when the table has no variable.
  std::function<std::optional<int>(std::string_view table)> choice = {};
  std::string variant = {};  // as, ik, ig, ...
  std::string dges = {};     // issue order: "", FIFO or LIFO
  int vfclsd = 0;            // client-balance mode
  bool surubdb = false;
  bool codbarsdb = false;
  bool extended_suppliers = false;  // windowed program with the extended supplier data
  // The catalogue tables (vizite1, fdfc, certx, clivr): their folder ("d" or "p") and tags;
  // nullopt when the catalogue has no entry.
  std::function<std::optional<std::pair<char, std::vector<rt::cdx::TagSpec>>>(std::string_view)>
      catalogue = {};
};

// ind: the tags of `table` (its name matched by its beginning, so fetr_ takes fetr's), in
// their order, with the key macros put in; an unknown table has none.
std::vector<rt::cdx::TagSpec> ind(const ReindexEnv& env, std::string_view table);

// ri: one table reindexed; `folder` 'd' data folder, 'p' firm folder, '?' from the catalogue.
// False when skipped by its choice or when it could not be opened exclusively (reported).
rt::Result<bool> ri(ReindexEnv& env, char folder, std::string_view table);

// reindex(full): the whole firm, or with `full` false the firm-folder tables fetr, tr2c, doc
// and the catalogue tables. All tables are closed at the end.
rt::Status reindex(ReindexEnv& env, bool full);

}  // namespace sql
