// The fill of a schema cursor adapter: a server query's rows brought into a cursor whose
// fields the caller writes as a field list ("err L, sdata D, scodbar C(17)"), column n of the
// result into field n, and the cursor left as a plain cursor of the session (selected).
//
// With `in_place`, a cursor of the session open under the alias with no change pending, no
// order, filter, index or relation of its own and exactly the schema's columns is filled again
// in place: emptied and given the new rows, its file and work area kept
// (a grid over it stays bound). Any other open under the alias is closed first. A fill that
// fails leaves no cursor under the alias either way. Values are
// converted to the field's type where the server's type differs: numbers and numeric texts into
// number fields, numbers (0 false) and texts "1" / "T" / "Y" into logicals, numbers into texts; a
// null goes into a field that takes nulls and leaves any other blank. ?name parameters are bound
// from the session's variables. Returns the rows fetched; an error (the schema's, the server's, or
// a value that does not fit, naming the row and field) leaves no cursor behind.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"

namespace sql {

rt::Result<size_t> schema_fill(rt::Session& session, rt::odbc::Connection& connection,
                               std::string_view alias, std::string_view statement,
                               std::string_view schema, bool in_place = false);

}  // namespace sql
