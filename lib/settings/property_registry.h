// lib::PropertyRegistry: the named, typed properties of one host object that a settings object
// keeps (a window's layout choices, the PDF output settings, the feature flags). Each property
// is registered once with its kind (text, whole number, number, logical), taken from its first
// value, and keeps that kind: a value of another kind is refused, so a settings file can never
// turn a logical into a text. A text property may be marked as a password: settings objects
// store it sealed (settings_key.h) and never in the clear.
//
// Names compare without regard to ASCII case and keep their registration order. Beside its
// value a property may hold its default (the value it had when its settings object first read
// the file), taken once and never moved. A host may have a parent (a form inside a form set),
// which the settings objects use to find the host of a form named "Form1".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace lib {

enum class PropKind { Text, Integer, Number, Logical };

class PropertyRegistry {
 public:
  explicit PropertyRegistry(std::string name, std::string class_name = {},
                            PropertyRegistry* parent = nullptr, bool form_set = false);
  PropertyRegistry(const PropertyRegistry&) = delete;
  PropertyRegistry& operator=(const PropertyRegistry&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& class_name() const { return class_name_; }
  PropertyRegistry* parent() const { return parent_; }
  bool is_form_set() const { return form_set_; }

  // Registers a property with its first value (character, a number or logical; anything else
  // is an rt::Exception). Registering a name again replaces nothing and returns false.
  bool add(std::string_view name, rt::Value initial, bool password = false);
  bool add_password(std::string_view name, std::string initial = {}) {
    return add(name, rt::Value::character(std::move(initial)), true);
  }

  bool has(std::string_view name) const { return find(name) != nullptr; }
  std::optional<PropKind> kind(std::string_view name) const;
  bool is_password(std::string_view name) const;
  // The registered spelling of a name, or empty.
  std::string spelling(std::string_view name) const;
  std::vector<std::string> names() const;

  // The value; an unknown value when the host has no such property.
  rt::Value get(std::string_view name) const;
  std::string text(std::string_view name) const;
  bool logical(std::string_view name) const;
  rt::Decimal number(std::string_view name) const;

  // Sets a registered property. Refused (the property unchanged) for an unknown name or a
  // value of another kind; a whole number given to a number property, or a number without
  // decimals that fits given to a whole-number property, is taken. A change runs on_change.
  rt::Status set(std::string_view name, const rt::Value& v);

  // The default: taken once by keep_default, never moved afterwards.
  bool has_default(std::string_view name) const;
  void keep_default(std::string_view name);
  const rt::Value* default_of(std::string_view name) const;

  // Runs after a property took a new value (a host reacting to its own settings).
  std::function<void(const std::string& name)> on_change;

 private:
  struct Property {
    std::string name;
    PropKind kind;
    bool password;
    rt::Value value;
    std::optional<rt::Value> default_value;
  };
  const Property* find(std::string_view name) const;
  Property* find(std::string_view name);

  std::string name_;
  std::string class_name_;
  PropertyRegistry* parent_;
  bool form_set_;
  std::vector<Property> props_;
};

// The kind of a value, or nullopt for one a settings file cannot keep.
std::optional<PropKind> prop_kind(const rt::Value& v);
const char* prop_kind_name(PropKind k);

}  // namespace lib
