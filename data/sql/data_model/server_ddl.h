// The server table of one table of the data model: a CREATE TABLE statement with every
// column, its primary key and one key per other tag, in the table's engine.
//
// Columns: C char(w), N decimal(w,d), D date, T datetime, L tinyint(1), M text, I int(w), or
// the column's own server type; case-sensitive texts are binary; every column is not null
// unless the table says it accepts nulls; logical columns default to b'0', others to the
// table's server default when it has one. An auto-increment column is the primary key when
// it alone makes it (its primary tag, or its column setting says so); otherwise it is
// numbered across the table with a unique key of its own on InnoDB, and within the rest of
// the primary key on MyISAM.
// Keys: the first primary tag gives PRIMARY KEY (a later primary tag gives no server key),
// every other tag a KEY (UNIQUE KEY for a unique
// tag) named as the tag, over the tag's key columns (left(field,n) as a prefix of n
// characters). FOR conditions and descending order concern local tables only.
//
// Names are written in backquotes and must be identifiers (catalogue_names.h: a letter or
// underscore, then letters, digits, underscores); a name that is not is an error naming the
// table, never spliced into the statement.
#pragma once

#include <string>

#include "data/sql/data_model/table_def.h"

namespace sql {

rt::Result<std::string> create_table_sql(const TableDef& table, const Profile& profile,
                                         const MacroLookup& macros);

}  // namespace sql
