// Rows moved between the selected cursor and an array: apfaa appends one record per array
// row, cpytoaa writes the records into the array rows. Columns and fields pair in order
// (memo fields included); a one-dimensional array counts as one row. The selected work area
// stays selected and cpytoaa leaves the record pointer where it was.
#pragma once

#include "runtime/session/session.h"
#include "runtime/value/array.h"

namespace lib {

// apfaa: one record per array row appended to the selected cursor (buffered when it
// buffers); columns beyond the last field are ignored, fields beyond the last column stay
// blank. An element whose type does not suit its field is an error naming the row and the
// field; the rows before it stay appended.
rt::Status apfaa(rt::Session& session, const rt::Array& rows);

// cpytoaa: each record of the selected cursor, from its first in the current order and
// filter, into the array row of the same position. The array is not grown: records beyond
// its rows and fields beyond its columns are left out.
rt::Status cpytoaa(rt::Session& session, rt::Array& rows);

}  // namespace lib
