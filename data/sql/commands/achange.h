// achange / achange1: move one row of a two-dimensional array to another position, the rows
// between closing up (a one-dimensional array moves one element the same way).
//
// achange(a, i, j): row i is taken out, the rows behind it move up, and it is put in again
// at row j, the rows from j moving down. Returns the count of elements copied into row j, or
// 0 when i or j is no row of the array; the array is then left as it was, so a refused move
// never loses a row.
// achange1(object, name, i, j): the same on an array property of an object.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/value/array.h"

namespace sql {

size_t achange(rt::Array& a, size_t from_row, size_t to_row);

// An object whose array properties can be reached by name.
class ArrayProperties {
 public:
  virtual ~ArrayProperties() = default;
  // nullptr when the object has no array property of that name.
  virtual rt::Array* array_property(std::string_view name) = 0;
};

// 0 as well when the object has no such array property.
size_t achange1(ArrayProperties& object, std::string_view name, size_t from_row, size_t to_row);

}  // namespace sql
