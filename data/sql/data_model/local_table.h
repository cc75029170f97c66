// The local table of one table of the data model: `<folder>/<name in lower case>.dbf` with
// its memo file when it has memos, and every tag of the firm's profile in its structural
// compound index (key expression, FOR condition, descending and unique marks as written).
// Auto-increment columns are numbered by the server only; locally they are plain integers.
//
// The table is created (overwriting a file of that name and dropping the index file of the
// table it replaces), indexed and closed again; on any
// failure the error names the table (and the tag) and the session's selected area is kept.
// A table that cannot be created anew (its file in use) keeps its file and its index.
#pragma once

#include <string>

#include "data/sql/data_model/table_def.h"
#include "runtime/session/session.h"

namespace sql {

// The file name of the local table.
std::string local_file_name(const TableDef& table);

rt::Status create_local_table(rt::Session& session, const TableDef& table, const Profile& profile,
                              const MacroLookup& macros, const std::string& folder);

}  // namespace sql
