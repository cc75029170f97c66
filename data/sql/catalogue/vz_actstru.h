// VZ_ACTSTRU: one table of the structure catalogue as the catalogue fills it: where the table
// lives, its field list (text and parsed fields with their server column settings), its index
// tags in catalogue order, its server alias, its joins to other tables, whether it is small,
// and the server it goes to (engine, collation, container, database, connection string).
//
// The catalogue owns these objects and gives them out read-only; the server work on one table
// (views, key fields, copying rows) reads them.
#pragma once

#include <string>
#include <vector>

#include "data/sql/data_model/table_def.h"
#include "lib/structures/index_description.h"
#include "lib/structures/structure_description.h"

namespace sql {

// _JOIN: how the table `db` (server alias `sdb`) joins the table `to` (alias `sto`): pairs of
// a column of `db` and the column of `to` it equals. Every name is checked as a name.
struct Join {
  std::string db;
  std::string sdb;
  std::string to;
  std::string sto;
  std::string type = "left";
  std::vector<std::pair<std::string, std::string>> pairs;  // own column, column of `to`

  // Column list items are `own=other` or a name common to both tables, comma-separated.
  // err::kSyntax naming the join when a name or an item is not a plain name.
  static rt::Result<Join> make(std::string_view db, std::string_view sdb, std::string_view to,
                               std::string_view sto, std::string_view columns,
                               std::string_view type = "left");
};

struct VZ_ACTSTRU {
  char folder = 'd';                // 'd' data folder, 'p' firm folder
  std::string table;                // as the catalogue writes it (`FTRAN`, `tran`)
  std::string key;                  // the catalogue key: the upper-case name or the alternative key
  std::string stru;                 // field-list text
  lib::COLL_LIST_FIELD fields;      // parsed, with the server column settings applied
  std::vector<lib::DB_INDEX> tags;  // in catalogue order
  std::vector<Tag> tag_defs;        // the same tags with their descending and unique marks
  std::string shal;                 // server alias, empty for none
  std::vector<Join> joins;          // keyed by `to`, in catalogue order
  bool small = false;               // the remote view always fetches all rows
  Engine engine = Engine::MyISAM;
  bool numbered_in_key = false;  // TableDef::numbered_in_key
  std::string collation;         // always empty: no table takes a collation clause
  // With the SQL back end: the firm's container, database and connection string.
  std::string dbc;
  std::string db;
  std::string cs;
  std::string server;  // "mysql" with the SQL back end, else empty

  const lib::DB_INDEX* tag(std::string_view name) const;  // case ignored
  const Join* join_to(std::string_view to) const;         // case ignored
};

}  // namespace sql
