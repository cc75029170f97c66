// The cursor a server result becomes: one field per result column, typed as the column maps
// (odbc/column_types.h), in a session cursor of the given alias (replacing a cursor of that
// alias), writable and indexable like any CREATE CURSOR one.
//
// Field names follow the platform's rules for a cursor field: characters other than letters,
// digits and "_" become "_", a name starting with a digit gets a leading "_", an empty name
// is "exp", and names are cut to the table's ten characters, a repeated name ending in a
// number instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/structure.h"
#include "runtime/odbc/result_set.h"
#include "runtime/session/session.h"

namespace rt::remote {

// The field specifications of a result's columns, in column order.
std::vector<dbf::FieldSpec> cursor_fields(const std::vector<odbc::Column>& columns);

// A new empty cursor for `columns`, selected.
Result<WorkArea*> create_result_cursor(Session& session, std::string_view alias,
                                       const std::vector<odbc::Column>& columns);

// Appends rows[first..] of `rows` to the area's table (not through its buffer: the rows are
// what the server holds; in one write when the table takes them so, dbf::Table::append_all)
// and returns the record number of the first one appended. A value the table refuses appends
// none of them.
Result<uint32_t> append_rows(WorkArea& area, const odbc::ResultSet& rows, size_t first = 0);

}  // namespace rt::remote
