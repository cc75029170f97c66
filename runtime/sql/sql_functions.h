// The functions, aggregates and collation that carry the platform's meanings into SQLite,
// registered on one connection:
//   rt_eq(a, b)         text = : a begins with b; with SET ANSI on, equal once padded
//   rt_lt rt_le rt_gt rt_ge(a, b)  text <, <=, >, >= under the same rule: with SET ANSI off
//                       only a's first len(b) bytes count when b is no longer; with ANSI on
//                       the shorter side is padded with blanks
//   rt_in(x, a, ...)    x = a or x = b ... under the same rule
//   rt_contains(a, b)   a $ b (a non-empty a inside b, case-sensitive)
//   rt_like(x, p)       SQL LIKE with % and _, case-sensitive, trailing blanks ignored
//   rt_num(x)           any number as canonical decimal text
//   rt_add rt_sub rt_mul rt_div rt_mod rt_pow rt_neg   exact decimal arithmetic (SET DECIMALS
//                       for divisions); division by zero is an error of the statement
//   rt_dadd(d, n) rt_tadd(t, s) rt_ddiff(a, b) rt_tdiff(a, b) rt_tminus(a, b)
//   rt_cast(x, from, to, width, decimals)
//   rt_call(name, types, args...)  a function of the expression language by name, else one
//                       the resolver knows (application functions registered by name);
//                       `types` holds one type letter per argument
//   rt_sum(x) rt_avg(x) exact aggregates over decimal text (null over no values)
//   rt_last(x, k...)    the x of the row with the greatest keys k (record numbers)
//   rt_concat(x[, sep[, order, 'N'|'C']])  texts of the group joined by sep (","), ordered
//                       by order (by value when marked 'N')
//   collation rt_num    decimal texts ordered by value
// An error of a function (an unknown function, a bad argument) stops the statement; its
// number is kept and read back with last_function_error().
#pragma once

#include <sqlite3.h>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"

namespace rt::sql {

// The settings (and the resolver, when given) must outlive the connection.
Status register_functions(sqlite3* db, const Settings* settings, Resolver* resolver = nullptr);

// rt_eq itself, for the virtual tables that overload it to seek by prefix.
using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
SqlFunction text_equals_function();
// rt_lt, rt_le, rt_gt and rt_ge, which the virtual tables overload to look up a key range.
enum class TextOrder { Lt, Le, Gt, Ge };
SqlFunction text_order_function(TextOrder op);

// The error a registered function raised last on this thread (number and message).
const Error& last_function_error();
void clear_function_error();

}  // namespace rt::sql
