#include "runtime/value/array.h"

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <optional>

#include "runtime/value/codepage.h"
#include "runtime/value/settings.h"

namespace rt {
namespace {

Error bad_subscript(std::string what) {
  return Error(err::kInvalidSubscript, fmt::format("Invalid subscript reference: {}", what));
}

Value fresh() { return Value::logical(false); }

// rows * max(cols, 1), or nullopt when that overflows or passes Array::kMaxElements.
std::optional<size_t> element_count(size_t rows, size_t cols) {
  const size_t width = std::max<size_t>(cols, 1);
  if (rows > Array::kMaxElements / width) return std::nullopt;
  return rows * width;
}

size_t checked_count(size_t rows, size_t cols) {
  if (const auto n = element_count(rows, cols)) return *n;
  throw Exception(bad_subscript(fmt::format("DIMENSION [{}, {}] is too large", rows, cols)));
}

bool text_matches(std::string a, std::string b, bool exact, bool ignore_case, CodePage page) {
  if (ignore_case) {
    a = cp::upper(a, page);
    b = cp::upper(b, page);
  }
  if (!exact) return a.compare(0, b.size(), b) == 0;
  // EXACT on: the shorter side counts as padded with blanks.
  auto trimmed = [](std::string& s) { s.erase(s.find_last_not_of(' ') + 1); };
  trimmed(a);
  trimmed(b);
  return a == b;
}

bool matches(const Value& e, const Value& x, bool exact, bool ignore_case, CodePage page) {
  if (e.is_null() || x.is_null()) return false;
  if (e.is_number() && x.is_number()) {
    if (e.type() == Type::Double || x.type() == Type::Double) return e.as_double() == x.as_double();
    return e.number() == x.number();
  }
  if (e.is_text() && x.is_text()) return text_matches(e.text(), x.text(), exact, ignore_case, page);
  if (e.type() != x.type()) return false;
  switch (e.type()) {
    case Type::Date:
      return e.date() == x.date();
    case Type::DateTime:
      return e.datetime() == x.datetime();
    case Type::Logical:
      return e.logical() == x.logical();
    default:
      return e.identical(x);
  }
}

int sign_of(std::strong_ordering c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Sort order of ASORT: nulls first, then by type, then by value within a type.
int compare_for_sort(const Value& a, const Value& b, bool ignore_case, CodePage page) {
  if (a.is_null() || b.is_null())
    return static_cast<int>(b.is_null()) - static_cast<int>(a.is_null());
  if (a.is_number() && b.is_number()) {
    if (a.type() == Type::Double || b.type() == Type::Double) {
      const double x = a.as_double(), y = b.as_double();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return sign_of(a.number() <=> b.number());
  }
  if (a.is_text() && b.is_text()) {
    const std::string x = ignore_case ? cp::upper(a.text(), page) : a.text();
    const std::string y = ignore_case ? cp::upper(b.text(), page) : b.text();
    return sign_of(x.compare(y) <=> 0);
  }
  if (a.type() != b.type())
    return static_cast<char>(a.type()) < static_cast<char>(b.type()) ? -1 : 1;
  switch (a.type()) {
    case Type::Date:
      return sign_of(a.date() <=> b.date());
    case Type::DateTime:
      return sign_of(a.datetime() <=> b.datetime());
    case Type::Logical:
      return static_cast<int>(a.logical()) - static_cast<int>(b.logical());
    default:
      return 0;
  }
}

}  // namespace

Array::Array(size_t rows, size_t cols)
    : rows_(std::max<size_t>(rows, 1)),
      cols_(cols),
      elements_(checked_count(rows_, cols), fresh()) {}

size_t Array::alen(int which) const {
  switch (which) {
    case 1:
      return rows_;
    case 2:
      return cols_;
    default:
      return elements_.size();
  }
}

Result<size_t> Array::index(size_t row, size_t col) const {
  if (!two_dimensional()) {
    if (col != 1 || row < 1 || row > rows_) {
      return bad_subscript(
          fmt::format("[{}, {}] of a one-dimensional array of {}", row, col, rows_));
    }
    return row - 1;
  }
  if (row < 1 || row > rows_ || col < 1 || col > cols_) {
    return bad_subscript(fmt::format("[{}, {}] of an array of {} x {}", row, col, rows_, cols_));
  }
  return (row - 1) * cols_ + (col - 1);
}

Result<Value> Array::get(size_t n) const {
  if (n < 1 || n > elements_.size()) {
    return bad_subscript(fmt::format("element {} of {}", n, elements_.size()));
  }
  return elements_[n - 1];
}

Result<Value> Array::get(size_t row, size_t col) const {
  auto i = index(row, col);
  if (!i) return i.error();
  return elements_[*i];
}

Status Array::set(size_t n, Value v) {
  if (n < 1 || n > elements_.size()) {
    return bad_subscript(fmt::format("element {} of {}", n, elements_.size()));
  }
  elements_[n - 1] = std::move(v);
  return {};
}

Status Array::set(size_t row, size_t col, Value v) {
  auto i = index(row, col);
  if (!i) return i.error();
  elements_[*i] = std::move(v);
  return {};
}

const Value& Array::at(size_t n) const {
  if (n < 1 || n > elements_.size())
    throw Exception(bad_subscript(fmt::format("element {} of {}", n, elements_.size())));
  return elements_[n - 1];
}

Value& Array::at(size_t n) { return const_cast<Value&>(std::as_const(*this).at(n)); }

const Value& Array::at(size_t row, size_t col) const { return elements_[index(row, col).value()]; }

Value& Array::at(size_t row, size_t col) { return elements_[index(row, col).value()]; }

Status Array::dimension(size_t rows, size_t cols) {
  const auto count = element_count(rows, cols);
  if (rows < 1 || !count) return bad_subscript(fmt::format("DIMENSION [{}, {}]", rows, cols));
  rows_ = rows;
  cols_ = cols;
  elements_.resize(*count, fresh());
  return {};
}

Result<size_t> Array::element(size_t row, size_t col) const {
  auto i = index(row, col);
  if (!i) return i.error();
  return *i + 1;
}

Result<size_t> Array::subscript(size_t n, int which) const {
  if (n < 1 || n > elements_.size() || (which != 1 && which != 2) ||
      (which == 2 && !two_dimensional())) {
    return bad_subscript(
        fmt::format("ASUBSCRIPT of element {} ({}), array of {}", n, which, elements_.size()));
  }
  if (!two_dimensional()) return n;
  return which == 1 ? (n - 1) / cols_ + 1 : (n - 1) % cols_ + 1;
}

size_t ascan(const Array& a, const Value& x, const Settings& s, size_t start, long count,
             size_t column, int flags) {
  const bool ignore_case = flags & 1;
  const bool exact = (flags & 4) ? (flags & 2) != 0 : s.exact;
  const size_t n = a.size();
  if (start < 1 || start > n) return 0;
  const size_t end = count < 0 ? n : std::min(n, start - 1 + static_cast<size_t>(count));
  const size_t cols = std::max<size_t>(a.cols(), 1);
  for (size_t i = start; i <= end; ++i) {
    if (column != 0 && a.two_dimensional() && (i - 1) % cols + 1 != column) continue;
    if (matches(a.elements()[i - 1], x, exact, ignore_case, s.code_page)) {
      return (flags & 8) && a.two_dimensional() ? (i - 1) / cols + 1 : i;
    }
  }
  return 0;
}

Status asort(Array& a, size_t start, long count, bool descending, int flags, CodePage page) {
  const bool ignore_case = flags & 1;
  if (start < 1 || start > a.size())
    return bad_subscript(fmt::format("ASORT from element {}", start));
  const size_t cols = std::max<size_t>(a.cols_, 1);
  const size_t first_row = (start - 1) / cols;
  const size_t key = (start - 1) % cols;
  const size_t rows_left = a.rows_ - first_row;
  const size_t nrows = count < 0 ? rows_left : std::min(rows_left, static_cast<size_t>(count));
  std::vector<std::vector<Value>> rows(nrows);
  for (size_t r = 0; r < nrows; ++r) {
    auto from = a.elements_.begin() + static_cast<long>((first_row + r) * cols);
    rows[r].assign(std::make_move_iterator(from),
                   std::make_move_iterator(from + static_cast<long>(cols)));
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& x, const auto& y) {
    const int c = compare_for_sort(x[key], y[key], ignore_case, page);
    return descending ? c > 0 : c < 0;
  });
  for (size_t r = 0; r < nrows; ++r) {
    std::move(rows[r].begin(), rows[r].end(),
              a.elements_.begin() + static_cast<long>((first_row + r) * cols));
  }
  return {};
}

Status ains(Array& a, size_t n, bool by_column) {
  auto& e = a.elements_;
  if (by_column) {
    if (!a.two_dimensional() || n < 1 || n > a.cols_) {
      return bad_subscript(fmt::format("AINS column {} of {}", n, a.cols_));
    }
    for (size_t r = 0; r < a.rows_; ++r) {
      auto row = e.begin() + static_cast<long>(r * a.cols_);
      std::rotate(row + static_cast<long>(n - 1), row + static_cast<long>(a.cols_ - 1),
                  row + static_cast<long>(a.cols_));
      row[static_cast<long>(n - 1)] = fresh();
    }
    return {};
  }
  const size_t width = std::max<size_t>(a.cols_, 1);
  if (n < 1 || n > a.rows_) return bad_subscript(fmt::format("AINS at {} of {}", n, a.rows_));
  const auto at = e.begin() + static_cast<long>((n - 1) * width);
  std::rotate(at, e.end() - static_cast<long>(width), e.end());
  std::fill(at, at + static_cast<long>(width), fresh());
  return {};
}

Status adel(Array& a, size_t n, bool by_column) {
  auto& e = a.elements_;
  if (by_column) {
    if (!a.two_dimensional() || n < 1 || n > a.cols_) {
      return bad_subscript(fmt::format("ADEL column {} of {}", n, a.cols_));
    }
    for (size_t r = 0; r < a.rows_; ++r) {
      auto row = e.begin() + static_cast<long>(r * a.cols_);
      std::rotate(row + static_cast<long>(n - 1), row + static_cast<long>(n),
                  row + static_cast<long>(a.cols_));
      row[static_cast<long>(a.cols_ - 1)] = fresh();
    }
    return {};
  }
  const size_t width = std::max<size_t>(a.cols_, 1);
  if (n < 1 || n > a.rows_) return bad_subscript(fmt::format("ADEL at {} of {}", n, a.rows_));
  const auto at = e.begin() + static_cast<long>((n - 1) * width);
  std::rotate(at, at + static_cast<long>(width), e.end());
  std::fill(e.end() - static_cast<long>(width), e.end(), fresh());
  return {};
}

Result<size_t> acopy(const Array& src, Array& dst, size_t src_start, long count, size_t dst_start) {
  if (src_start < 1 || src_start > src.size() || dst_start < 1) {
    return bad_subscript(
        fmt::format("ACOPY from element {} of {} to element {}", src_start, src.size(), dst_start));
  }
  const size_t available = src.size() - (src_start - 1);
  const size_t n = count < 0 ? available : std::min(available, static_cast<size_t>(count));
  // Tested before the sum below, which could otherwise wrap around.
  if (dst_start - 1 > Array::kMaxElements) {
    return bad_subscript(fmt::format("ACOPY to element {}", dst_start));
  }
  const size_t needed = dst_start - 1 + n;
  if (needed > dst.size()) {
    const size_t cols = std::max<size_t>(dst.cols_, 1);
    Status grown = dst.dimension((needed + cols - 1) / cols, dst.cols_);
    if (!grown) return grown.error();
  }
  // Copy through a buffer: src and dst may be the same array.
  std::vector<Value> part(src.elements_.begin() + static_cast<long>(src_start - 1),
                          src.elements_.begin() + static_cast<long>(src_start - 1 + n));
  std::move(part.begin(), part.end(), dst.elements_.begin() + static_cast<long>(dst_start - 1));
  return n;
}

}  // namespace rt
