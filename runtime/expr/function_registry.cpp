#include "runtime/expr/function_registry.h"

#include <algorithm>

#include "runtime/value/ascii.h"

namespace rt {
void FunctionRegistry::add(std::string_view layer, std::string_view name, Callable fn) {
  std::string key = ascii_lower(layer);
  auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.name == key; });
  if (it == layers_.end()) {
    layers_.push_back(Layer{key, {}});
    it = layers_.end() - 1;
  }
  it->functions[ascii_lower(name)] = std::move(fn);
}

bool FunctionRegistry::remove_layer(std::string_view layer) {
  std::string key = ascii_lower(layer);
  auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.name == key; });
  if (it == layers_.end()) return false;
  layers_.erase(it);
  return true;
}

std::vector<std::string> FunctionRegistry::layers() const {
  std::vector<std::string> out;
  for (const Layer& l : layers_) out.push_back(l.name);
  return out;
}

const Callable* FunctionRegistry::find(std::string_view name) const {
  std::string key = ascii_lower(name);
  for (auto l = layers_.rbegin(); l != layers_.rend(); ++l) {
    auto f = l->functions.find(key);
    if (f != l->functions.end()) return &f->second;
  }
  return nullptr;
}

std::optional<Result<Value>> FunctionRegistry::call(const ExternalCall& call) const {
  const Callable* fn = find(call.name);
  if (!fn) return std::nullopt;
  return (*fn)(call);
}

}  // namespace rt
