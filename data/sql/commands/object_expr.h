// Evaluation of an expression on an object, as WITH object ... ENDWITH reads it: a name that
// starts with a point (`.rezult`, `.acinfo[2]`) is a member of the object. Properties are
// read with get_property; an array property's element `.name[r]` / `.name[r, c]` (or with
// parentheses) through call_method(name, {r[, c]}), for a member that is no plain property.
// The points of numbers and of .T. / .F. / .AND. and the like are left alone. The language's
// functions apply as everywhere (`val(.tally) > 0`). An error names the expression.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/object.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace sql {

rt::Result<rt::Value> eval_on(rt::Object& object, std::string_view expression,
                              const rt::Settings& settings = rt::Settings());

// The expression with the point before each member name taken away.
std::string strip_member_points(std::string_view expression);

}  // namespace sql
