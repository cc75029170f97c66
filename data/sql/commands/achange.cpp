#include "data/sql/commands/achange.h"

#include <vector>

namespace sql {

size_t achange(rt::Array& a, size_t from_row, size_t to_row) {
  const size_t rows = a.two_dimensional() ? a.rows() : a.size();
  if (from_row < 1 || from_row > rows || to_row < 1 || to_row > rows) return 0;
  const size_t width = a.two_dimensional() ? a.cols() : 1;
  auto cell = [&](size_t row, size_t col) -> rt::Value& {
    return a.two_dimensional() ? a.at(row, col) : a.at(row);
  };
  std::vector<rt::Value> saved;
  saved.reserve(width);
  for (size_t c = 1; c <= width; ++c) saved.push_back(cell(from_row, c));
  // The same as deleting the row and inserting an empty one at to_row: the rows in between
  // shift by one towards the gap.
  if (from_row < to_row) {
    for (size_t r = from_row; r < to_row; ++r) {
      for (size_t c = 1; c <= width; ++c) cell(r, c) = cell(r + 1, c);
    }
  } else {
    for (size_t r = from_row; r > to_row; --r) {
      for (size_t c = 1; c <= width; ++c) cell(r, c) = cell(r - 1, c);
    }
  }
  for (size_t c = 1; c <= width; ++c) cell(to_row, c) = std::move(saved[c - 1]);
  return width;
}

size_t achange1(ArrayProperties& object, std::string_view name, size_t from_row, size_t to_row) {
  rt::Array* property = object.array_property(name);
  if (!property) return 0;
  return achange(*property, from_row, to_row);
}

}  // namespace sql
