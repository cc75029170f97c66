#include "runtime/expr/resolver.h"

#include <fmt/format.h>

namespace rt {

bool Resolver::is_array(std::string_view) { return false; }

Result<Value> Resolver::array_element(std::string_view name, int, int) {
  return Error(err::kVariableNotFound, fmt::format("array '{}' not found", name));
}

Array* Resolver::array(std::string_view) { return nullptr; }

Result<Array*> Resolver::declare_array(std::string_view name) {
  return Error(err::kVariableNotFound,
               fmt::format("array '{}' cannot be created in this context", name));
}

std::optional<Result<Value>> Resolver::call(const ExternalCall&) { return std::nullopt; }

}  // namespace rt
