// Conversion of rt::Value to and from SQLite values, following the representation column_type.h
// lays down (exact decimals as canonical text, dates as day numbers, ...). A SQLite value is
// read back by the platform type the translator derived for it, never guessed from storage,
// except for type 'U' (a function whose result type only its values tell).
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "runtime/sql/column_type.h"
#include "runtime/value/value.h"

namespace rt::sql {

// "12.5", "-3", "0": the text two equal decimals share.
std::string canonical_decimal(const Decimal& d);
// The same text written into `out`, which holds kCanonicalDecimalSize characters; its length.
// Every number crossing into SQLite goes through it, so it makes no string of its own.
inline constexpr size_t kCanonicalDecimalSize = 48;
size_t canonical_decimal_into(const Decimal& d, char* out);
// The order of two canonical texts (-1, 0, 1) as the numbers they write, told from their
// digits alone; nullopt when either is not a canonical text.
std::optional<int> compare_canonical_decimals(std::string_view a, std::string_view b);

void bind_value(sqlite3_stmt* stmt, int index, const Value& v);
void result_value(sqlite3_context* ctx, const Value& v);
// A decimal's result: its canonical text, handed over with its end marked.
void result_decimal(sqlite3_context* ctx, const Decimal& d);
// A function's or a column's text result. SQLite ends a text it was given by its length only
// when something reads it as text, and then reallocates it each time: a text without a zero
// byte goes over with its end marked, so that every later read takes it in place.
void result_text(sqlite3_context* ctx, std::string_view s);

// The value of a SQLite value read as platform type `type` ('U': by storage class).
Value read_value(sqlite3_value* v, char type);
Value read_column(sqlite3_stmt* stmt, int column, char type);

// The platform type a value is given to SQLite as, for the type letters of rt_call arguments.
ColumnType type_of(const Value& v);

// v brought to a column's type and width: texts padded or cut, numbers rounded to the
// decimals, integers and logicals as stored. A null stays a null of that type.
Value fit_to(const Value& v, const ColumnType& t);
// Whether fit_to would give v back as it is (a text of the width, a number of the decimals, a
// value of another kind than the column's, ...).
bool fits(const Value& v, const ColumnType& t);
// The same in place: a value that fits already is left as it is, without a copy.
void fit_in_place(Value& v, const ColumnType& t);

// The blank value of a column (what a new row holds in a column the INSERT does not name).
Value blank_of(const ColumnType& t);

}  // namespace rt::sql
