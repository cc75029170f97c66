// For the generators' tests: the memory variables a generator publishes, kept in a map
// resolver that the session may also resolve the source query's parameters through.
#pragma once

#include <string>
#include <string_view>

#include "flows/generation/fetrqry.h"
#include "runtime/expr/test_resolver.h"

namespace flows::test {

class MapVariables : public Variables {
 public:
  void set(std::string_view name, rt::Value value) override {
    resolver.vars[std::string(name)] = std::move(value);
  }
  rt::test::MapResolver resolver;
};

}  // namespace flows::test
