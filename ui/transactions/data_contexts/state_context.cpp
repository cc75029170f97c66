/*
 * Binds a box to a variable of the document state by its lower-case name, or passes the source
 * unchanged to the other context. The binding keeps the name and looks it up again at each read.
 */
#include "ui/transactions/data_contexts/state_context.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace ui_tr {

namespace {

class StateBinding : public ui::Binding {
 public:
  StateBinding(trans::State& state, std::string name) : state_(state), name_(std::move(name)) {}
  rt::Result<rt::Value> read() override {
    auto v = state_.get(name_);
    if (!v) return rt::Error(rt::err::kVariableNotFound, "Variable '" + name_ + "' is not found");
    return *v;
  }
  rt::Status write(const rt::Value& v) override { return state_.set(name_, v); }

 private:
  trans::State& state_;
  std::string name_;
};

}  // namespace

rt::Result<std::unique_ptr<ui::Binding>> StateContext::bind(std::string_view control_source) {
  std::string name = rt::ascii_lower(control_source);
  // The size test leaves a bare "m." as it is, so the name cannot become empty.
  if (name.size() > 2 && name.compare(0, 2, "m.") == 0) name.erase(0, 2);
  // A name that still contains a dot is not looked up in the state, so "tran.pret" goes straight
  // to the other context.
  if (name.find('.') == std::string::npos && state_.get(name))
    return std::unique_ptr<ui::Binding>(std::make_unique<StateBinding>(state_, name));
  if (other_) return other_->bind(control_source);
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("Control source '{}' is not found", control_source));
}

}  // namespace ui_tr
