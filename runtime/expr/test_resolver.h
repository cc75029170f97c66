// A small rt::Resolver for tests: variables in a map, work areas as maps of fields (one of
// them current), one- and two-dimensional arrays, objects with properties, and functions by
// name. Slots point at the stored values, so a bound expression sees later assignments.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/expr/object.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/array.h"

namespace rt::test {

class BagObject : public Object {
 public:
  std::map<std::string, Value> props;
  std::string class_name() const override { return "Empty"; }
  bool has_member(std::string_view name) const override {
    return props.count(std::string(name)) > 0;
  }
  Result<Value> get_property(std::string_view name) const override {
    auto it = props.find(std::string(name));
    if (it == props.end()) {
      return Error(err::kVariableNotFound, fmt::format("Property '{}' is not found", name));
    }
    return it->second;
  }
  Status set_property(std::string_view name, Value v) override {
    props[std::string(name)] = std::move(v);
    return {};
  }
  Status add_property(std::string_view name, Value v) override {
    return set_property(name, std::move(v));
  }
  Result<Value> call_method(std::string_view name, std::span<const Value> args) override {
    if (name == "count") return Value::numeric(Decimal(static_cast<long long>(args.size())));
    return Error(err::kVariableNotFound, fmt::format("Method '{}' is not found", name));
  }
};

class MapResolver : public Resolver {
 public:
  std::map<std::string, Value> vars;
  std::map<std::string, std::map<std::string, Value>> areas;  // alias -> field -> value
  std::string current;                                        // alias of the current area
  std::map<std::string, Array> arrays;
  std::map<std::string, std::function<Result<Value>(const ExternalCall&)>> functions;
  int binds = 0;  // how many times bind() was asked

  Result<Slot> bind(const NameRef& ref) override {
    ++binds;
    if (!ref.variable_only) {
      std::string alias(ref.alias.empty() ? current : ref.alias);
      auto area = areas.find(alias);
      if (area == areas.end() && !ref.alias.empty()) {
        return Error(err::kAliasNotFound, fmt::format("Alias '{}' is not found", ref.alias));
      }
      if (area != areas.end()) {
        auto f = area->second.find(std::string(ref.name));
        if (f != area->second.end()) return slot_of(&f->second);
        if (!ref.alias.empty()) {
          return Error(err::kFieldNotFound,
                       fmt::format("Field '{}.{}' is not found", ref.alias, ref.name));
        }
      }
    }
    auto v = vars.find(std::string(ref.name));
    if (v == vars.end()) {
      return Error(err::kVariableNotFound, fmt::format("Variable '{}' is not found", ref.name));
    }
    return slot_of(&v->second);
  }
  Result<Value> value(Slot slot) override { return *slots_[static_cast<size_t>(slot)]; }
  bool offer_peek = false;  // true: bound reads take the no-copy path
  const Value* peek(Slot slot) override {
    return offer_peek ? slots_[static_cast<size_t>(slot)] : nullptr;
  }
  bool offer_text = false;  // true: character values are offered as bytes in place
  bool text_in_place(Slot slot, std::string_view& out) override {
    const Value* v = slots_[static_cast<size_t>(slot)];
    if (!offer_text || v->type() != Type::Character || v->is_null()) return false;
    out = v->text();
    return true;
  }

  Array* array(std::string_view name) override {
    auto it = arrays.find(std::string(name));
    return it == arrays.end() ? nullptr : &it->second;
  }
  Result<Array*> declare_array(std::string_view name) override {
    return &arrays[std::string(name)];
  }
  std::optional<Result<Value>> call(const ExternalCall& call) override {
    auto it = functions.find(std::string(call.name));
    if (it == functions.end()) return std::nullopt;
    return it->second(call);
  }

 private:
  Slot slot_of(const Value* v) {
    slots_.push_back(v);
    return static_cast<Slot>(slots_.size() - 1);
  }
  std::vector<const Value*> slots_;
};

}  // namespace rt::test
