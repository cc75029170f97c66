// flows::BoundParams: the values of a statement sent to the server, named ?p0, ?p1, ... in the
// order they are added, and the lookup that binds them.
#pragma once

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/odbc/parameters.h"
#include "runtime/value/value.h"

namespace flows {

class BoundParams {
 public:
  std::string add(rt::Value v) {
    values_.push_back(std::move(v));
    return fmt::format("?p{}", values_.size() - 1);
  }
  std::string text(std::string_view s) { return add(rt::Value::character(std::string(s))); }
  std::string number(int64_t n) { return add(rt::Value::numeric(n)); }
  rt::odbc::ParameterLookup lookup() const {
    return [this](std::string_view name) -> std::optional<rt::Value> {
      if (name.size() < 2 || name[0] != 'p') return std::nullopt;
      size_t i = 0;
      const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), i);
      if (ec != std::errc() || end != name.data() + name.size() || i >= values_.size())
        return std::nullopt;
      return values_[i];
    };
  }

 private:
  std::vector<rt::Value> values_;
};

}  // namespace flows
