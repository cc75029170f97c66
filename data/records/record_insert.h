// ifm: appends one record to a local table from the memory variables that bear the names of
// its fields (a field without a variable stays blank), the platform's APPEND FROM MEMVAR.
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"

namespace data {

// The number of records appended (1). `vars`: the running context's variables. A variable of
// another type than its field is an error naming both, and nothing is appended.
rt::Result<int> ifm(rt::Session& session, std::string_view alias, rt::Resolver& vars);

// Whether a new record of the area's table takes `values`: every name a field of it, every
// value of a type and size that field holds. Run before a row is appended, so that a refused
// value leaves no blank record behind. The error names the table and the field.
rt::Status check_new_record(rt::WorkArea& area, const rt::NameValues& values);

// Appends one record holding `values` in a single write of the whole record, so that a process
// stopped half-way leaves either no record or the whole one (never a blank record whose key
// fields are empty). Every name must be a field of the table. An area that buffers its rows
// appends a blank and sets the values, as its buffer writes them together.
rt::Status append_whole(rt::WorkArea& area, const rt::NameValues& values);

}  // namespace data
