// Date helpers of the procedure library. The current date is the computer's; the helpers
// that read it take it as an argument so that callers and tests can fix it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value/date.h"

namespace lib {

// "yyyy-mm-dd": the year without padding, month and day in two digits; "0-00-00" when empty.
std::string toymd(rt::Date d);
// The date of characters 1-4 (year), 6-7 (month), 9-10 (day); the empty date when they name
// no day.
rt::Date ctod1(std::string_view text);
// "yyyymmdd"; blanks for the empty date.
std::string dtoc1(rt::Date d);
// The same month and day n years later (29 February falls to the 28th).
rt::Date goyear(rt::Date d, int n);
// The first and the last day of the month n months from today's.
rt::Date ho01(int n = 0, rt::Date today = rt::Date::today());
rt::Date ho31(int n = 0, rt::Date today = rt::Date::today());

}  // namespace lib
