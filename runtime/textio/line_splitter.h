// Splits one line of a delimited text file into its fields, as APPEND FROM reads them.
//
// A field may be enclosed in the quote character or not (quotes are optional). Inside a
// quoted field the separator is an ordinary character; the field ends at a quote that is
// followed by the separator or the end of the line, so a quote inside a text needs no
// escape ("say "hi" twice" is one field). With `doubled_quotes` (CSV files) a doubled
// quote inside a quoted field stands for one quote. Blanks between a closing quote and
// the separator are skipped. A quote that never closes takes the rest of the line.
// Unquoted fields are returned as they stand. A trailing carriage return is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::textio {

std::vector<std::string> split_line(std::string_view line, char separator, char quote,
                                    bool doubled_quotes = false);

}  // namespace rt::textio
