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

}  // namespace data
