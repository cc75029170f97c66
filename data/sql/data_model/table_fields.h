// The fields and tags of one table of the data model as the firm has them, in the shapes the
// structure work reads: its field-list text parsed into field descriptions with the server
// column settings applied (nullable, default, server type, case-sensitive, not updatable),
// and its tags as tag descriptions split into key columns.
//
// A column setting that names no field of the table, a table whose field list does not
// parse, and a key macro that is not known are errors naming the table.
#pragma once

#include <vector>

#include "data/sql/data_model/table_def.h"
#include "lib/structures/index_description.h"
#include "lib/structures/structure_description.h"
#include "runtime/cdx/table_indexes.h"

namespace sql {

rt::Result<lib::COLL_LIST_FIELD> table_fields(const TableDef& table, const Profile& profile);

// The tags as tag descriptions, each with its FOR condition and descending/unique marks
// kept in `tags` alongside (same order).
struct TableTags {
  std::vector<Tag> tags;
  std::vector<lib::DB_INDEX> indexes;
};
rt::Result<TableTags> table_tags(const TableDef& table, const Profile& profile,
                                 const MacroLookup& macros);

// The local index tag of a tag: its name, key, FOR condition, descending and unique marks.
rt::cdx::TagSpec tag_spec(const Tag& tag);

}  // namespace sql
