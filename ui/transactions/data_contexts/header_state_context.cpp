/*
 * Turns the name of a header box into a binding that reads and writes the value where it is kept.
 * A name is tried as a page's fiscal code, then as a document variable, then in the outer context,
 * and fails if none takes it. The bindings hold references or pointers to that storage, so it must
 * outlive them.
 */
#include "ui/transactions/data_contexts/header_state_context.h"

#include <charconv>
#include <memory>

#include "runtime/base/error.h"
#include "runtime/value/ascii.h"

namespace ui {
namespace {

// Looks the variable up by name at each read, so a box shows the current value. A write returns
// the state's own status, which lets a refusal reach the caller.
class StateBinding : public Binding {
 public:
  StateBinding(trans::State& state, std::string name) : state_(state), name_(std::move(name)) {}
  rt::Result<rt::Value> read() override {
    if (auto v = state_.get(name_)) return *v;
    return rt::Error(rt::err::kVariableNotFound, "Variabila " + name_ + " nu exista");
  }
  rt::Status write(const rt::Value& v) override { return state_.set(name_, v); }

 private:
  trans::State& state_;
  std::string name_;
};

class CodfBinding : public Binding {
 public:
  explicit CodfBinding(std::string* text) : text_(text) {}
  rt::Result<rt::Value> read() override { return rt::Value::character(*text_); }
  // A value that is not text empties the code instead of failing.
  rt::Status write(const rt::Value& v) override {
    *text_ = v.is_text() ? v.text() : std::string();
    return {};
  }

 private:
  std::string* text_;
};

constexpr std::string_view kCodfPrefix = "pgftr.page";
constexpr std::string_view kCodfSuffix = ".codf";

}  // namespace

HeaderStateContext::HeaderStateContext(trans::State& state,
                                       std::function<std::string*(int page)> codf,
                                       DataContext* outer)
    : state_(state), codf_(std::move(codf)), outer_(outer) {}

// Page 2 gives "pgftr.page2.codf", the form that bind() takes apart again.
std::string HeaderStateContext::codf_source(int page) {
  return std::string(kCodfPrefix) + std::to_string(page) + std::string(kCodfSuffix);
}

rt::Result<std::unique_ptr<Binding>> HeaderStateContext::bind(std::string_view control_source) {
  const std::string cs = rt::ascii_lower(control_source);
  std::string_view name = cs;
  // Prefix and suffix cannot overlap in a name, so the length computed below does not wrap around.
  // codf_ is tested because calling an empty std::function throws.
  if (name.starts_with(kCodfPrefix) && name.ends_with(kCodfSuffix) && codf_) {
    const std::string_view digits =
        name.substr(kCodfPrefix.size(), name.size() - kCodfPrefix.size() - kCodfSuffix.size());
    int page = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
    // All the characters must be digits of the number: "2x" stops early and an empty text is an
    // error. Such a name, like a page without a code, falls through to the lookups below.
    if (ec == std::errc() && end == digits.data() + digits.size()) {
      if (std::string* text = codf_(page))
        return std::unique_ptr<Binding>(std::make_unique<CodfBinding>(text));
    }
  }
  if (name.starts_with("m.")) name.remove_prefix(2);
  // `name` is a view into the local `cs`, so the binding gets its own string.
  if (state_.get(name))
    return std::unique_ptr<Binding>(std::make_unique<StateBinding>(state_, std::string(name)));
  // The outer context receives the source as written, with its case and any "m.".
  if (outer_) return outer_->bind(control_source);
  return rt::Error(rt::err::kVariableNotFound,
                   "Variabila " + std::string(control_source) + " nu exista");
}

const rt::Settings& HeaderStateContext::settings() const {
  return outer_ ? outer_->settings() : settings_;
}

}  // namespace ui
