// One field's value as text in a COPY TO / APPEND FROM file, and back.
//
// Writing (to_text): texts lose their trailing blanks; numbers are plain, with the column's
// decimals for N/F/B ("5.00"), four for Y, none for I, and SET POINT as their point; dates are
// yyyymmdd and date-times yyyymmddhhmmss (empty ones give ""); logicals are T or F; nulls give "".
// Reading (from_text): blanks around the text are ignored except inside texts; texts longer
// than the column are cut; numbers are read as VAL reads them (SET POINT; anything else 0)
// and taken to the column's decimals (an I value outside 32 bits, or one with more digits
// than a decimal holds at the column's scale, reads as 0); dates are yyyymmdd or per SET DATE (a
// month-first file is read under SET DATE MDY); date-times yyyymmddhhmmss, yyyymmdd, or per SET
// DATE with the time after; logicals T, t, Y, y are true and anything else false. Nothing here
// fails: what cannot be read becomes the column's blank value, as the platform does.
#pragma once

#include <string>
#include <string_view>

#include "runtime/textio/text_format.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::textio {

std::string to_text(const Value& v, const Column& c, const Settings& s);
Value from_text(std::string_view text, const Column& c, const Settings& s);

// The column's blank value (empty text, 0 at its scale, empty date, .F.).
Value blank_value(const Column& c);

}  // namespace rt::textio
