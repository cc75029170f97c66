/*
 * Puts a resolver in front of the session's outer one, so that the card's parameter names are read
 * from the state object and other requests go down the chain. A name is first bound to a slot, and
 * the slot's number later decides who answers for it.
 */
#include "stockreports/card_views/card_parameter_scope.h"

#include <array>

namespace stock {

namespace {

// A name's position here is its slot offset, and value() dereferences what
// CardViewParameters::value gives for it, so each name added here must be known there too.
constexpr std::array<std::string_view, 10> kNames = {"ntdema", "ntg",  "ntlp",  "booted", "nstz",
                                                     "fullnm", "dema", "grupa", "lopa",   "artnr"};
// The scope's own slots lie far above those of the variables it passes on.
constexpr rt::Slot kFirst = rt::Slot(1) << 60;

}  // namespace

// next_ takes the former outer resolver before set_outer replaces it; the destructor puts that one
// back.
CardParameterScope::CardParameterScope(rt::Session& session, const CardViewParameters& parameters)
    : session_(session), parameters_(parameters), next_(session.outer()) {
  session_.set_outer(this);
}

CardParameterScope::~CardParameterScope() { session_.set_outer(next_); }

bool CardParameterScope::own(rt::Slot slot) const {
  return slot >= kFirst && slot < kFirst + static_cast<rt::Slot>(kNames.size());
}

// Only a bare name or one under alias m can be the card's own: ntg, at index 1, gets kFirst + 1. A
// field such as tran.artnr goes on to the next resolver.
rt::Result<rt::Slot> CardParameterScope::bind(const rt::NameRef& ref) {
  if (ref.alias.empty() || ref.alias == "m") {
    for (size_t i = 0; i < kNames.size(); ++i) {
      if (ref.name == kNames[i]) return kFirst + static_cast<rt::Slot>(i);
    }
  }
  if (next_ == nullptr) {
    return rt::Error(rt::err::kVariableNotFound,
                     "Variable '" + std::string(ref.name) + "' is not found");
  }
  return next_->bind(ref);
}

rt::Result<rt::Value> CardParameterScope::value(rt::Slot slot) {
  // Read afresh on each call, so an expression bound once still sees later changes of the window.
  if (own(slot)) return *parameters_.value(kNames[static_cast<size_t>(slot - kFirst)]);
  if (next_ == nullptr) return rt::Error(rt::err::kVariableNotFound, "Unknown name slot");
  return next_->value(slot);
}

// Own values are built per call, so there is no stored one to point at; nullptr is given for them.
const rt::Value* CardParameterScope::peek(rt::Slot slot) {
  if (own(slot) || next_ == nullptr) return nullptr;
  return next_->peek(slot);
}

bool CardParameterScope::text_in_place(rt::Slot slot, std::string_view& out) {
  return !own(slot) && next_ != nullptr && next_->text_in_place(slot, out);
}

bool CardParameterScope::field_in_place(rt::Slot slot, rt::FieldInPlace& out) {
  return !own(slot) && next_ != nullptr && next_->field_in_place(slot, out);
}

bool CardParameterScope::is_array(std::string_view name) {
  return next_ != nullptr && next_->is_array(name);
}

rt::Result<rt::Value> CardParameterScope::array_element(std::string_view name, int row, int col) {
  if (next_ == nullptr) return Resolver::array_element(name, row, col);
  return next_->array_element(name, row, col);
}

rt::Array* CardParameterScope::array(std::string_view name) {
  return next_ != nullptr ? next_->array(name) : nullptr;
}

rt::Result<rt::Array*> CardParameterScope::declare_array(std::string_view name) {
  if (next_ == nullptr) return Resolver::declare_array(name);
  return next_->declare_array(name);
}

std::optional<rt::Result<rt::Value>> CardParameterScope::call(const rt::ExternalCall& call) {
  if (next_ == nullptr) return std::nullopt;
  return next_->call(call);
}

}  // namespace stock
