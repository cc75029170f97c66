/*
 * Keeps a host's settings as a list of named properties whose kind is fixed by their first value.
 * Every lookup goes through find, which ignores ASCII case, and every later change goes through
 * set, which lets fitted accept, convert or refuse the value before anything is touched. The
 * getters never fail: an unknown name, or one of another kind in the typed getters, gives an
 * empty, false or default result.
 */
#include "lib/settings/property_registry.h"

#include <fmt/format.h>

#include <limits>

#include "runtime/value/ascii.h"

namespace lib {
namespace {

// Folds ASCII letters only, so names that differ in the case of an accented letter are different
// names.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (rt::ascii_lower(a[i]) != rt::ascii_lower(b[i])) return false;
  return true;
}

// The value in the property's own kind, or nullopt when it is of another kind.
std::optional<rt::Value> fitted(PropKind want, const rt::Value& v) {
  const std::optional<PropKind> got = prop_kind(v);
  if (!got) return std::nullopt;
  if (*got == want) return v;
  // The value is stored as it came, so a property of kind Number can hold an Integer value.
  if (want == PropKind::Number && *got == PropKind::Integer) return v;
  if (want == PropKind::Integer && *got == PropKind::Number) {
    const rt::Decimal d = v.number();
    // 7 with scale 0 goes on to become the integer 7; 7.5 has a decimal and is refused.
    if (d.scale() != 0) return std::nullopt;
    // The range is checked on the decimal, before the cast could cut it: 2147483647 is taken,
    // 2147483648 refused.
    if (d < rt::Decimal::from_units(std::numeric_limits<int32_t>::min(), 0) ||
        d > rt::Decimal::from_units(std::numeric_limits<int32_t>::max(), 0))
      return std::nullopt;
    return rt::Value::integer(static_cast<int32_t>(d.to_int64()));
  }
  return std::nullopt;
}

}  // namespace

// A null has no kind even when its type is one of the four, so add throws on it and set refuses
// it.
std::optional<PropKind> prop_kind(const rt::Value& v) {
  if (v.is_null() || v.is_unknown()) return std::nullopt;
  if (v.is_text()) return PropKind::Text;
  // Tested before is_number, so that a whole number gets its own kind and not the general one.
  if (v.type() == rt::Type::Integer) return PropKind::Integer;
  if (v.is_number()) return PropKind::Number;
  if (v.type() == rt::Type::Logical) return PropKind::Logical;
  return std::nullopt;
}

const char* prop_kind_name(PropKind k) {
  switch (k) {
    case PropKind::Text:
      return "text";
    case PropKind::Integer:
      return "intreg";
    case PropKind::Number:
      return "numeric";
    case PropKind::Logical:
      return "logic";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "alt tip";
}

// The parent is only pointed to, not owned, so it has to live as long as it is used through this
// object.
PropertyRegistry::PropertyRegistry(std::string name, std::string class_name,
                                   PropertyRegistry* parent, bool form_set)
    : name_(std::move(name)),
      class_name_(std::move(class_name)),
      parent_(parent),
      form_set_(form_set) {}

// The name is checked first: a repeated name returns false even when its value could not be
// registered. A password has to start as text, because settings objects store it as sealed text.
// on_change is not run here.
bool PropertyRegistry::add(std::string_view name, rt::Value initial, bool password) {
  if (has(name)) return false;
  const std::optional<PropKind> k = prop_kind(initial);
  if (!k || (password && *k != PropKind::Text))
    throw rt::Exception(rt::err::kDataTypeMismatch,
                        fmt::format("Proprietatea {} nu poate fi pastrata in setari", name));
  props_.push_back({std::string(name), *k, password, std::move(initial), std::nullopt});
  return true;
}

// A linear search in registration order. The pointer leads into props_, so it must not be kept
// across a later add, which may move the elements.
const PropertyRegistry::Property* PropertyRegistry::find(std::string_view name) const {
  for (const Property& p : props_)
    if (same_name(p.name, name)) return &p;
  return nullptr;
}

// The cast is allowed because this overload runs on a non-const object, whose properties are not
// const either.
PropertyRegistry::Property* PropertyRegistry::find(std::string_view name) {
  return const_cast<Property*>(std::as_const(*this).find(name));
}

std::optional<PropKind> PropertyRegistry::kind(std::string_view name) const {
  const Property* p = find(name);
  if (!p) return std::nullopt;
  return p->kind;
}

bool PropertyRegistry::is_password(std::string_view name) const {
  const Property* p = find(name);
  return p && p->password;
}

std::string PropertyRegistry::spelling(std::string_view name) const {
  const Property* p = find(name);
  return p ? p->name : std::string();
}

std::vector<std::string> PropertyRegistry::names() const {
  std::vector<std::string> out;
  for (const Property& p : props_) out.push_back(p.name);
  return out;
}

rt::Value PropertyRegistry::get(std::string_view name) const {
  const Property* p = find(name);
  return p ? p->value : rt::Value();
}

// The kind is checked before the value is read, so a logical or a number gives an empty text
// instead of being converted.
std::string PropertyRegistry::text(std::string_view name) const {
  const Property* p = find(name);
  return p && p->kind == PropKind::Text ? p->value.text() : std::string();
}

bool PropertyRegistry::logical(std::string_view name) const {
  const Property* p = find(name);
  return p && p->kind == PropKind::Logical && p->value.logical();
}

// Both numeric kinds are read here; for anything else the result is a default Decimal, which the
// caller cannot tell from a stored value equal to it.
rt::Decimal PropertyRegistry::number(std::string_view name) const {
  const Property* p = find(name);
  return p && (p->kind == PropKind::Number || p->kind == PropKind::Integer) ? p->value.number()
                                                                            : rt::Decimal();
}

rt::Status PropertyRegistry::set(std::string_view name, const rt::Value& v) {
  Property* p = find(name);
  if (!p)
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("{} nu are proprietatea {}", name_, name));
  // The fitting is done on a separate value, so a refusal leaves the property as it was. The error
  // names the two kinds but not the value, which may be a password.
  std::optional<rt::Value> taken = fitted(p->kind, v);
  if (!taken) {
    const std::optional<PropKind> got = prop_kind(v);
    return rt::Error(
        rt::err::kDataTypeMismatch,
        fmt::format("Proprietatea {} a lui {} este de tip {}, valoarea de tip {}", p->name, name_,
                    prop_kind_name(p->kind), got ? prop_kind_name(*got) : "alt tip"));
  }
  p->value = std::move(*taken);
  // Runs after the assignment, so a handler that reads the property sees the new value. It gets
  // the registered spelling, and it runs even when the new value equals the old one.
  if (on_change) on_change(p->name);
  return rt::Status::ok();
}

bool PropertyRegistry::has_default(std::string_view name) const {
  const Property* p = find(name);
  return p && p->default_value.has_value();
}

// Copies the value of this moment, so it has to be called before the file's values are set if the
// default is to be the starting one. With 1 kept and 2 set later, a second call still leaves 1.
void PropertyRegistry::keep_default(std::string_view name) {
  Property* p = find(name);
  if (p && !p->default_value) p->default_value = p->value;
}

// Null stands both for an unknown name and for a property whose default was not taken yet. The
// pointer leads into props_, as with find.
const rt::Value* PropertyRegistry::default_of(std::string_view name) const {
  const Property* p = find(name);
  return p && p->default_value ? &*p->default_value : nullptr;
}

}  // namespace lib
