/*
 * Supplies the fallback behaviour of a name resolver, so that a subclass has to provide only
 * bind() and value(). Array queries go through the virtual array(), so overriding that one method
 * makes is_array() and array_element() work too.
 */
#include "runtime/expr/resolver.h"

#include <fmt/format.h>

#include "runtime/value/array.h"

namespace rt {

const Value* Resolver::peek(Slot) { return nullptr; }

bool Resolver::text_in_place(Slot, std::string_view&) { return false; }

bool Resolver::field_in_place(Slot, FieldInPlace&) { return false; }

bool Resolver::is_array(std::string_view name) { return array(name) != nullptr; }

Result<Value> Resolver::array_element(std::string_view name, int row, int col) {
  const Array* a = array(name);
  if (!a) return Error(err::kVariableNotFound, fmt::format("Array '{}' is not found", name));
  // Zero and negative subscripts are refused before the casts to size_t, which would turn -1 into
  // a huge index. A col of 0 passes, as it marks a single subscript.
  if (row < 1 || col < 0) {
    return Error(err::kInvalidSubscript, fmt::format("Array '{}': subscript out of range", name));
  }
  auto r = col == 0 ? a->get(static_cast<size_t>(row))
                    : a->get(static_cast<size_t>(row), static_cast<size_t>(col));
  // Keeps the array's own error number and puts the name in front of its message.
  if (!r) return Error(r.error().number, fmt::format("Array '{}': {}", name, r.error().message));
  return r;
}

Array* Resolver::array(std::string_view) { return nullptr; }

Result<Array*> Resolver::declare_array(std::string_view name) {
  return Error(err::kVariableNotFound,
               fmt::format("array '{}' cannot be created in this context", name));
}

std::optional<Result<Value>> Resolver::call(const ExternalCall&) { return std::nullopt; }

}  // namespace rt
