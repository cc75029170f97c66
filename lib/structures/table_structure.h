// The structure of a table as it is, read into the description values of
// structure_description.h and index_description.h: one field of an open alias (fld_descr,
// dplaces, field_of), the field list of a table file or alias (GETSTRU) and the fields and
// tags of an alias (DB_STRU).
//
// Promises: what these open to read they close again, and the work area that was selected
// before is selected again; an alias that was already open stays open where it was.
// Failures (no such alias, field or file) are errors that name it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/structures/structure_description.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"

namespace lib {

// dplaces: the decimals of `field` in the alias's field list for types N, B, F and I; 0 for
// other types and for a field that is not found. An empty alias is the current one.
int dplaces(rt::Session& session, std::string_view field, std::string_view alias = {});

// fld_descr: "field T(w.d)": the field as named, its type and width in the alias and the
// decimals dplaces gives.
rt::Result<std::string> fld_descr(rt::Session& session, std::string_view field,
                                  std::string_view alias = {});

// DB_FIELD of a field of an open alias: fld_descr parsed (auto-increment by the name as
// the caller wrote it).
rt::Result<DB_FIELD> field_of(rt::Session& session, std::string_view field,
                              std::string_view alias = {});

// GETSTRU: the field list of a table. With an empty folder the table is an open alias, read
// where it is; otherwise <folder><table>.dbf is opened in a free work area and closed again.
// Every field becomes an item "NAME T(w)", or "NAME T(w.d)" with decimals, of `fields`, and
// "NAME," is appended to `list` (",ARTNR,CANT,").
struct GETSTRU {
  std::string dpath;
  std::string table;
  std::string list = ",";
  COLL_LIST_FIELD fields;
  std::vector<rt::FieldInfo> afields;

  static rt::Result<GETSTRU> read(rt::Session& session, std::string dpath, std::string table);
};

// DB_STRU: the fields and tags of an alias. When the alias is not open, <folder><alias> is
// opened under that alias and closed at the end. `flds` holds one DB_FIELD per field, built
// from its four values; `tags` the lower-case tag names with their lower-case key
// expressions, in index order.
struct DB_STRU {
  std::string alias;
  std::string dpath;
  std::vector<rt::FieldInfo> afields;
  COLL_LIST_FIELD flds;
  std::vector<std::pair<std::string, std::string>> tags;

  static rt::Result<DB_STRU> read(rt::Session& session, std::string alias, std::string dpath = {});
};

}  // namespace lib
