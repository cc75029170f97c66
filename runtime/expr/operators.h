// The platform's binary operators on values, for the evaluator and for layers that apply the
// same rules outside an expression (SEEK and SET KEY use the text = rule; the local SQL engine
// registers =, ==, # and $ with these semantics).
//
// Numbers: exact decimals, currency when a side is currency, doubles only when a side is a
// double (type B). Texts: + concatenates, - moves the left side's trailing blanks to the end.
// Dates: date + n days, date - n, date - date in days; date-times likewise in seconds.
// Comparisons: byte order of the code page; = on texts follows SET EXACT (text_equals).
// A null on either side gives a null. Mixed types give err::kDataTypeMismatch, division by
// zero err::kDivisionByZero, a result beyond the decimal range or a double that is not
// finite err::kNumericOverflow, a text longer than kMaxTextLength err::kStringTooLong;
// messages name the operator, never the expression (the caller adds that). Nothing throws.
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt {

enum class BinaryOp { Add, Sub, Mul, Div, Mod, Pow, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains };

Result<Value> apply(BinaryOp op, const Value& a, const Value& b, const Settings& settings);
Result<Value> negate(const Value& a);

// a = b on texts: with exact false, a begins with b (an empty b matches anything, trailing
// blanks of b count); with exact true, equal once the shorter is padded with blanks.
bool text_equals(std::string_view a, std::string_view b, bool exact);
// <0, 0, >0 under the same rule: with exact false and b no longer than a, only a's first
// len(b) bytes are compared; otherwise byte order, the shorter padded with blanks when exact.
int text_compare(std::string_view a, std::string_view b, bool exact);

// Compares two values of ordered types (numbers, texts, dates, date-times, logicals) as the
// relational operators do (texts under SET EXACT); MIN, MAX and BETWEEN use it. Nulls are the
// caller's to handle; a mismatch of types is err::kDataTypeMismatch.
Result<int> compare_values(const Value& a, const Value& b, const Settings& settings);

}  // namespace rt
