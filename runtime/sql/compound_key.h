// rt::sql::CompoundKey: an index key read as a concatenation of components, so that the local
// SQL engine can look rows up by equality on the leading ones. The firm's tables are indexed
// by such keys (the document key fetr+fldo+STR(nrdo,7)+STR(No,4), the stock key
// STR(artnr,8)+tl+STR(lp,5)+STR(prun,14,4), STR(codi,5)+DTOS(data), UPPE(cath), ...).
//
// A component is one column, bare (a C column) or in one of the conversions those keys use:
// STR(n[, w[, d]]) of a number, DTOS(d) of a date, UPPER(t) and LEFT(t, n) of a C column.
// Any other text (another function, an operator, a literal, a name that is no column) is not
// read as a compound key; a key that is one bare column alone is left to the single-column
// lookups.
//
// prefix() builds the key's leading characters from values for the first k components by
// evaluating each component with its column bound to the value (the same evaluator that
// builds the index, so STR rounds and DTOS blanks as the keys do). A text value to match
// exactly is taken at its column's width (cut or padded with blanks); a text matched by the
// = rule (the column begins with the value) ends the prefix unless it fills its column. Rows
// whose key begins with the prefix then hold every row that matches, and maybe others: the
// caller re-checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/sql/column_type.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::sql {

struct KeyComponent {
  int column = -1;  // the source column the component reads
  ColumnType type;  // that column's type
  int width = 0;    // characters the component gives the key
  Expression expr;
  bool bare = false;  // a C column by itself: its text is its key, without evaluating expr
  // STR(n[, w[, d]]): its width and decimals, to convert a number without evaluating expr.
  bool str = false;
  int str_width = 10, str_decimals = 0;
};

// The value one leading component is looked up with.
struct KeyMatch {
  Value value;
  bool prefix = false;  // a text the column begins with (the = rule), else an exact value
};

class CompoundKey {
 public:
  // nullopt when `key` is not such a concatenation over `columns` (names compared without
  // case).
  static std::optional<CompoundKey> parse(std::string_view key, const std::vector<Column>& columns);

  const std::vector<KeyComponent>& components() const { return components_; }

  // The key's leading characters for `leading` (at most one per component, in key order);
  // nullopt when a value cannot be converted as its component converts it, or the prefix
  // comes out empty (the caller then reads every row).
  std::optional<std::string> prefix(const std::vector<KeyMatch>& leading,
                                    const Settings& settings) const;
  // The first leading value that ends the prefix before the values after it (a text shorter
  // than its column, matched by the = rule), when values follow it; nullopt otherwise. A
  // lookup then takes each value of that column that begins with it in turn, and builds the
  // whole prefix for each.
  std::optional<size_t> begun_only(const std::vector<KeyMatch>& leading) const;
  // What component i gives the key for the column's value v; nullopt when it gives no text.
  std::optional<std::string> component_text(size_t i, const Value& v,
                                            const Settings& settings) const;

 private:
  std::vector<KeyComponent> components_;
};

}  // namespace rt::sql
