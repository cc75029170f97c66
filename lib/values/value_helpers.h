// Value helpers of the procedure library: emptiness, the system's equality of values, price
// rounding to a step and the spreading of a quantity over rows.
#pragma once

#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace lib {

// Empty or null.
bool empt1(const rt::Value& v);
// .F. for values of different types; texts equal when exactly equal without their trailing
// blanks; other values by ordinary equality; two nulls give null.
rt::Value eq(const rt::Value& a, const rt::Value& b);
// The value (first rounded to 4 decimals) rounded to the nearest multiple of the step, half
// a step away from zero; a value below one step rounds like any other and negatives round as
// their positives do (-8 with step 5 gives -10). A step of 0 gives the 4-decimal value.
rt::Decimal eroun(const rt::Decimal& value, const rt::Decimal& step);
// The share of `total` that row `row` of `rows` takes, visited in order, `distributed`
// being the running sum the caller keeps: row 1 resets it; rows before the last take the
// smaller of their stock and what is left; the last row takes what is left.
rt::Decimal distr_cant(const rt::Decimal& total, int row, int rows, const rt::Decimal& stock,
                       rt::Decimal& distributed);

}  // namespace lib
