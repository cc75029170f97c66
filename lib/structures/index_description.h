// Index tag descriptions, as plain values: DB_INDEX (one tag: name, expression, FOR
// condition, primary mark) and DB_INDEX_FIELD (one column of its key), split from the tag
// expression the data model writes ("left(fetr,2)+fldo+str(nrdo,7)+str(no,4)",
// "uppe(denu) for deal"). The server command objects turn them into key column lists.
//
// Splitting: the FOR condition is everything after the first word "for" (any case); a
// wrapping allt(...) is taken off; the rest is split at every "+" outside parentheses
// ("str(a+b,5)" is one part). Each part gives one column: uppe(x) mark C, dtos(x) mark D,
// left(x,n) mark C width n, str(x,...) mark N, a bare field no mark. Function names are
// read in any case and by their first four letters (upper, alltrim), as the expression
// language reads them. A wrapping call is taken off only when its closing parenthesis ends
// the part ("allt(a)+allt(b)" keeps both calls).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lib {

// DB_INDEX_FIELD: one column of a tag's key.
struct DB_INDEX_FIELD {
  std::string name;  // as written in the expression, case kept
  int w = 0;         // width of a left(field,n) part, else 0
  char mark = 0;     // 'C' left( or uppe(, 'N' str(, 'D' dtos(, 0 a bare field
  bool autoinc = false;

  DB_INDEX_FIELD() = default;
  DB_INDEX_FIELD(std::string name, int width, char mark);
};

// DB_INDEX: one tag.
struct DB_INDEX {
  std::string name;                     // tag name
  std::string descr;                    // the expression as given, FOR clause included
  std::string for_;                     // the FOR condition, empty when none
  bool pkey = false;                    // primary tag
  std::vector<DB_INDEX_FIELD> columns;  // in key order, one per column name

  DB_INDEX() = default;
  DB_INDEX(std::string name, std::string expression, bool primary = false);

  // The server key column list: "(" columns ")" joined by commas, a C column with a width
  // written "name(w) " (a prefix key): "(fetr(2) ,fldo,nrdo,no)".
  std::string descr_sql() const;
  const DB_INDEX_FIELD* find(std::string_view column) const;
};

}  // namespace lib
