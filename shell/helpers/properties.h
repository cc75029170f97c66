// shell::Properties: the named values of a host object whose chosen properties a settings
// file keeps (the feature flags, the companion-program settings, a window's own settings).
// Names compare without regard to ASCII case and are kept in the order they were first set,
// so that a settings list and a window's fields keep one order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/value.h"

namespace shell {

class Properties {
 public:
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // nullptr when the host has no property of that name.
  const rt::Value* find(std::string_view name) const;
  // The property's value; an unknown value when the host has none of that name.
  rt::Value get(std::string_view name) const;
  // Replaces the value of a property, or adds the property at the end.
  void set(std::string_view name, rt::Value value);
  void remove(std::string_view name);

  const std::vector<std::pair<std::string, rt::Value>>& items() const { return items_; }

  // Shortcuts for properties known to hold these types (rt::Exception otherwise).
  bool logical(std::string_view name) const { return get(name).logical(); }
  std::string text(std::string_view name) const { return get(name).text(); }
  rt::Decimal number(std::string_view name) const { return get(name).number(); }

 private:
  std::vector<std::pair<std::string, rt::Value>> items_;
};

// The lower-case form of an ASCII name.
std::string lower_name(std::string_view name);

}  // namespace shell
