// rt::Array: the platform's memory-variable arrays, one or two dimensions, elements
// addressed from 1. Elements are kept in row order, so element n of a two-dimensional array
// is row (n-1)/cols+1, column (n-1)%cols+1, and redimensioning keeps the elements in that
// order (DIMENSION a[2,3] then DIMENSION a[3,2] keeps all six in sequence). New elements
// are .F. A bad subscript or dimension is an error value (err::kInvalidSubscript); the
// at() forms and the constructor throw it, for callers whose subscripts and sizes are known
// good. An array holds at most kMaxElements elements: a larger size, or one whose product of
// rows and columns overflows, is refused rather than allocated.
//
// The array functions follow the platform's arguments and flags:
//   ascan  ASCAN(a, x, start, count, column, flags): flags 1 ignore case, 2 exact on,
//          4 take flag 2 instead of SET EXACT, 8 return the row instead of the element.
//          Texts compare with the `=` rule (EXACT off: the element begins with x);
//          numbers of any type by value; values of other types never match.
//   asort  ASORT(a, start, count, descending, flags 1 = ignore case): on a two-dimensional
//          array start picks the first row and the column sorted by; whole rows move.
//   ains / adel  insert or delete an element (one dimension), a row, or with by_column a
//          column; the size stays, the last one is lost or a .F. one appears at the end.
//   acopy  ACOPY(src, dst, src_start, count, dst_start): elements in row order; dst grows
//          when it is too small (rows are added to a two-dimensional one).
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"

namespace rt {

struct Settings;

class Array {
 public:
  // 2^24: far more than any array the application fills, and few enough to allocate.
  static constexpr size_t kMaxElements = size_t{1} << 24;

  // DIMENSION a[rows] with cols 0, or a[rows, cols]; zero rows is taken as one. Sizes from
  // outside go through dimension(), which refuses what this constructor would throw on.
  explicit Array(size_t rows = 1, size_t cols = 0);

  size_t rows() const { return rows_; }
  size_t cols() const { return cols_; }  // 0 for one dimension
  bool two_dimensional() const { return cols_ != 0; }
  size_t size() const { return elements_.size(); }
  // ALEN(a, which): 0 elements, 1 rows, 2 columns (0 for one dimension).
  size_t alen(int which = 0) const;

  Result<Value> get(size_t n) const;
  Result<Value> get(size_t row, size_t col) const;
  Status set(size_t n, Value v);
  Status set(size_t row, size_t col, Value v);
  const Value& at(size_t n) const;
  Value& at(size_t n);
  const Value& at(size_t row, size_t col) const;
  Value& at(size_t row, size_t col);

  // DIMENSION on an existing array: row order kept, the surplus dropped, new ones .F.
  Status dimension(size_t rows, size_t cols = 0);
  // AELEMENT(a, row, col) and ASUBSCRIPT(a, n, which: 1 row, 2 column).
  Result<size_t> element(size_t row, size_t col) const;
  Result<size_t> subscript(size_t n, int which) const;

  const std::vector<Value>& elements() const { return elements_; }

 private:
  friend Status asort(Array&, size_t, long, bool, int, CodePage);
  friend Status ains(Array&, size_t, bool);
  friend Status adel(Array&, size_t, bool);
  friend Result<size_t> acopy(const Array&, Array&, size_t, long, size_t);

  Result<size_t> index(size_t row, size_t col) const;

  size_t rows_ = 1;
  size_t cols_ = 0;
  std::vector<Value> elements_;
};

// The element number found (or row, flag 8), 0 when none; count -1 means to the end,
// column 0 any column.
size_t ascan(const Array& a, const Value& x, const Settings& s, size_t start = 1, long count = -1,
             size_t column = 0, int flags = 0);
// Ignoring case uses the case map of the given code page.
Status asort(Array& a, size_t start = 1, long count = -1, bool descending = false, int flags = 0,
             CodePage page = CodePage::Cp1250);
Status ains(Array& a, size_t n, bool by_column = false);
Status adel(Array& a, size_t n, bool by_column = false);
// Returns the number of elements copied.
Result<size_t> acopy(const Array& src, Array& dst, size_t src_start = 1, long count = -1,
                     size_t dst_start = 1);

}  // namespace rt
