// nom::BoundValues: values the statements of sqcmd bind by name (?m.ccod_ster, ...), for the
// time of one call: the session's own resolver answers every other name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"

namespace nom {

// While it lives, an object of this class is the session's outer resolver and hands what it does
// not hold to the one it replaced. Nested objects must end in the reverse order of their making,
// since each puts back the resolver it found.
class BoundValues : public rt::Resolver {
 public:
  BoundValues(rt::Session& session, std::vector<std::pair<std::string, rt::Value>> values)
      : session_(session), was_(session.outer()), values_(std::move(values)) {
    session_.set_outer(this);
  }
  ~BoundValues() override { session_.set_outer(was_); }
  BoundValues(const BoundValues&) = delete;
  BoundValues& operator=(const BoundValues&) = delete;

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    if (ref.alias.empty()) {
      // Only the name asked for is lower-cased, so the names in `values` must already be in lower
      // case.
      const std::string name = rt::ascii_lower(ref.name);
      for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].first == name) return kFirst + static_cast<rt::Slot>(i);
    }
    if (!was_) return rt::Error(rt::err::kVariableNotFound, std::string(ref.name));
    return was_->bind(ref);
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    if (slot >= kFirst && slot < kFirst + static_cast<rt::Slot>(values_.size()))
      return values_[static_cast<size_t>(slot - kFirst)].second;
    // bind gives out a slot outside the own range only when `was_` is set.
    return was_->value(slot);
  }

 private:
  // Own slots count up from the lowest value: the second bound value gets INT64_MIN + 1.
  static constexpr rt::Slot kFirst = INT64_MIN;
  rt::Session& session_;
  rt::Resolver* was_;
  std::vector<std::pair<std::string, rt::Value>> values_;
};

}  // namespace nom
