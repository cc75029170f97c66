// Where EDBX finds the long fields of the companion query program's result: its field table
// `flds` (one row per result column: `cod` the query, `name` table.field, `alia` the column's
// name in the result, `type`, `width`, `ord` the place of the column), and the session
// variables `q_cod` (the current query), `e_into` and `_into` (the result alias).
//
// Promises:
// - The table is the open alias `flds` when there is one (its record is put back), else the
//   file given, opened for reading and closed again; the selected area is kept.
// - A missing file, one that does not open, lacks a column or holds a value of another type
//   is an error naming the file (and the column); no field list is half read.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"
#include "ui/grid/layout/layout_helpers.h"

namespace grid {

// The rows of query `q_cod`, ordered by `ord` (rows of the same `ord` in record order).
rt::Result<std::vector<QueryField>> edbx_query_fields(rt::Session& session, int q_cod,
                                                      const std::string& flds_path);

// The result alias: the variable e_into when it holds a non-empty text, else _into; empty
// when neither does.
std::string edbx_result_alias(rt::Resolver& vars);

// The variable q_cod as a whole number; 0 when it is missing or not a number.
int edbx_query_code(rt::Resolver& vars);

}  // namespace grid
