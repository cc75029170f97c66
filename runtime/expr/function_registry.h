// rt::FunctionRegistry: the user functions and procedures a program calls by name (DO name,
// name() after macro substitution, callbacks named in data), which modules fill at start. The
// callables come in layers, as procedure files are opened (SET PROCEDURE TO m1, m2 ADDITIVE):
// a name is looked up from the layer added last to the first, so a later layer overrides the
// same name of an earlier one. Names are case-insensitive and must be written in full. A
// resolver answers Resolver::call with call(); the registry itself is not thread-safe.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"

namespace rt {

using Callable = std::function<Result<Value>(const ExternalCall& call)>;

class FunctionRegistry {
 public:
  // Adds (or replaces) name in the layer, creating the layer on top when it is new.
  void add(std::string_view layer, std::string_view name, Callable fn);
  // Releases a layer (SET PROCEDURE TO without ADDITIVE releases all but the new ones);
  // false when there is no such layer.
  bool remove_layer(std::string_view layer);
  void clear() { layers_.clear(); }
  // Layer names, first added first.
  std::vector<std::string> layers() const;

  // The callable that a call of name reaches, or nullptr.
  const Callable* find(std::string_view name) const;
  // For Resolver::call: nullopt when no layer has the name.
  std::optional<Result<Value>> call(const ExternalCall& call) const;

 private:
  struct Layer {
    std::string name;
    std::map<std::string, Callable, std::less<>> functions;
  };
  std::vector<Layer> layers_;
};

}  // namespace rt
