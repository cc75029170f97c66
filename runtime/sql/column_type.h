// The platform's type of a table column or a result column: type letter, width and decimals.
// A result column whose width the statement does not fix (ALLTRIM(name), TRANSFORM(x), an
// application function) is marked from_data: the executor takes the widest value (for N the
// most decimals too) once the rows are in, as the platform does.
//
// How each type travels inside SQLite (the translator writes SQL for this, the function
// bridge and the virtual tables keep to it):
//   C M V     TEXT, the bytes as stored (fixed-width C values keep their trailing blanks)
//   N F Y     TEXT, the exact decimal in canonical form: no trailing fractional zeros, no
//             point when integral ("12.5", "-3", "0"), so that equal numbers are equal texts;
//             order comes from the rt_num collation
//   I         INTEGER            B  REAL
//   D         INTEGER, the Julian day number (0 the empty date)
//   T         INTEGER, Julian day * 86 400 000 + milliseconds of the day (0 the empty value)
//   L         INTEGER 0 or 1
//   null      NULL
#pragma once

#include <string>

namespace rt::sql {

struct ColumnType {
  char type = 'U';  // 'U': known only from the values
  int width = 0;
  int decimals = 0;
  bool from_data = false;

  static ColumnType of(char t, int w = 0, int d = 0) { return {t, w, d, false}; }
  bool is_text() const { return type == 'C' || type == 'M' || type == 'V'; }
  bool is_decimal() const { return type == 'N' || type == 'F' || type == 'Y'; }
  bool is_number() const { return is_decimal() || type == 'I' || type == 'B'; }
  bool operator==(const ColumnType&) const = default;
};

struct Column {
  std::string name;
  ColumnType type;
};

}  // namespace rt::sql
