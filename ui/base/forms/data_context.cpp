/*
 * Keeps plain variables in a map and hands out bindings that read and write them by name. Every
 * lookup goes through key(), so the spellings of one name meet in a single entry. A binding holds
 * the key and a reference to its Variables, not the value, so it sees later changes and must not
 * outlive that object.
 */
#include "ui/base/forms/data_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

class VariableBinding : public Binding {
 public:
  VariableBinding(Variables& vars, std::string name) : vars_(vars), name_(std::move(name)) {}
  rt::Result<rt::Value> read() override {
    if (!vars_.has(name_)) {
      // get() would give Unknown for a missing name; the check turns that into an error.
      return rt::Error(rt::err::kVariableNotFound,
                       fmt::format("Variable '{}' is not found", name_));
    }
    return vars_.get(name_);
  }
  rt::Status write(const rt::Value& v) override {
    vars_.set(name_, v);
    return {};
  }

 private:
  Variables& vars_;
  std::string name_;
};

}  // namespace

std::string Variables::key(std::string_view name) {
  std::string k(name);
  std::transform(k.begin(), k.end(), k.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Lower-casing comes first, so an upper-case "M." is removed too: "M.NrDo" becomes "nrdo".
  if (k.starts_with("m.")) k.erase(0, 2);
  return k;
}

void Variables::set(std::string_view name, rt::Value v) { vars_[key(name)] = std::move(v); }

rt::Value Variables::get(std::string_view name) const {
  auto it = vars_.find(key(name));
  return it == vars_.end() ? rt::Value() : it->second;
}

bool Variables::has(std::string_view name) const { return vars_.count(key(name)) > 0; }

rt::Result<std::unique_ptr<Binding>> Variables::bind(std::string_view control_source) {
  std::string k = key(control_source);
  if (!has(k)) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("Variable '{}' is not found", control_source));
  }
  return std::unique_ptr<Binding>(std::make_unique<VariableBinding>(*this, k));
}

}  // namespace ui
