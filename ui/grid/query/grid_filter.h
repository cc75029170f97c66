// The quick filter of a grid column turned into a condition: an operator of the list below and
// a value, for the field reference `f` the form gives. Three targets:
// - Query: the local engine's SQL (also the server kind "native"); the value is bound as a
//   parameter of the form's statement parts;
// - Server: the MySQL server's SQL, the value bound likewise;
// - Alias: the filter expression of an alias; the value written as a literal of its type.
// A value typed by a user never becomes syntax: it is bound, or a literal whose quotes the
// value cannot close. Inside the patterns "%", "_", "*" and "?" of the value match only
// themselves.
//
// Meanings, the same on every target:
//   =    equal; texts by the platform's prefix rule: the field begins with the value (the
//        server follows the local rule, byte for byte)
//   #    the negation of "="
//   < > <= >=  compared by the target's own order
//   ==   whole values equal (texts: trailing blanks aside, case counts)
//   %%   (texts) the value's words in their order anywhere in the field, case ignored
//   _%   (texts) the field begins with the value, case ignored
//   %_   (texts) the trimmed field ends with the value, case ignored
//   $    (texts) the field contains the value, case counts
//   !Ø   the field is neither empty nor null; =Ø: it is empty or null
// A blank text with "=" or "==" keeps the rows whose field is blank, with "#" the others; a
// 0, an empty date or .F. filters for that value like any other.
//
// check_filter refuses what has no condition: an operator not in the list, a text operator
// on a column of another type, a blank text with an ordering or pattern operator. The texts
// are Romanian and name the operator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

// The operators in the quick filter window's order (UTF-8 texts).
const std::vector<std::string>& filter_operators();
// The list the window offers: without "%%", "_%", "%_" and "$" for a column not of text.
std::vector<std::string> filter_operators_for(bool text_column);
bool is_filter_operator(std::string_view op);
// "!Ø" and "=Ø": they take no value.
bool is_null_operator(std::string_view op);

enum class FilterTarget { Query, Server, Alias };

// Whether a value of this type is text (C, M, V).
bool filter_text_type(const rt::Value& value);

// Ok when the operator and the value make a condition; else the message to show.
rt::Status check_filter(std::string_view op, const rt::Value& value);

// The condition " and <condition> " of field `f` (an expression of the target) for the
// operator and the value. Query and Server bind the value into `parts` (under a name made
// from `hint`); Alias writes literals and leaves `parts` alone. An empty `f` gives empty text.
// `page` lowers the value as the engine's LOWER lowers the field.
rt::Result<std::string> filter_condition(std::string_view f, std::string_view op,
                                         const rt::Value& value, FilterTarget target,
                                         SqlParts& parts, std::string_view hint = "flt",
                                         rt::CodePage page = rt::CodePage::Cp1250);

// The value as a literal of the local expression language ('a'+"'"+'b' for a text holding
// both quotes, {^2026-01-31} for a date, .T., 12.50).
std::string expression_literal(const rt::Value& value);

// The second line of a filtered column's header: for "%%" "%" + the value with every blank
// replaced by "%" + "%", for "_%" the value + "%", for "%_" "%" + the value, else the value.
// The first line is the base caption + " =" for the three patterns, else + " " + operator.
std::string filter_header_value(std::string_view op, std::string_view value_text);
std::string filter_header_first(std::string_view op, std::string_view base_caption);

// isin: the value, lower-cased and between commas, occurs in the list (written in lower case
// with a comma before and after every element).
bool isin(std::string_view value, std::string_view list);
// A comma list as isin reads it: "a,b" and "a,b," become ",a,b,"; a list already written so, or
// an empty one, is kept.
std::string isin_list(std::string_view items);

}  // namespace grid
