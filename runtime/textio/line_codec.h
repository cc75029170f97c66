// One row of a table as one line of a COPY TO file, and one line of an APPEND FROM file as
// a row: the codecs under the work-area commands (the commands choose rows, fields and the
// file; these turn values into lines and back). Lines carry no line end: the caller writes
// CR LF after each and splits the file at line ends.
//
// Delimited and CSV lines: fields joined by the separator, texts (C, V) enclosed in the
// quote, other types bare, as field_text.h writes them; CSV doubles quotes inside texts.
// SDF lines: each field at its sdf_width(), texts padded with blanks or cut, numbers
// right-aligned as STR(n, width, decimals) writes them (asterisks when too wide; SET POINT
// as the point), dates
// yyyymmdd, date-times yyyymmddhhmmss, logicals T/F.
// Memo columns are left out of lines and get their blank value when read.
// Reading never fails: missing fields take their column's blank value and surplus fields
// are ignored, as the platform does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/textio/text_format.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::textio {

// The CSV header: the columns' names in lower case, joined by the separator.
std::string header_line(const std::vector<Column>& cols, const Format& f);

// `row` holds one value per column, in the columns' order.
std::string encode_line(const std::vector<Value>& row, const std::vector<Column>& cols,
                        const Format& f, const Settings& s);
std::vector<Value> decode_line(std::string_view line, const std::vector<Column>& cols,
                               const Format& f, const Settings& s);

// Characters a column takes in an SDF line: its width for C, N, F, V; 8 for D, 14 for T,
// 1 for L, 11 for I, 20 for B and Y.
size_t sdf_width(const Column& c);

}  // namespace rt::textio
