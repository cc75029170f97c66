// Conversions between the server's text forms (UTF-8 text, "yyyy-mm-dd hh:mm:ss" dates,
// "-123.4500" decimals) and the platform's values. The server's zero dates
// ("0000-00-00", "0000-00-00 00:00:00") are the empty date and date-time, both ways.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace rt::odbc {

// UTF-8 from the server into the cursor's code page, and back. ASCII passes unchanged.
std::string from_server_text(std::string_view utf8, CodePage page);
std::string to_server_text(std::string_view bytes, CodePage page);

// "-123.4500" keeps its four decimals (decimals past Decimal::kMaxScale are rounded half
// away from zero); nullopt for anything that is not a plain decimal or does not fit.
std::optional<Decimal> parse_server_decimal(std::string_view text);
// nullopt for text that is not a date; the zero date gives the empty date.
std::optional<Date> parse_server_date(std::string_view text);
// "yyyy-mm-dd[ hh:mm:ss[.ffffff]]"; fractions are kept to the millisecond.
std::optional<DateTime> parse_server_datetime(std::string_view text);

// The forms parameters are sent in; the empty date gives the zero date.
std::string server_date_text(Date d);
std::string server_datetime_text(DateTime t);

}  // namespace rt::odbc
