#include "lib/values/local_names.h"

#include <fmt/format.h>

namespace lib {

rt::Result<rt::Slot> LocalNames::bind(const rt::NameRef& ref) {
  if (ref.alias.empty()) {
    auto it = own_.find(std::string(ref.name));
    if (it != own_.end()) {
      slots_.push_back({&it->first, 0});
      return static_cast<rt::Slot>(slots_.size() - 1);
    }
  }
  if (!outer_) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("Variable '{}' is not found", ref.name));
  }
  auto s = outer_->bind(ref);
  if (!s) return s.error();
  slots_.push_back({nullptr, *s});
  return static_cast<rt::Slot>(slots_.size() - 1);
}

rt::Result<rt::Value> LocalNames::value(rt::Slot slot) {
  const Bound& b = slots_.at(static_cast<size_t>(slot));
  if (b.own) return own_.at(*b.own);
  return outer_->value(b.outer);
}

bool LocalNames::is_array(std::string_view name) { return outer_ && outer_->is_array(name); }

rt::Result<rt::Value> LocalNames::array_element(std::string_view name, int row, int col) {
  if (!outer_) return Resolver::array_element(name, row, col);
  return outer_->array_element(name, row, col);
}

rt::Array* LocalNames::array(std::string_view name) {
  return outer_ ? outer_->array(name) : nullptr;
}

rt::Result<rt::Array*> LocalNames::declare_array(std::string_view name) {
  if (!outer_) return Resolver::declare_array(name);
  return outer_->declare_array(name);
}

std::optional<rt::Result<rt::Value>> LocalNames::call(const rt::ExternalCall& call) {
  if (!outer_) return std::nullopt;
  return outer_->call(call);
}

}  // namespace lib
