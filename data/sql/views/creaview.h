// creaview: a remote view of the firm's database container made once, by name, over a query
// and a named connection, with the fields the server keeps as tinyint flags typed logical
// so that the view's cursor reads them as logical values, not numbers.
//
// Promises:
// - A view of that name already in the container (any case) is left exactly as it is and
//   nothing is written: callers may ask for their view at every start.
// - The view and connection names and every logical field name are checked as plain names
//   before anything is written; a name that is not one is an err::kSyntax error naming it.
// - Logical fields: a text that starts with an upper-case letter names a catalogue table,
//   whose `L` fields are taken; any other text is a comma list of field names.
// - When the caller gives the columns of the query (as the server describes them), the view
//   holds every one with its type, the logical fields turned to `L`; a logical field of the
//   list that the query lacks is an error, one of a catalogue table is passed over. Without
//   columns the view holds the logical fields alone, typed `L`.
// - The view is added in place: every other object of the container stays as it was. A
//   missing container file is created holding the view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/result_set.h"

namespace sql {

// The type text a view stores for a column: "C(10)", "N(14,4)", "Q(16)", else the letter.
std::string view_type_text(const rt::odbc::Column& column);

// clogicals: the names of the `L` fields of a catalogue table, in field order.
std::vector<std::string> clogicals(const VZ_ACTSTRU& table);

struct ViewSpec {
  std::string_view view = {};
  std::string_view connection = "cn1";
  std::string_view sql = {};
  std::string_view logicals = {};              // catalogue table or comma list of fields
  std::vector<rt::odbc::Column> columns = {};  // the query's columns; empty when not known
};

// True when the view was added, false when one of that name was kept. `catalogue` may be
// null when `logicals` is a field list; a catalogue table it does not hold is an error
// (err::kFileNotFound naming the table).
rt::Result<bool> creaview(const std::string& dbc_path, const ViewSpec& spec,
                          const Vztru* catalogue = nullptr);

// The columns of a query as the server describes them: the query runs once with every
// parameter bound as null (a view's `?dcualldata or (...)` then selects no rows) and no row
// is read. The server's error when the query does not run.
rt::Result<std::vector<rt::odbc::Column>> query_columns(rt::odbc::Connection& connection,
                                                        std::string_view sql);

// creaview over the server: a view missing from the container gets the columns of its query
// from `connection` (unless the spec gives them), then as above. Nothing is asked of the
// server when the view is there already.
rt::Result<bool> creaview(rt::odbc::Connection& connection, const std::string& dbc_path,
                          ViewSpec spec, const Vztru* catalogue = nullptr);

}  // namespace sql
