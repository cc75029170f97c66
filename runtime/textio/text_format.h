// The shapes COPY TO and APPEND FROM use for text files, and the column description the
// codecs need. A Format is one of:
//   DELIMITED [WITH quote] [WITH TAB | WITH CHARACTER sep | WITH BLANK]: one line per row,
//       fields joined by `separator` (',' unless chosen), texts enclosed in `quote` ('"'
//       unless chosen; 0 for none);
//   TYPE CSV: comma-separated with '"' quotes and a header line of field names (written on
//       COPY, skipped on APPEND); a quote inside a text is doubled;
//   SDF: fixed-width fields, no separators (widths from sdf_width()).
// No code-page conversion happens anywhere here: text bytes pass as the table holds them.
#pragma once

#include <algorithm>
#include <string>

#include "runtime/value/decimal.h"

namespace rt::textio {

// One column of the row being written or read, as the table describes it.
struct Column {
  std::string name;
  char type = 'C';  // the DBF field type: C N F I Y B D T L M G W V Q
  int width = 0;
  int decimals = 0;

  // Memo-like columns (M, G, W) take no part in text lines, as on the platform.
  bool in_text() const { return type != 'M' && type != 'G' && type != 'W'; }
  bool is_number() const {
    return type == 'N' || type == 'F' || type == 'I' || type == 'Y' || type == 'B';
  }
  // The decimals a number column is written and read with: none for I, four for Y, its
  // own (0..18) for the others.
  int scale() const {
    if (type == 'I') return 0;
    if (type == 'Y') return 4;
    return std::clamp(decimals, 0, Decimal::kMaxScale);
  }
};

struct Format {
  enum class Kind { Delimited, Csv, Sdf };
  Kind kind = Kind::Delimited;
  char quote = '"';
  char separator = ',';

  static Format delimited(char quote = '"', char separator = ',') {
    return {Kind::Delimited, quote, separator};
  }
  static Format tab(char quote = '"') { return delimited(quote, '\t'); }
  static Format blank(char quote = '"') { return delimited(quote, ' '); }
  static Format csv() { return {Kind::Csv, '"', ','}; }
  static Format sdf() { return {Kind::Sdf, 0, 0}; }

  bool has_header() const { return kind == Kind::Csv; }
};

}  // namespace rt::textio
