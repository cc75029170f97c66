// Memory-variable files (SAVE TO / RESTORE FROM) in the platform's .mem layout, so that
// files written by the other programs restore here and ours restore there.
//
// Layout, per variable: a 32-byte header (name in bytes 0..10, NUL-padded and upper case;
// type letter at 11; length as a big-endian number in bytes 13..16; decimals at 17), then
// the data. A name longer than 10 characters is written in the extended form: the type
// letter in lower case and, right after the header, a 16-bit little-endian length and the
// full name. Types and data:
//   C  text + NUL, length = bytes + 1 ('H' for texts of 64 KB and more, same data)
//   N  8-byte IEEE double; length = display width, decimals = the number's scale
//   D  8-byte double holding the Julian day number (0 for the empty date)
//   T  8-byte double, Julian day plus the fraction of the day
//   L  one byte, 0 or 1
//   A  an array: 16-bit rows and columns (0 for one dimension), then each element in row
//      order as a header and data of its own
// The file ends with 0x1A.
//
// Numbers are restored as exact decimals at the scale the file records, not as the binary
// double (1.1 saved with one decimal restores as 1.1). Integer, currency, float and double
// values are saved as N. Values that the format cannot hold (objects, nulls, unknown, arrays
// of more than 65535 rows or columns) are left out of the file.
//
// restore() decodes the whole file before it returns anything: a damaged file (truncated,
// an unknown type letter, an impossible length or array size, no end mark) is an error
// value (err::kMemFileInvalid) naming the file and the offset, and restores nothing.
// RESTORE without ADDITIVE releases the caller's variables first; merge() does either.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/mem/name_pattern.h"
#include "runtime/value/array.h"
#include "runtime/value/value.h"

namespace rt::mem {

struct Variable {
  std::string name;  // restored names are upper case, as the file holds them
  std::variant<Value, Array> content;

  bool is_array() const { return content.index() == 1; }
  const Value& value() const { return std::get<Value>(content); }
  const Array& array() const { return std::get<Array>(content); }
};

// The file image of the selected variables (for SAVE TO MEMO as well as files).
std::string encode(const std::vector<Variable>& vars, const Selection& which = {});
// Decodes an image; `source` names the file or memo in error messages.
Result<std::vector<Variable>> decode(std::string_view image, std::string_view source,
                                     const Selection& which = {});

// SAVE TO path [ALL LIKE p | ALL EXCEPT p]: writes the file whole (replacing it).
Status save(const std::string& path, const std::vector<Variable>& vars,
            const Selection& which = {});
// RESTORE FROM path: the variables of the file that `which` selects, in file order.
Result<std::vector<Variable>> restore(const std::string& path, const Selection& which = {});

// Puts restored variables into `vars`: without `additive` the old ones go first; with it,
// a restored variable replaces one of the same name (case-insensitive) and others stay.
void merge(std::vector<Variable>& vars, std::vector<Variable> restored, bool additive);

}  // namespace rt::mem
