/*
 * Keeps named values in a plain vector, searched from front to back. Each lookup and change first
 * folds the name with lower_name, so stored keys are in lower case and at most one entry exists
 * per name.
 */
#include "shell/helpers/properties.h"

#include <algorithm>

namespace shell {

std::string lower_name(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

// The pointer leads into items_, so adding or removing a property can invalidate it; get returns a
// copy instead.
const rt::Value* Properties::find(std::string_view name) const {
  const std::string key = lower_name(name);
  for (const auto& [n, v] : items_)
    if (n == key) return &v;
  return nullptr;
}

rt::Value Properties::get(std::string_view name) const {
  const rt::Value* v = find(name);
  return v ? *v : rt::Value();
}

void Properties::set(std::string_view name, rt::Value value) {
  const std::string key = lower_name(name);
  for (auto& [n, v] : items_) {
    if (n == key) {
      v = std::move(value);
      return;
    }
  }
  items_.emplace_back(key, std::move(value));
}

void Properties::remove(std::string_view name) {
  const std::string key = lower_name(name);
  std::erase_if(items_, [&](const auto& item) { return item.first == key; });
}

}  // namespace shell
